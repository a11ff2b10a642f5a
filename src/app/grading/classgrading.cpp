/*
 * Connects the grading window to the grading library. A sheet file is read into memory as a header
 * row plus data rows; the header is used to guess the experiment and the identifier columns.
 * Grading applies the chosen settings, then adds rubric marks, a row order and a summary. The
 * graded class is saved as a workbook or CSV, and an empty class sheet can be written too.
 * Experiment numbers are resolved through the registry, and a progress callback that returns false
 * cancels a load or a grading run.
 */
#include "app/grading/classgrading.h"

#include "experiments/registry.h"
#include "grading/classtemplate.h"
#include "grading/gradedcsv.h"
#include "grading/gradedworkbook.h"
#include "grading/savedfile.h"
#include "grading/sheetreader.h"

#include <QFile>

namespace app::gradingwindow {

namespace {

// Rows read between two questions to progress.
constexpr qint64 ProgressStep = 1000;

// The experiment of a number the settings hold: always a registered one,
// the list they are chosen from is the registry's.
const experiments::ExperimentDefinition &experimentOf(int number) {
    // An unregistered number falls back to the first registered experiment, so the registry must
    // not be empty.
    const experiments::ExperimentDefinition *experiment = experiments::findExperiment(number);
    return experiment ? *experiment : *experiments::registeredExperiments().first();
}

} // namespace

std::variant<LoadedSheet, QString> loadSheet(const QString &path, const Progress &progress) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("无法打开 %1：%2").arg(path, file.errorString());
    grading::OpenedSheet opened = grading::openSheet(file);
    if (const auto *error = std::get_if<grading::SheetError>(&opened))
        return QStringLiteral("%1：%2").arg(path, error->message);
    // The reader is owned by opened, which lives until the function returns.
    grading::SheetReader &reader = *std::get<std::unique_ptr<grading::SheetReader>>(opened);

    LoadedSheet sheet;
    sheet.path = path;
    grading::SheetRow row;
    // The first row the reader yields is the header; every later row is data.
    bool haveHeader = false;
    while (reader.next(row)) {
        if (!haveHeader) {
            sheet.header = row;
            haveHeader = true;
        } else {
            sheet.rows.append(row);
            // Progress is asked at every 1000th row (1000, 2000, ...). A false answer returns a
            // sheet with its path and format but no header or rows, rather than an error message.
            if (progress && sheet.rows.size() % ProgressStep == 0 && !progress(sheet.rows.size()))
                return LoadedSheet{path, reader.format(), {}, {}};
        }
    }
    // The reader's failure is checked after the loop, so a read error discards the rows read so
    // far and yields only the message.
    if (const QString failure = reader.failure(); !failure.isEmpty())
        return QStringLiteral("%1：%2").arg(path, failure);
    // A file that yields no rows at all has no header and is refused.
    if (!haveHeader)
        return QStringLiteral("%1：没有表头行").arg(path);
    sheet.format = reader.format();
    return sheet;
}

int guessExperiment(const LoadedSheet &sheet) {
    return grading::experimentOfHeader(sheet.header.cells);
}

int guessIdColumns(const LoadedSheet &sheet, int experiment) {
    return grading::idColumnsOfHeader(experimentOf(experiment), sheet.header.cells);
}

GradedClass gradeClass(const LoadedSheet &sheet, const ClassSettings &settings,
                       const Progress &progress) {
    GradedClass graded;
    graded.settings = settings;
    // The callback records the cancellation in stopped, so that a partial table is returned
    // without marks, order or summary.
    bool stopped = false;
    auto table = grading::gradedSheet(experimentOf(settings.experiment), sheet.header, sheet.rows,
                                      settings.standards, settings.sheet, [&](qsizetype done) {
                                          stopped = progress && !progress(done);
                                          return !stopped;
                                      });
    if (const auto *failure = std::get_if<QString>(&table)) {
        graded.failure = *failure;
        return graded;
    }
    graded.table = std::move(std::get<grading::GradedTable>(table));
    if (stopped)
        return graded;
    // Marks are added before ordering and summarising so that both can use them.
    if (settings.rubric)
        graded.table = grading::withMarks(graded.table, *settings.rubric);
    graded.order = rowOrder(graded.table);
    graded.summary =
        grading::summarise(graded.table, settings.rubric ? &*settings.rubric : nullptr);
    return graded;
}

QString formatText(const grading::SheetFormat &format) {
    if (format.kind == grading::SheetFormat::Workbook)
        return QStringLiteral("XLSX 工作簿，工作表“%1”").arg(format.sheetName);
    QString separator;
    // Any separator other than tab or semicolon is described as a comma.
    if (format.separator == u'\t')
        separator = QStringLiteral("制表符");
    else if (format.separator == u';')
        separator = QStringLiteral("分号");
    else
        separator = QStringLiteral("逗号");
    return QStringLiteral("CSV 文本，编码 %1，分隔符：%2").arg(format.encoding, separator);
}

QString saveGradedClass(const GradedClass &graded, const QString &path) {
    // Readings are removed before saving. The file name decides the format: a workbook name gives
    // a workbook with the summary, anything else gives CSV with a byte order mark.
    const grading::GradedTable written = grading::withoutReadings(graded.table);
    if (grading::isWorkbookName(path))
        return grading::writeGradedWorkbook(written, graded.summary, path);
    return grading::saveWhole(path, grading::gradedCsv(written, grading::ByteOrderMark::With));
}

QString saveTemplate(int experiment, const QString &path) {
    return grading::writeClassTemplate(grading::classTemplate(experimentOf(experiment)), path);
}

// The numbers come out in the registry's own order.
QList<int> experimentNumbers() {
    QList<int> numbers;
    for (const experiments::ExperimentDefinition *experiment : experiments::registeredExperiments())
        numbers.append(experiment->number);
    return numbers;
}

QString experimentName(int experiment) {
    return experimentOf(experiment).name;
}

} // namespace app::gradingwindow
