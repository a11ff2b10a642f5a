// The grading command: a whole class's readings from one CSV, each row
// computed by the very rules and computations the window uses.

#include "grading/gradecommand.h"

#include "entry/standardcheck.h"
#include "experiments/registry.h"
#include "grading/csv.h"
#include "grading/graderow.h"
#include "numbers/errors.h"

#include <QFile>

#include <algorithm>
#include <optional>
#include <variant>

namespace grading {

namespace {

const QString CommandName = QStringLiteral("diheng grade");
const QString Usage = QStringLiteral(
    "Usage: diheng grade --experiment N [--standard1 VALUE] [--standard2 VALUE] [FILE]");
// The heading of the last column, where a refused row's message goes.
const QString ErrorHeading = QStringLiteral("错误");

struct Options {
    const experiments::ExperimentDefinition *experiment = nullptr;
    entry::Standards standards;
    // Empty or "-": standard input.
    QString file;
    bool help = false;
};

struct UsageError {
    QString message;
};

// A standard value by the standard-values screen's rules: an empty value
// sets nothing, as an empty edit does.
std::optional<QString> takeStandard(const QString &option, const QString &text, double &value,
                                    bool &set) {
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
    const auto &registered = experiments::registeredExperiments();
    return QStringLiteral("%1 to %2")
        .arg(registered.first()->number)
        .arg(registered.last()->number);
}

std::variant<Options, UsageError> parseOptions(const QStringList &arguments) {
    Options options;
    bool haveFile = false;
    bool optionsEnded = false;
    QString experimentText;
    bool haveExperiment = false;

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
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
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
            options.help = true;
            return options;
        }
        // --name VALUE or --name=VALUE
        QString name = argument;
        std::optional<QString> value;
        if (const qsizetype equals = argument.indexOf(QLatin1Char('=')); equals > 0) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
        }
        const bool known = name == QStringLiteral("--experiment") ||
                           name == QStringLiteral("--standard1") ||
                           name == QStringLiteral("--standard2");
        if (!known)
            return UsageError{QStringLiteral("unknown option '%1'").arg(argument)};
        if (!value) {
            if (i + 1 >= arguments.size())
                return UsageError{QStringLiteral("missing value after '%1'").arg(name)};
            value = arguments.at(++i);
        }
        if (name == QStringLiteral("--experiment")) {
            experimentText = *value;
            haveExperiment = true;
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

    if (!haveExperiment)
        return UsageError{QStringLiteral("missing option '--experiment'")};
    // Plain digits only: " 1" or "+1" is no experiment number.
    bool ok =
        !experimentText.isEmpty() && std::all_of(experimentText.begin(), experimentText.end(),
                                                 [](QChar c) { return c >= u'0' && c <= u'9'; });
    const int number = ok ? experimentText.toInt(&ok) : 0;
    options.experiment = ok ? experiments::findExperiment(number) : nullptr;
    if (!options.experiment)
        return UsageError{QStringLiteral("invalid experiment number '%1' (%2)")
                              .arg(experimentText, experimentRange())};
    return options;
}

QString kindText(entry::ReadingKind kind) {
    return kind == entry::ReadingKind::Mass
               ? QStringLiteral("g, %1 decimals").arg(entry::decimalsOf(kind))
               : QStringLiteral("mL, %1 decimals").arg(entry::decimalsOf(kind));
}

QString columnText(const ReadingColumn &column) {
    return QStringLiteral("%1 / %2 (%3)").arg(column.group, column.label, kindText(column.kind));
}

// The graded CSV, header first.
QByteArray gradeRecords(const Options &options, const QList<grading::CsvRecord> &records) {
    const GradeLayout layout = gradeLayout(*options.experiment);
    QStringList header = {records.first().cells.first()};
    header += layout.resultCaptions;
    header += layout.errorCaptions;
    header.append(ErrorHeading);

    QByteArray output = grading::csvRecord(header);
    for (qsizetype i = 1; i < records.size(); ++i) {
        const QStringList &cells = records.at(i).cells;
        const GradedRow graded = gradeRow(*options.experiment, cells.mid(1), options.standards);
        QStringList line = {cells.first()};
        line += graded.values;
        line += graded.relativeErrors;
        line.append(graded.error);
        output += grading::csvRecord(line);
    }
    return output;
}

} // namespace

QString gradeHelp() {
    QString help = Usage + QStringLiteral(R"(

Computes every student's results from a CSV of readings, with the digits the
window shows, and writes them as CSV (UTF-8, CRLF line ends) to standard
output.

FILE (standard input when it is absent or "-") is CSV as RFC 4180 describes
it: UTF-8 (a byte-order mark is allowed), comma-separated, cells may be
quoted, line ends CRLF or LF; lines with nothing on them are skipped. The
first row is a header and is not graded. In every later row, column 1 is the
student's identifier, copied to the output; then come the readings, each the
text a student would type into its field, in the panel's field order. Each
reading is judged as when it is typed (its conversion, its decimals, no zero
or negative value); an empty cell is an empty field.

Options:
  --experiment N     the experiment, %1 (required)
  --standard1 VALUE  the standard value of the last result (experiment 2:
                     of the total of calcium and magnesium)
  --standard2 VALUE  experiment 2 only: the standard value of the calcium
                     content; the relative errors need both
  -h, --help         this text
Standard values follow the rules of the standard-values screen.

The output has one row for each input row: the identifier, each result as
the result box shows it, the relative error in parts per thousand as the
hint gives it (empty without a standard value), and "错误": empty, or the
message the window would have shown, with the field's label in brackets
when it is about one reading. A cell that a spreadsheet would run as a
formula (it starts with =, +, -, @, a tab or a carriage return and is no
plain number) is written with a leading apostrophe.

Columns after the identifier:
)")
                               .arg(experimentRange());
    for (const experiments::ExperimentDefinition *experiment :
         experiments::registeredExperiments()) {
        const GradeLayout layout = gradeLayout(*experiment);
        help += QStringLiteral("\n  Experiment %1, %2:\n")
                    .arg(layout.experiment)
                    .arg(layout.experimentName);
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
Exit status: 0 when every row was read (refused rows included); 1 when the
input cannot be read or is no CSV, or a row has the wrong number of columns
(nothing is written then); 2 for a usage error.
)");
    return help;
}

int runGrade(const QStringList &arguments, QIODevice &input, QIODevice &output,
             QTextStream &errors) {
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

    const auto fail = [&errors](const QString &message) {
        errors << CommandName << ": " << message << '\n';
        errors.flush();
        return GradeInputError;
    };

    QByteArray data;
    if (options.file.isEmpty() || options.file == QStringLiteral("-")) {
        data = input.readAll();
    } else {
        QFile file(options.file);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1: %2").arg(options.file, file.errorString()));
        data = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return fail(QStringLiteral("cannot read %1: %2").arg(options.file, file.errorString()));
    }

    const auto read = grading::readCsv(data);
    if (const auto *error = std::get_if<grading::CsvError>(&read))
        return fail(error->message());
    const auto &records = std::get<QList<grading::CsvRecord>>(read);
    if (records.isEmpty())
        return fail(QStringLiteral("line 1: no header row"));

    const GradeLayout layout = gradeLayout(*options.experiment);
    for (qsizetype i = 1; i < records.size(); ++i) {
        const QString problem = layout.columnCountError(records.at(i).cells.size() - 1);
        if (!problem.isEmpty())
            return fail(QStringLiteral("line %1: %2").arg(records.at(i).line).arg(problem));
    }

    const QByteArray graded = gradeRecords(options, records);
    if (output.write(graded) != graded.size())
        return fail(QStringLiteral("cannot write the output: ") + output.errorString());
    return GradeDone;
}

} // namespace grading
