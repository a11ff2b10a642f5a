#include "app/grade.h"
#include "grading/csv.h"

#include <QBuffer>
#include <QString>
#include <QTextStream>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Input: the first byte chooses the experiment (modulo 6) and, in its
// higher bits, which standard values are given; the rest is the CSV.
//
// Whatever the bytes, the command ends with status 0 or 1; status 1 writes
// nothing; status 0 writes CSV that reads back with one record for each
// record of the input, all as wide as the header.
namespace {

[[noreturn]] void fail(const char *what, const QByteArray &output) {
    std::fprintf(stderr, "fuzz_grade: %s\n%s\n", what, output.constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    const int experiment = data[0] % 6 + 1;
    QStringList arguments = {QStringLiteral("--experiment"), QString::number(experiment)};
    if (data[0] & 0x40)
        arguments += {QStringLiteral("--standard1"), QStringLiteral("0.1010")};
    if (data[0] & 0x80)
        arguments += {QStringLiteral("--standard2"), QStringLiteral("0.2000")};

    QByteArray inputBytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QBuffer input(&inputBytes);
    input.open(QIODevice::ReadOnly);
    QByteArray outputBytes;
    QBuffer output(&outputBytes);
    output.open(QIODevice::WriteOnly);
    QString messages;
    QTextStream errors(&messages);

    const int status = app::runGrade(arguments, input, output, errors);
    if (status == app::GradeInputError) {
        if (!outputBytes.isEmpty())
            fail("status 1 with output", outputBytes);
        return 0;
    }
    if (status != app::GradeDone)
        fail("unexpected status", outputBytes);

    const auto in = grading::readCsv(inputBytes);
    const auto out = grading::readCsv(outputBytes);
    if (!std::holds_alternative<QList<grading::CsvRecord>>(in))
        fail("status 0 for input that is no CSV", outputBytes);
    if (!std::holds_alternative<QList<grading::CsvRecord>>(out))
        fail("output that is no CSV", outputBytes);
    const auto &inRecords = std::get<QList<grading::CsvRecord>>(in);
    const auto &outRecords = std::get<QList<grading::CsvRecord>>(out);
    if (inRecords.size() != outRecords.size())
        fail("a record lost or added", outputBytes);
    for (const grading::CsvRecord &record : outRecords) {
        if (record.cells.size() != outRecords.first().cells.size())
            fail("a record not as wide as the header", outputBytes);
    }
    return 0;
}
