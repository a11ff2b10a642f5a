#include "experiments/registry.h"
#include "grading/csv.h"
#include "grading/gradecommand.h"
#include "grading/sheetreader.h"

#include <QBuffer>
#include <QString>
#include <QTextStream>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Input: the first byte chooses the experiment (its index among the
// registered ones, modulo their count); the second which standard values are
// given (bit 0 the first, bit 1 the second) and the sheet's options: bit 2
// --pad-decimals, bits 3 and 4 the number of id columns, bits 5 and 6 an
// encoding named with --encoding (none, GB18030, UTF-16LE, UTF-8). The rest
// is the sheet, in any form.
//
// Whatever the bytes, the command ends with status 0 or 1; status 1 writes
// nothing, unless a workbook broke off after its rows began (and says so);
// status 0 writes CSV with one record for each row the sheet reader gives,
// all as wide as the header.
namespace {

[[noreturn]] void fail(const char *what, const QByteArray &output) {
    std::fprintf(stderr, "fuzz_grade: %s\n%s\n", what, output.constData());
    std::abort();
}

// The rows the sheet reader gives for the bytes, or -1 when it refuses them.
qsizetype rowsOf(const QByteArray &sheet, const QString &encoding) {
    QByteArray bytes = sheet;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    grading::OpenedSheet opened = grading::openSheet(buffer, {encoding});
    auto *reader = std::get_if<std::unique_ptr<grading::SheetReader>>(&opened);
    if (!reader)
        return -1;
    qsizetype rows = 0;
    grading::SheetRow row;
    while ((*reader)->next(row))
        ++rows;
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2)
        return 0;
    const auto &registered = experiments::registeredExperiments();
    const int experiment = registered.at(data[0] % registered.size())->number;
    QStringList arguments = {QStringLiteral("--experiment"), QString::number(experiment)};
    if (data[1] & 0x01)
        arguments += {QStringLiteral("--standard1"), QStringLiteral("0.1010")};
    if (data[1] & 0x02)
        arguments += {QStringLiteral("--standard2"), QStringLiteral("0.2000")};
    if (data[1] & 0x04)
        arguments += QStringLiteral("--pad-decimals");
    arguments += {QStringLiteral("--id-columns"), QString::number((data[1] >> 3) & 0x03)};
    const QString encodings[] = {QString(), QStringLiteral("GB18030"), QStringLiteral("UTF-16LE"),
                                 QStringLiteral("UTF-8")};
    const QString encoding = encodings[(data[1] >> 5) & 0x03];
    if (!encoding.isEmpty())
        arguments += {QStringLiteral("--encoding"), encoding};

    QByteArray inputBytes(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    QBuffer input(&inputBytes);
    input.open(QIODevice::ReadOnly);
    QByteArray outputBytes;
    QBuffer output(&outputBytes);
    output.open(QIODevice::WriteOnly);
    QString messages;
    QTextStream errors(&messages);

    const int status = grading::runGrade(arguments, input, output, errors);
    if (status == grading::GradeInputError) {
        if (!outputBytes.isEmpty() && !messages.contains(QStringLiteral("读不下去")))
            fail("status 1 with output", outputBytes);
        return 0;
    }
    if (status != grading::GradeDone)
        fail("unexpected status", outputBytes);

    const auto out = grading::readCsv(outputBytes);
    if (!std::holds_alternative<QList<grading::CsvRecord>>(out))
        fail("output that is no CSV", outputBytes);
    const auto &outRecords = std::get<QList<grading::CsvRecord>>(out);
    if (rowsOf(inputBytes, encoding) != outRecords.size())
        fail("a row lost or added", outputBytes);
    for (const grading::CsvRecord &record : outRecords) {
        if (record.cells.size() != outRecords.first().cells.size())
            fail("a record not as wide as the header", outputBytes);
    }
    return 0;
}
