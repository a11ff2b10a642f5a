// The empty class sheet handed to the students, with the header names the
// sheet reader finds each reading by.

#include "grading/gradedclass.h"

#include "grading/graderow.h"
#include "grading/gradesheet.h"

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

    // The readings each row holds, found first: their count sets the
    // table's reading columns (experiment 5 has as many groups as a row).
    QList<SheetReadings> found;
    found.reserve(rows.size());
    qsizetype readings = layout.columns.size() + layout.groupColumns.size();
    for (const SheetRow &row : rows) {
        found.append(row.fault.isEmpty() ? columns.readingsOf(row.cells) : SheetReadings{});
        readings = std::max(readings, found.last().texts.size());
    }

    GradedTable table;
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

    const QStringList noResults(layout.resultCaptions.size() + layout.errorCaptions.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const SheetRow &sheetRow = rows.at(r);
        SheetReadings &readingsOfRow = found[r];
        StudentRow row;
        row.line = sheetRow.number;
        row.cells = sheetRow.cells.mid(0, ids);
        while (row.cells.size() < ids)
            row.cells.append(QString());
        QStringList typed = readingsOfRow.texts;
        row.cells += typed + QStringList(readings - typed.size());
        // A reading's sheet column as the table's column, where it shows.
        const auto tableColumn = [&](int sheetColumn) -> qsizetype {
            if (sheetColumn < 0)
                return -1;
            if (sheetColumn < ids)
                return sheetColumn;
            const qsizetype at = readingsOfRow.columns.indexOf(sheetColumn);
            return at < 0 ? -1 : ids + at;
        };
        QString refusal;
        if (!sheetRow.fault.isEmpty()) {
            row.faultyColumn = tableColumn(sheetRow.faultColumn);
            refusal = sheetRow.faultColumn < 0 ? sheetRow.fault
                                               : columnLetters(sheetRow.faultColumn) +
                                                     QStringLiteral("列：") + sheetRow.fault;
        } else if (!readingsOfRow.refusal.isEmpty()) {
            refusal = readingsOfRow.refusal;
            row.faultyColumn = tableColumn(readingsOfRow.refusalColumn);
        } else {
            if (options.padDecimals) {
                for (qsizetype i = 0; i < typed.size(); ++i)
                    typed[i] = padDecimals(typed.at(i), readingsOfRow.kinds.at(i));
            }
            const GradedRow graded = gradeRow(experiment, layout, typed, standards);
            refusal = graded.error;
            if (graded.faultColumn >= 0)
                row.faultyColumn = ids + graded.faultColumn;
            if (refusal.isEmpty())
                row.cells += graded.values + graded.relativeErrors;
        }
        row.refused = !refusal.isEmpty();
        if (row.refused)
            row.cells += noResults;
        row.cells.append(refusal);
        table.rows.append(std::move(row));
        if (keepGoing && table.rows.size() % ProgressStep == 0 && !keepGoing(table.rows.size()))
            break;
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
