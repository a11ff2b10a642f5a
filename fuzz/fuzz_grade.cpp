#include "experiments/registry.h"
#include "grading/csv.h"
#include "grading/gradecommand.h"

#include <QBuffer>
#include <QString>
#include <QTextStream>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Input: the first byte chooses the experiment (its index among the
// registered ones, modulo their count), the second which standard values are
// given (bit 0 the first, bit 1 the second); the rest is the CSV.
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
    if (size < 2)
        return 0;
    const auto &registered = experiments::registeredExperiments();
    const int experiment = registered.at(data[0] % registered.size())->number;
    QStringList arguments = {QStringLiteral("--experiment"), QString::number(experiment)};
    if (data[1] & 0x01)
        arguments += {QStringLiteral("--standard1"), QStringLiteral("0.1010")};
    if (data[1] & 0x02)
        arguments += {QStringLiteral("--standard2"), QStringLiteral("0.2000")};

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
        if (!outputBytes.isEmpty())
            fail("status 1 with output", outputBytes);
        return 0;
    }
    if (status != grading::GradeDone)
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
