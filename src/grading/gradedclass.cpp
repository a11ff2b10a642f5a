// The empty class sheet handed to the students, with the header names the
// sheet reader finds each reading by.

#include "grading/gradedclass.h"

#include "grading/graderow.h"
#include "grading/gradesheet.h"
#include "grading/rowgrading.h"

#include "experiments/registry.h"

#include <algorithm>
#include <optional>

namespace grading {

namespace {

// The template has room for this many standardisation groups.
constexpr int TemplateGroups = 3;

TemplateKind templateKind(entry::ReadingKind kind) {
    return kind == entry::ReadingKind::Mass ? TemplateKind::Mass : TemplateKind::Volume;
}

} // namespace

ClassTemplate classTemplate(const experiments::ExperimentDefinition &experiment) {
    const GradeLayout layout = gradeLayout(experiment);
    ClassTemplate sheet;
    sheet.sheetName = QStringLiteral("实验%1").arg(experiment.number);
    sheet.columns.append({QStringLiteral("学号"), TemplateKind::Identifier});
    const QStringList names = layout.columnNames(TemplateGroups);
    QList<ReadingColumn> readings;
    for (int group = 1; !layout.groupColumns.isEmpty() && group <= TemplateGroups; ++group)
        readings += layout.groupColumns;
    readings += layout.columns;
    for (qsizetype i = 0; i < readings.size(); ++i)
        sheet.columns.append({names.at(i), templateKind(readings.at(i).kind)});
    return sheet;
}

namespace {

// The heading of the messages' column, as the grading command writes it.
const QString MessageHeading = QStringLiteral("错误");
// Rows graded between two questions to keepGoing.
constexpr qsizetype ProgressStep = 1000;

// The columns a header names of an experiment's readings, or none when it
// does not name them all.
std::optional<SheetColumns> namedColumns(const experiments::ExperimentDefinition &experiment,
                                         const QStringList &header) {
    const GradeLayout layout = gradeLayout(experiment);
    auto columns = SheetColumns::fromHeader(layout, header, 0);
    if (const auto *found = std::get_if<SheetColumns>(&columns); found && found->byName())
        return *found;
    return std::nullopt;
}

} // namespace

int experimentOfHeader(const QStringList &header) {
    for (const experiments::ExperimentDefinition *experiment :
         experiments::registeredExperiments()) {
        if (namedColumns(*experiment, header))
            return experiment->number;
    }
    return 0;
}

int idColumnsOfHeader(const experiments::ExperimentDefinition &experiment,
                      const QStringList &header) {
    const GradeLayout layout = gradeLayout(experiment);
    int first = int(header.size());
    for (const QString &name : layout.columnNames()) {
        if (const qsizetype at = header.indexOf(name); at >= 0)
            first = std::min(first, int(at));
    }
    return std::max(1, first == header.size() ? 1 : first);
}

std::variant<GradedTable, QString> gradedSheet(const experiments::ExperimentDefinition &experiment,
                                               const SheetRow &header, const QList<SheetRow> &rows,
                                               const entry::Standards &standards,
                                               const SheetGrading &options,
                                               const std::function<bool(qsizetype)> &keepGoing) {
    const GradeLayout layout = gradeLayout(experiment);
    const int ids = std::max(1, options.idColumns);
    auto mapped = SheetColumns::fromHeader(layout, header.cells, ids);
    if (const auto *message = std::get_if<QString>(&mapped))
        return *message;
    const SheetColumns &columns = std::get<SheetColumns>(mapped);

    // Each row as graded: the id columns, the readings as typed, then the
    // results and the message. The table's reading columns are as many as
    // the widest row has (experiment 5 has as many groups as a row), known
    // once every row is graded: each row's are padded to them then.
    GradedTable table;
    table.rows.reserve(rows.size());
    QList<qsizetype> typedCounts;
    typedCounts.reserve(rows.size());
    qsizetype readings = layout.columns.size() + layout.groupColumns.size();
    const QStringList noResults(layout.resultCaptions.size() + layout.errorCaptions.size());
    qsizetype nextRow = 0;
    gradeSheetRows(
        experiment, layout, columns, standards, options.padDecimals,
        [&rows, &nextRow](SheetRow &row) {
            if (nextRow >= rows.size())
                return false;
            row = rows.at(nextRow++);
            return true;
        },
        [&](const GradedSheetRow &graded) {
            const SheetRow &sheetRow = *graded.row;
            const SheetReadings &typed = graded.readings;
            StudentRow row;
            row.line = sheetRow.number;
            row.cells = sheetRow.cells.mid(0, ids);
            while (row.cells.size() < ids)
                row.cells.append(QString());
            row.cells += typed.texts;
            // A sheet column as the table's column, where it shows.
            const int sheetColumn = graded.faultySheetColumn;
            if (graded.refusal == GradedSheetRow::Refusal::Judged) {
                if (graded.graded.faultColumn >= 0)
                    row.faultyColumn = ids + graded.graded.faultColumn;
            } else if (sheetColumn >= 0 && sheetColumn < ids) {
                row.faultyColumn = sheetColumn;
            } else if (const qsizetype at = typed.columns.indexOf(sheetColumn);
                       sheetColumn >= 0 && at >= 0) {
                row.faultyColumn = ids + at;
            }
            row.refused = graded.refused();
            if (row.refused)
                row.cells += noResults;
            else
                row.cells += graded.graded.values + graded.graded.relativeErrors;
            row.cells.append(graded.message);
            readings = std::max(readings, typed.texts.size());
            typedCounts.append(typed.texts.size());
            table.rows.append(std::move(row));
            return !(keepGoing && table.rows.size() % ProgressStep == 0 &&
                     !keepGoing(table.rows.size()));
        });

    for (int column = 0; column < ids; ++column)
        table.columns.append({header.cells.value(column), ColumnKind::Copied});
    const QStringList names = layout.columnNames(
        layout.groupColumns.isEmpty()
            ? 1
            : int((readings - layout.columns.size()) / layout.groupColumns.size()));
    for (qsizetype i = 0; i < readings; ++i)
        table.columns.append({names.value(i), ColumnKind::Reading});
    for (const QString &caption : layout.resultCaptions)
        table.columns.append({caption, ColumnKind::Result});
    for (const QString &caption : layout.errorCaptions)
        table.columns.append({caption, ColumnKind::RelativeError});
    table.columns.append({MessageHeading, ColumnKind::Message});

    // Every row's reading columns as many as the table's.
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        if (const qsizetype missing = readings - typedCounts.at(r); missing > 0)
            table.rows[r].cells.insert(ids + typedCounts.at(r), missing, QString());
    }
    return table;
}

GradedTable withoutReadings(const GradedTable &table) {
    GradedTable written;
    QList<qsizetype> kept;
    for (qsizetype i = 0; i < table.columns.size(); ++i) {
        if (table.columns.at(i).kind != ColumnKind::Reading) {
            kept.append(i);
            written.columns.append(table.columns.at(i));
        }
    }
    for (const StudentRow &row : table.rows) {
        StudentRow copy;
        copy.line = row.line;
        copy.refused = row.refused;
        for (const qsizetype i : kept)
            copy.cells.append(row.cells.value(i));
        written.rows.append(std::move(copy));
    }
    return written;
}

} // namespace grading
