// The grading command: a whole class's readings from one class sheet, each
// row computed by the very rules and computations the window uses.

#include "grading/gradecommand.h"

#include "entry/standardcheck.h"
#include "experiments/registry.h"
#include "grading/classtemplate.h"
#include "grading/csv.h"
#include "grading/gradedclass.h"
#include "grading/gradedcsv.h"
#include "grading/gradedtable.h"
#include "grading/gradedworkbook.h"
#include "grading/graderow.h"
#include "grading/gradesheet.h"
#include "grading/rowgrading.h"
#include "grading/rubric.h"
#include "grading/savedfile.h"
#include "grading/sheet.h"
#include "grading/sheetreader.h"
#include "grading/spool.h"
#include "grading/summary.h"
#include "grading/textdecoding.h"
#include "numbers/errors.h"
#include "numbers/numeric.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <utility>
#include <variant>
#include <vector>

namespace grading {

namespace {

// Every message this command writes to the error stream starts with this name, from fail, from
// RowReport::write and from runGrade's own notes.
const QString CommandName = QStringLiteral("diheng grade");
// Printed after every usage error, and also the first lines of gradeHelp's text.
const QString Usage =
    QStringLiteral("Usage: diheng grade --experiment N [--standard1 VALUE] [--standard2 VALUE]\n"
                   "                    [--encoding NAME] [--id-columns K] [--pad-decimals]\n"
                   "                    [--score RUBRIC] [--summary] [-o FILE] [--bom] [FILE]\n"
                   "       diheng grade --template N [-o FILE] [--bom]");
// The heading of the last column, where a refused row's message goes.
const QString ErrorHeading = QStringLiteral("错误");

// The most columns --id-columns takes.
constexpr int MostIdColumns = 1000;

// After parseOptions succeeds without --help, exactly one of experiment and templateExperiment is
// non-null. With help set, both stay null, so runGrade must look at help before it uses either
// pointer.
struct Options {
    const experiments::ExperimentDefinition *experiment = nullptr;
    entry::Standards standards;
    // Empty or "-": standard input.
    QString file;
    // Set by --help or -h; parseOptions returns at once then, so later arguments are never
    // checked.
    bool help = false;
    // The sheet: its text encoding (empty: found from the bytes), the
    // columns copied to the output before the readings, and whether a
    // reading with fewer decimals than its field needs is padded with zeros.
    QString encoding;
    // From 0 to MostIdColumns; 0 copies no columns and leaves each row's first copied id empty.
    int idColumns = 1;
    bool padDecimals = false;
    // Where the graded class goes: empty or "-", standard output.
    QString output;
    // Standard output with a byte-order mark too.
    bool byteOrderMark = false;
    // Present only after Rubric::parse accepted the --score text; a second --score replaces the
    // first.
    std::optional<Rubric> rubric;
    // The class summary on the error stream.
    bool summary = false;
    // The experiment of the empty class sheet asked for (--template), or null.
    const experiments::ExperimentDefinition *templateExperiment = nullptr;
};

// A parse or combination failure; runGrade prints it with Usage and exits with GradeUsageError.
struct UsageError {
    QString message;
};

// A standard value by the standard-values screen's rules: an empty value
// sets nothing, as an empty edit does.
std::optional<QString> takeStandard(const QString &option, const QString &text, double &value,
                                    bool &set) {
    // judgeStandard may throw numbers::FloatError; it is caught here and turned into the same
    // "option: message" form as a refused value. On success both value and set are overwritten, so
    // a later empty value (not Set) clears a standard given earlier.
    entry::StandardVerdict verdict;
    try {
        verdict = entry::judgeStandard(text);
    } catch (const numbers::FloatError &error) {
        return option + QStringLiteral(": ") + numbers::errorReportText(error.message());
    }
    if (verdict.status == entry::StandardVerdict::Refused)
        return option + QStringLiteral(": ") + verdict.message;
    set = verdict.status == entry::StandardVerdict::Set;
    value = verdict.value;
    return std::nullopt;
}

// "1 to 6": the registered numbers, which follow each other from 1.
QString experimentRange() {
    // Built from the first and last entries of the registered list.
    const auto &registered = experiments::registeredExperiments();
    return QStringLiteral("%1 to %2")
        .arg(registered.first()->number)
        .arg(registered.last()->number);
}

// Plain digits, at most nine of them.
bool isPlainNumber(const QString &text) {
    // Nine digits keep toInt within int range: the largest, 999999999, is below 2147483647, so no
    // plain-number text can overflow.
    constexpr int MostDigits = 9;
    return !text.isEmpty() && text.size() <= MostDigits &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The registered experiment a number names: plain digits only, " 1" or "+1"
// is none.
const experiments::ExperimentDefinition *experimentNamed(const QString &text) {
    // toInt runs only on plain digits, so a sign or a blank gives null. Leading zeros pass: "007"
    // is read as 7.
    bool ok = isPlainNumber(text);
    const int number = ok ? text.toInt(&ok) : 0;
    return ok ? experiments::findExperiment(number) : nullptr;
}

// What the options ask for together: a template, or a class to grade with
// the standard values its marks need.
std::optional<UsageError> checkCombination(const Options &options, bool haveExperiment,
                                           bool haveFile) {
    // Template mode refuses anything that only grading uses. --encoding, --id-columns and
    // --pad-decimals are not checked here; writeTemplate reads only the template experiment, the
    // output and the byte-order mark.
    if (options.templateExperiment) {
        if (haveExperiment || haveFile || options.rubric || options.summary ||
            options.standards.Standard1Set || options.standards.Standard2Set)
            return UsageError{
                QStringLiteral("'--template' writes an empty class sheet: no FILE, '--experiment', "
                               "'--standard1', '--standard2', '--score' or '--summary' with it")};
        return std::nullopt;
    }
    // Without a rubric no standard is required: the relative errors are simply left empty.
    if (!options.rubric)
        return std::nullopt;
    // An experiment that uses both standards needs both for a mark. For example, --score with only
    // --standard1 on such an experiment gets this message, not the next one.
    if (options.experiment->standards == experiments::StandardsUsed::Both &&
        !(options.standards.Standard1Set && options.standards.Standard2Set))
        return UsageError{QStringLiteral("'--score' marks by the relative errors: experiment %1 "
                                         "needs '--standard1' and '--standard2'")
                              .arg(options.experiment->number)};
    if (!options.standards.Standard1Set)
        return UsageError{
            QStringLiteral("'--score' marks by the relative error: it needs '--standard1'")};
    return std::nullopt;
}

// Arguments are read left to right, and a repeated option overwrites the earlier one (--experiment
// 1 --experiment 2 grades 2). Experiment numbers are resolved only after the loop, and then the
// combination is checked.
std::variant<Options, UsageError> parseOptions(const QStringList &arguments) {
    Options options;
    bool haveFile = false;
    bool optionsEnded = false;
    QString experimentText;
    bool haveExperiment = false;
    QString templateText;
    bool haveTemplate = false;

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Positional: anything after "--", a lone "-", or any text not starting with '-'. Only one
        // FILE is taken; a second is an error. "-5" on its own counts as an unknown option.
        if (optionsEnded || argument == QStringLiteral("-") ||
            !argument.startsWith(QLatin1Char('-'))) {
            if (haveFile)
                return UsageError{QStringLiteral("unexpected argument '%1'").arg(argument)};
            options.file = argument;
            haveFile = true;
            continue;
        }
        if (argument == QStringLiteral("--")) {
            optionsEnded = true;
            continue;
        }
        // Returns at once, but an error in an argument before --help has already been returned.
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
            options.help = true;
            return options;
        }
        // --name VALUE or --name=VALUE
        QString name = argument;
        std::optional<QString> value;
        // The split is at the first '=', so the value may hold more '='. "--standard1=" gives an
        // empty value, which is not the same as a missing one.
        if (const qsizetype equals = argument.indexOf(QLatin1Char('=')); equals > 0) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
        }
        // Options that stand alone.
        bool *flag = name == QStringLiteral("--pad-decimals") ? &options.padDecimals
                     : name == QStringLiteral("--bom")        ? &options.byteOrderMark
                     : name == QStringLiteral("--summary")    ? &options.summary
                                                              : nullptr;
        if (flag) {
            if (value)
                return UsageError{QStringLiteral("option '%1' takes no value").arg(name)};
            *flag = true;
            continue;
        }
        // The alias is applied after the '=' split, so "-o=FILE" works as well.
        if (name == QStringLiteral("-o"))
            name = QStringLiteral("--output");
        // An unknown option is reported with the whole argument, including any "=value".
        const bool known =
            name == QStringLiteral("--experiment") || name == QStringLiteral("--standard1") ||
            name == QStringLiteral("--standard2") || name == QStringLiteral("--encoding") ||
            name == QStringLiteral("--id-columns") || name == QStringLiteral("--output") ||
            name == QStringLiteral("--score") || name == QStringLiteral("--template");
        if (!known)
            return UsageError{QStringLiteral("unknown option '%1'").arg(argument)};
        // The next argument is taken whatever it starts with, so "--standard1 -0.5" reads "-0.5"
        // as the value.
        if (!value) {
            if (i + 1 >= arguments.size())
                return UsageError{QStringLiteral("missing value after '%1'").arg(name)};
            value = arguments.at(++i);
        }
        if (name == QStringLiteral("--experiment")) {
            experimentText = *value;
            haveExperiment = true;
        } else if (name == QStringLiteral("--output")) {
            options.output = *value;
        } else if (name == QStringLiteral("--template")) {
            templateText = *value;
            haveTemplate = true;
        } else if (name == QStringLiteral("--score")) {
            // Rubric::parse yields either a Rubric or a message text; the message is reported with
            // the option's name.
            auto rubric = Rubric::parse(*value);
            if (const auto *message = std::get_if<QString>(&rubric))
                return UsageError{QStringLiteral("--score: ") + *message};
            options.rubric = std::get<Rubric>(rubric);
        } else if (name == QStringLiteral("--encoding")) {
            if (!isKnownEncoding(*value))
                return UsageError{QStringLiteral("unknown encoding '%1'").arg(*value)};
            options.encoding = *value;
        } else if (name == QStringLiteral("--id-columns")) {
            // isPlainNumber keeps toInt from overflowing before the range check. "0" is accepted,
            // while "+3", " 3" and "1001" are refused.
            if (!isPlainNumber(*value) || value->toInt() > MostIdColumns)
                return UsageError{QStringLiteral("invalid number of id columns '%1' (0 to %2)")
                                      .arg(*value)
                                      .arg(MostIdColumns)};
            options.idColumns = value->toInt();
        } else if (name == QStringLiteral("--standard1")) {
            if (auto error = takeStandard(name, *value, options.standards.Standard1,
                                          options.standards.Standard1Set))
                return UsageError{*error};
        } else {
            if (auto error = takeStandard(name, *value, options.standards.Standard2,
                                          options.standards.Standard2Set))
                return UsageError{*error};
        }
    }

    // Checked after the loop so that the order of arguments does not matter. With --template, the
    // --experiment text is never resolved, and checkCombination refuses its presence instead.
    if (haveTemplate) {
        options.templateExperiment = experimentNamed(templateText);
        if (!options.templateExperiment)
            return UsageError{QStringLiteral("invalid experiment number '%1' (%2)")
                                  .arg(templateText, experimentRange())};
    } else {
        if (!haveExperiment)
            return UsageError{QStringLiteral("missing option '--experiment'")};
        options.experiment = experimentNamed(experimentText);
        if (!options.experiment)
            return UsageError{QStringLiteral("invalid experiment number '%1' (%2)")
                                  .arg(experimentText, experimentRange())};
    }
    // In grading mode options.experiment is non-null here, because the branch above returned
    // otherwise; checkCombination relies on that.
    if (std::optional<UsageError> error = checkCombination(options, haveExperiment, haveFile))
        return *error;
    return options;
}

// The unit and the decimals for the help text, with decimals from entry::decimalsOf.
QString kindText(entry::ReadingKind kind) {
    return kind == entry::ReadingKind::Mass
               ? QStringLiteral("g, %1 decimals").arg(entry::decimalsOf(kind))
               : QStringLiteral("mL, %1 decimals").arg(entry::decimalsOf(kind));
}

QString columnText(const ReadingColumn &column) {
    return QStringLiteral("%1 / %2 (%3)").arg(column.group, column.label, kindText(column.kind));
}

// The program's number settings as the window has them, put back when the
// command is done: the command reads and writes numbers with a point
// whatever the locale says.
class PointSeparator {
  public:
    // Construction switches the separator to a point and saves the old one. Because runGrade
    // builds this first, every one of its returns puts the old separator back. Copying is deleted
    // so the restore happens only once.
    PointSeparator() : m_saved(numbers::decimalSeparator()) { numbers::setDecimalSeparator(u'.'); }
    ~PointSeparator() { numbers::setDecimalSeparator(m_saved); }
    PointSeparator(const PointSeparator &) = delete;
    PointSeparator &operator=(const PointSeparator &) = delete;

  private:
    QChar m_saved;
};

// What is said about the rows after they are written: each refused row,
// duplicate ids, and how many rows were computed and refused. What it keeps
// of a row goes to temporary files beyond a fixed amount of memory.
class RowReport {
  public:
    // Counts and keeps a refusal as rows arrive; the lines are written out only by write, after
    // the output rows.
    void computed() { ++m_computed; }
    void refused(const QString &line) {
        ++m_refused;
        m_lines.append(line);
    }
    // The first id column's text of a row, to find ids given twice.
    void identify(const QString &id, int line) { m_ids.add(id, line); }
    // Each of the two calls reports whether everything came back from the temporary files. The
    // second call is written before "&& whole" so it still runs when the first one already failed;
    // the other order would short-circuit and skip the repeated ids.
    void write(QTextStream &errors) {
        bool whole = m_lines.read([&errors](const QString &piece) { errors << piece; });
        whole = m_ids.forEachRepeat([&errors](int line, int earlierLine) {
            errors << QString::fromUtf16(u"注意：第%1行的学号与第%2行相同\n")
                          .arg(line)
                          .arg(earlierLine);
        }) && whole;
        if (!whole)
            errors << CommandName << ": "
                   << QString::fromUtf16(u"临时文件读不回来，上面的拒绝和重复学号可能不全\n");
        // The final counts come last, after the refusals and repeated ids.
        errors << QString::fromUtf16(u"已计算 %1 人，拒绝 %2 人\n").arg(m_computed).arg(m_refused);
    }

  private:
    // Rows added through computed() and refused(); their total is the number of rows graded after
    // the header.
    qsizetype m_computed = 0;
    qsizetype m_refused = 0;
    SpooledLines m_lines;
    RepeatedIds m_ids;
};

// "第121行 E列“测定体积”：" — where a refusal lies.
QString placeText(int line, int column, const SheetColumns *columns) {
    // With a negative column only the line is named. Without a SheetColumns (structural faults and
    // header faults), the column letters appear but no header name.
    QString place = QString::fromUtf16(u"第%1行").arg(line);
    if (column < 0)
        return place + QStringLiteral("：");
    place += u' ' + columnLetters(column) + QStringLiteral("列");
    const QString name = columns ? columns->headerName(column) : QString();
    if (!name.isEmpty())
        place += QStringLiteral("“") + name + QStringLiteral("”");
    return place + QStringLiteral("：");
}

// Added to a judged refusal only when --pad-decimals is off and lacksDecimals holds for the cell
// and its reading kind.
const QString DroppedZerosHint =
    QString::fromUtf16(u"（表格软件可能去掉了末尾的 0：可用 --pad-decimals 按补齐 0 计算）");

// The graded class's columns: the id columns with the header's texts, the
// results, the relative errors, the marks with a rubric, and the messages.
QList<GradedColumn> gradedColumns(const Options &options, const GradeLayout &layout,
                                  const QStringList &header) {
    // The order here must match the order in which gradeRows appends cells to each row. An id
    // heading is empty when the header has fewer cells than idColumns, because QStringList::value
    // gives an empty text past the end.
    QList<GradedColumn> columns;
    for (int column = 0; column < options.idColumns; ++column)
        columns.append({header.value(column), ColumnKind::Copied});
    for (const QString &caption : layout.resultCaptions)
        columns.append({caption, ColumnKind::Result});
    for (const QString &caption : layout.errorCaptions)
        columns.append({caption, ColumnKind::RelativeError});
    if (options.rubric)
        columns.append({markHeading(), ColumnKind::Mark});
    columns.append({ErrorHeading, ColumnKind::Message});
    return columns;
}

// Grades the rows after the header, handing each to take as soon as it is
// graded, with its cells in the order of gradedColumns(); what is said about
// the refused rows goes to the report.
void gradeRows(const Options &options, const GradeLayout &layout, SheetReader &reader,
               const SheetColumns &columns, RowReport &report,
               const std::function<void(const StudentRow &)> &take) {
    // The number of result and error cells a refused row leaves blank, so that it has as many
    // cells as a computed row.
    const qsizetype emptyValues = layout.resultCaptions.size() + layout.errorCaptions.size();
    // Reused for every row; its cells are reassigned at the start of each callback.
    StudentRow student;
    gradeSheetRows(
        *options.experiment, layout, columns, options.standards, options.padDecimals,
        [&reader](SheetRow &row) { return reader.next(row); },
        [&](const GradedSheetRow &graded) {
            const SheetRow &row = *graded.row;
            QStringList &line = student.cells;
            // mid takes at most idColumns cells, and the loop pads a short row. With idColumns 3
            // and a one-cell row, two empty cells are added, so the readings' columns stay
            // aligned.
            line = row.cells.mid(0, options.idColumns);
            while (line.size() < options.idColumns)
                line.append(QString());
            // Only the first id column is used to find repeats; with idColumns 0 this is an empty
            // text for every row.
            report.identify(line.value(0), row.number);
            student.line = row.number;
            student.refused = graded.refused();
            student.faultyColumn = graded.faultySheetColumn;

            const SheetReadings &readings = graded.readings;
            switch (graded.refusal) {
            // A computed row: its values, its relative errors, a mark when a rubric is set (empty
            // when markFor gives none), and an empty message cell.
            case GradedSheetRow::Refusal::None:
                report.computed();
                line += graded.graded.values;
                line += graded.graded.relativeErrors;
                if (options.rubric) {
                    const std::optional<int> mark =
                        options.rubric->markFor(graded.graded.relativeErrors);
                    line.append(mark ? QString::number(*mark) : QString());
                }
                line.append(QString());
                take(student);
                return true;
            // A fault of the reader itself, such as an unclosed quote. It is placed by the
            // reader's faultColumn and given no header name.
            case GradedSheetRow::Refusal::Structure:
                report.refused(placeText(row.number, row.faultColumn, nullptr) + row.fault);
                break;
            // refusalColumn is a sheet column, so the cell text is taken straight from the row.
            case GradedSheetRow::Refusal::Readings:
                report.refused(placeText(row.number, readings.refusalColumn, &columns) +
                               QStringLiteral("“") + row.cells.value(readings.refusalColumn) +
                               QStringLiteral("”") + readings.refusal);
                break;
            case GradedSheetRow::Refusal::Judged:
                // faultColumn indexes the judged readings, and readings.columns maps it back to a
                // sheet column. A negative index is a fault of the whole row, reported with its
                // line only.
                if (const qsizetype index = graded.graded.faultColumn; index < 0) {
                    report.refused(placeText(row.number, -1, &columns) + graded.graded.reason);
                } else {
                    const QString &text = graded.judged.at(index);
                    QString said = placeText(row.number, readings.columns.at(index), &columns) +
                                   QStringLiteral("“") + text + QStringLiteral("”") +
                                   graded.graded.reason;
                    if (!options.padDecimals && lacksDecimals(text, readings.kinds.at(index)))
                        said += DroppedZerosHint;
                    report.refused(said);
                }
                break;
            }
            // All three refusal kinds meet here: blank results, errors and mark, then the window's
            // message in the last column.
            line += QStringList(emptyValues, QString());
            if (options.rubric)
                line.append(QString());
            line.append(graded.message);
            take(student);
            return true;
        });
}

// "-" or no -o at all both mean standard output.
bool toStandardOutput(const Options &options) {
    return options.output.isEmpty() || options.output == QStringLiteral("-");
}

ByteOrderMark standardOutputMark(const Options &options) {
    return options.byteOrderMark ? ByteOrderMark::With : ByteOrderMark::Without;
}

// The empty class sheet, to its file or as CSV to output; the message of a
// failure, or empty.
QString writeTemplate(const Options &options, QIODevice &output) {
    // A named file goes to writeClassTemplate, which also chooses between workbook and CSV.
    // Standard output gets CSV bytes, and a short write is reported as a failure.
    const ClassTemplate sheet = classTemplate(*options.templateExperiment);
    if (!toStandardOutput(options))
        return writeClassTemplate(sheet, options.output);
    const QByteArray csv = classTemplateCsv(sheet, standardOutputMark(options));
    if (output.write(csv) != csv.size())
        return QStringLiteral("cannot write the output: ") + output.errorString();
    return {};
}

// Where the graded rows go as they are graded: as CSV to output, or to the
// file asked for (a workbook for a name ending in .xlsx, else CSV with a
// byte-order mark), which is written whole or not at all.
class GradedOutput {
  public:
    // One of three modes. Standard output gets CSV with the --bom choice; a name that
    // isWorkbookName accepts gets a workbook kept until finish; any other name gets a QSaveFile
    // holding CSV. Headings are written at once for both CSV modes. If the file cannot be opened,
    // m_csv stays empty, write() drops every row, and finish reports m_failure.
    GradedOutput(const Options &options, QIODevice &output, const QList<GradedColumn> &columns)
        : m_path(options.output) {
        if (toStandardOutput(options)) {
            m_csv.emplace(output, standardOutputMark(options), QStringLiteral("the output"));
        } else if (isWorkbookName(m_path)) {
            m_workbook.emplace(columns);
            return;
        } else {
            m_file.emplace(m_path);
            if (!m_file->open(QIODevice::WriteOnly)) {
                m_failure =
                    QStringLiteral("cannot write %1: %2").arg(m_path, m_file->errorString());
                return;
            }
            // A CSV file always gets a byte-order mark, whatever --bom says.
            m_csv.emplace(*m_file, ByteOrderMark::With, m_path);
        }
        m_csv->writeHeadings(columns);
    }

    // With neither writer (a file that did not open), rows are dropped without a word.
    void write(const StudentRow &row) {
        if (m_workbook)
            m_workbook->write(row);
        else if (m_csv)
            m_csv->write(row);
    }

    // The rows written out; a file only when the sheet was read to its end
    // (whole), else left as it was. The message of a failure, or empty.
    QString finish(const Summary &summary, bool whole) {
        // Standard output: the rows are already out, so a broken-off sheet cannot hold them back;
        // only the writer's own failure is reported.
        if (!m_file && !m_workbook) {
            m_csv->finish();
            return m_csv->failure();
        }
        // cancelWriting discards the QSaveFile's temporary copy, so a file already at the path is
        // left as it was. An unsaved workbook writes nothing at all.
        if (!whole) {
            if (m_file)
                m_file->cancelWriting();
            return {};
        }
        // The workbook needs the summary, which is why runGrade computes it before calling finish.
        if (m_workbook)
            return m_workbook->saveTo(summary, m_path);
        if (!m_failure.isEmpty())
            return m_failure;
        // A failed CSV flush also cancels, so a partial file never replaces the old one.
        if (!m_csv->finish()) {
            m_file->cancelWriting();
            return m_csv->failure();
        }
        // commit puts the finished file in place of any earlier one at the path.
        if (!m_file->commit())
            return QStringLiteral("cannot write %1: %2").arg(m_path, m_file->errorString());
        return {};
    }

  private:
    QString m_path;
    std::optional<QSaveFile> m_file;
    std::optional<GradedCsvWriter> m_csv;
    std::optional<GradedWorkbookWriter> m_workbook;
    QString m_failure;
};

} // namespace

// %1 becomes the registered range. Each experiment's section is then built from its gradeLayout.
QString gradeHelp() {
    QString help = Usage + QStringLiteral(R"(

Computes every student's results from a class sheet of readings, with the
digits the window shows, and writes them as CSV (UTF-8, CRLF line ends) to
standard output, or to a file: a workbook for a name ending in .xlsx, else
CSV with a byte-order mark. With --template, writes an empty class sheet
instead.

FILE (standard input when it is absent or "-") is an .xlsx workbook (its
first worksheet) or delimited text: UTF-8 with or without a byte-order
mark, UTF-16 with one, or else GB18030 (GBK); cells separated by commas,
semicolons or tabs, as the header row has them; quoted as RFC 4180
describes. Blanks around a cell, empty cells at the end of a row and rows
without content are left out; full-width digits are read as ASCII. The
first row is the header. The first K columns (--id-columns, 1 by default)
are copied to the output; then come the readings, each the text a student
would type into its field. A header that names every reading column (the
names below) has them found by name, in any order, other columns ignored;
otherwise the readings follow the id columns in the panel's field order.
Each reading is judged as when it is typed (its conversion, its decimals, no
zero or negative value); an empty cell, or one missing at the end of a row,
is an empty field.

Options:
  --experiment N     the experiment, %1 (required)
  --standard1 VALUE  the standard value of the last result (experiment 2:
                     of the total of calcium and magnesium)
  --standard2 VALUE  experiment 2 only: the standard value of the calcium
                     content; the relative errors need both
  --encoding NAME    read delimited text in this encoding (GBK, GB18030,
                     UTF-8, UTF-16LE, ...) instead of finding it
  --id-columns K     the number of columns copied before the readings
                     (学号, 姓名, 班级 ...), 1 by default
  --pad-decimals     read a mass or volume with fewer decimals than its
                     field needs as if padded with zeros (15.39 is read as
                     15.3900): for sheets a spreadsheet saved as numbers
  --score RUBRIC     marks by the relative error as shown, e.g.
                     1:100,2:90,3:80,5:60,else:40 gives 100 within 1 permille,
                     90 within 2 and so on, 40 beyond; adds the column 成绩
                     (experiment 2: the larger of its two errors decides)
  --summary          the class summary on standard error
  -o, --output FILE  write to FILE, whole or not at all: .xlsx a workbook
                     (sheets 成绩 and 统计), any other name CSV with a
                     byte-order mark
  --bom              a byte-order mark on standard output too
  --template N       an empty class sheet for experiment N, with the header
                     names (to -o FILE, a workbook or CSV, or as CSV to
                     standard output)
  -h, --help         this text
Standard values follow the rules of the standard-values screen. Numbers are
read and written with a decimal point whatever the locale.

The output has one row for each input row: the id columns, each result as
the result box shows it, the relative error in parts per thousand as the
hint gives it (empty without a standard value), and "错误": empty, or the
message the window would have shown, with the field's label in brackets
when it is about one reading. A cell that a spreadsheet would run as a
formula (it starts with =, +, -, @, a tab or a carriage return and is no
plain number) is written with a leading apostrophe. After the rows,
standard error lists each refused row with its line, column, header and
text, ids given twice, and how many students were computed and refused.

The columns of each experiment, numbered as by position with one id column:
)")
                               .arg(experimentRange());
    for (const experiments::ExperimentDefinition *experiment :
         experiments::registeredExperiments()) {
        const GradeLayout layout = gradeLayout(*experiment);
        help += QStringLiteral("\n  Experiment %1, %2:\n")
                    .arg(layout.experiment)
                    .arg(layout.experimentName);
        help += QStringLiteral("    header names: %1%2\n")
                    .arg(layout.columnNames(layout.groupColumns.isEmpty() ? 1 : 2)
                             .join(QStringLiteral(", ")),
                         layout.groupColumns.isEmpty() ? QString()
                                                       : QStringLiteral(" (groups 1, 2, 3 ...)"));
        // Column 1 is the single id column the help assumes, so the readings are numbered from 2.
        // Layouts with groups list their columns unnumbered, since their count varies.
        int column = 2;
        if (!layout.groupColumns.isEmpty()) {
            help += QStringLiteral("    one or more standardisation groups, each of %1 columns:\n")
                        .arg(layout.groupColumns.size());
            for (const ReadingColumn &reading : layout.groupColumns)
                help += QStringLiteral("      %1\n").arg(columnText(reading));
            help += QStringLiteral("    then the sample:\n");
        }
        for (const ReadingColumn &reading : layout.columns) {
            if (layout.groupColumns.isEmpty())
                help += QStringLiteral("    %1  %2\n").arg(column++).arg(columnText(reading));
            else
                help += QStringLiteral("      %1\n").arg(columnText(reading));
        }
        help += QStringLiteral("    output after the identifier: %1\n")
                    .arg((layout.resultCaptions + layout.errorCaptions + QStringList{ErrorHeading})
                             .join(QStringLiteral(", ")));
    }
    help += QStringLiteral(R"(
Exit status: 0 when the sheet was read (refused rows included); 1 when it
cannot be read at all, or its header fits neither way (nothing is written
then), or a workbook breaks off (the rows before are written to standard
output, a file is not written), or the output file cannot be written (a
file there before is left as it was); 2 for a usage error.
)");
    return help;
}

// The order of steps is: parse, help, template, open the input, read and check the header, map the
// columns, grade row by row, finish the output, then the reports. An exit status is returned on
// every path.
int runGrade(const QStringList &arguments, QIODevice &input, QIODevice &output,
             QTextStream &errors) {
    // Built first, so the point separator is also in effect while the standard values are parsed.
    const PointSeparator point;
    const auto parsed = parseOptions(arguments);
    if (const auto *usage = std::get_if<UsageError>(&parsed)) {
        errors << CommandName << ": " << usage->message << '\n' << Usage << '\n';
        errors.flush();
        return GradeUsageError;
    }
    const Options &options = std::get<Options>(parsed);
    if (options.help) {
        output.write(gradeHelp().toUtf8());
        return GradeDone;
    }

    // Every input or output failure goes through here and exits with GradeInputError.
    const auto fail = [&errors](const QString &message) {
        errors << CommandName << ": " << message << '\n';
        errors.flush();
        return GradeInputError;
    };
    if (options.templateExperiment) {
        if (const QString failure = writeTemplate(options, output); !failure.isEmpty())
            return fail(failure);
        return GradeDone;
    }

    // Declared before opened, so the reader that reads from it is destroyed first.
    QFile file;
    QIODevice *device = &input;
    QString source = QStringLiteral("standard input");
    if (!options.file.isEmpty() && options.file != QStringLiteral("-")) {
        source = options.file;
        // A folder is refused before open is even tried.
        if (QFileInfo(options.file).isDir())
            return fail(QStringLiteral("cannot read %1: it is a folder").arg(options.file));
        file.setFileName(options.file);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1: %2").arg(options.file, file.errorString()));
        device = &file;
    }

    // An empty encoding lets openSheet find one from the bytes.
    OpenedSheet opened = openSheet(*device, {options.encoding});
    if (const auto *error = std::get_if<SheetError>(&opened))
        return fail(source + QStringLiteral(": ") + error->message);
    SheetReader &reader = *std::get<std::unique_ptr<SheetReader>>(opened);
    const SheetFormat format = reader.format();
    // Delimited text read as anything other than UTF-8 is noted, so a wrong guess can be spotted.
    if (format.kind == SheetFormat::DelimitedText && format.encoding != QStringLiteral("UTF-8"))
        errors << CommandName << ": "
               << QString::fromUtf16(u"%1 按 %2 编码读取\n").arg(source, format.encoding);

    SheetRow header;
    // No header row at all: either the reader failed, and its message is used, or the input is
    // empty.
    if (!reader.next(header)) {
        if (!reader.failure().isEmpty())
            return fail(source + QStringLiteral(": ") + reader.failure());
        return fail(source + QString::fromUtf16(u": 没有表头行（文件是空的）"));
    }
    // A fault in the header row refuses the whole sheet, not just one row.
    if (!header.fault.isEmpty())
        return fail(source + QStringLiteral(": ") +
                    placeText(header.number, header.faultColumn, nullptr) + header.fault +
                    QString::fromUtf16(u"（表头行）"));
    const GradeLayout layout = gradeLayout(*options.experiment);
    // The reading columns are matched by the header names or by position after the id columns; a
    // problem text means neither fits.
    const auto mapped = SheetColumns::fromHeader(layout, header.cells, options.idColumns);
    if (const auto *problem = std::get_if<QString>(&mapped))
        return fail(source + QStringLiteral(": ") + placeText(header.number, -1, nullptr) +
                    *problem);
    const SheetColumns &columns = std::get<SheetColumns>(mapped);

    // Each row is written out and counted as soon as it is graded: nothing
    // of the class is kept but the summary's figures and what is said about
    // the refused rows.
    const QList<GradedColumn> graded = gradedColumns(options, layout, header.cells);
    // Created only after every header check has passed, so a rejected header writes nothing, not
    // even headings.
    GradedOutput written(options, output, graded);
    SummaryTally tally(graded, options.rubric ? &*options.rubric : nullptr);
    RowReport report;
    // Each graded row goes to the output and the tally at once, so no row is kept after it is
    // handled.
    gradeRows(options, layout, reader, columns, report, [&](const StudentRow &row) {
        written.write(row);
        tally.add(row);
    });
    // Taken before finish, because a workbook saves it as well.
    const Summary summary = tally.summary();
    // A sheet that breaks off: the rows before go to standard output, but
    // a file is written whole or not at all.
    const bool brokenOff = !reader.failure().isEmpty();
    const QString failure = written.finish(summary, !brokenOff);
    // The refusals come after the output is finished, so they follow every written row on the
    // error stream.
    report.write(errors);
    if (options.summary)
        errors << summaryText(summary);
    int status = GradeDone;
    if (brokenOff) {
        errors << CommandName << ": " << source << ": "
               << QString::fromUtf16(u"读到这里就读不下去了：") << reader.failure() << '\n';
        if (!toStandardOutput(options))
            errors << CommandName << ": " << options.output << QString::fromUtf16(u" 没有写入\n");
        status = GradeInputError;
    }
    errors.flush();
    // A write failure is reported last and still exits with GradeInputError, after the other
    // messages have been flushed.
    if (!failure.isEmpty())
        return fail(failure);
    return status;
}

} // namespace grading
