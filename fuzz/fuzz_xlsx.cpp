#include "grading/sheet.h"
#include "grading/xlsxreader.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Input: the bytes of a workbook.
//
// Whatever the bytes, the reader either refuses the file or gives rows each
// with content or a fault, no empty cell at its end and no blank around a
// cell; it never reads past what it was given (the sanitizers watch that).
// The memory budget for shared strings is small, so that most of them go
// through the temporary files.
namespace {

[[noreturn]] void fail(const char *what, int row) {
    std::fprintf(stderr, "fuzz_xlsx: row %d: %s\n", row, what);
    std::abort();
}

bool hasBlankAround(const QString &cell) {
    return !cell.isEmpty() && grading::trimmedCell(cell) != cell;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    grading::SharedStringLimits limits;
    limits.memoryBudget = 64;
    limits.maximumBytes = 64 * 1024 * 1024;
    auto opened = grading::XlsxReader::openData(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), limits);
    auto *reader = std::get_if<std::unique_ptr<grading::XlsxReader>>(&opened);
    if (!reader)
        return 0;
    grading::SheetRow row;
    while ((*reader)->next(row)) {
        if (row.cells.isEmpty() && row.fault.isEmpty())
            fail("a row with nothing", row.number);
        if (!row.cells.isEmpty() && row.cells.constLast().isEmpty())
            fail("an empty cell at the end", row.number);
        for (const QString &cell : row.cells) {
            if (hasBlankAround(cell))
                fail("a cell not trimmed", row.number);
        }
    }
    return 0;
}
