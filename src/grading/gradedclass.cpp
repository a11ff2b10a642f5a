// The grading command's tables: the graded class as the files handed to the
// instructor hold it, and the empty class sheet handed to the students.

#include "grading/gradedclass.h"

#include "grading/graderow.h"

#include "entry/readings.h"
#include "experiments/registry.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace grading {

namespace {

// The heading of the messages' column.
const QString ErrorHeading = QStringLiteral("错误");
// The template has room for this many standardisation groups.
constexpr int TemplateGroups = 3;
// Rows graded between two questions to keepGoing.
constexpr qsizetype ProgressStep = 1000;

// The headings of each experiment's reading columns as instructors write
// them and the reader finds them, in the panel's field order; experiment 5
// its group's three, then the sample's.
const QStringList &readingHeadings(int experiment) {
    static const std::array<QStringList, 6> headings = {
        QStringList{"碳酸钠初始质量", "碳酸钠终了质量", "标定体积", "测定体积"},
        QStringList{"碳酸钙初始质量", "碳酸钙终了质量", "标定体积", "总量体积", "钙量体积"},
        QStringList{"硝酸铅初始质量", "硝酸铅终了质量", "标定体积", "明矾初始质量", "明矾终了质量",
                    "回滴体积"},
        QStringList{"重铬酸钾初始质量", "重铬酸钾终了质量", "矿样初始质量", "矿样终了质量",
                    "滴定体积"},
        QStringList{"草酸初始质量", "草酸终了质量", "标定体积", "白云石初始质量", "白云石终了质量",
                    "测定体积"},
        QStringList{"钢样初始质量", "钢样终了质量", "空坩埚的质量", "坩埚+沉淀质量"}};
    return headings.at(experiment - 1);
}

TemplateKind templateKind(entry::ReadingKind kind) {
    return kind == entry::ReadingKind::Mass ? TemplateKind::Mass : TemplateKind::Volume;
}

// The reading kinds of a row with this many readings, in order.
QList<entry::ReadingKind> readingKinds(const GradeLayout &layout, qsizetype readings) {
    QList<entry::ReadingKind> kinds;
    const qsizetype grouped = std::max<qsizetype>(0, readings - layout.columns.size());
    for (qsizetype i = 0; !layout.groupColumns.isEmpty() && i < grouped; ++i)
        kinds.append(layout.groupColumns.at(i % layout.groupColumns.size()).kind);
    for (const ReadingColumn &column : layout.columns)
        kinds.append(column.kind);
    return kinds;
}

} // namespace

ClassTemplate classTemplate(const experiments::ExperimentDefinition &experiment) {
    const GradeLayout layout = gradeLayout(experiment);
    ClassTemplate sheet;
    sheet.sheetName = QStringLiteral("实验%1").arg(experiment.number);
    sheet.columns.append({QStringLiteral("学号"), TemplateKind::Identifier});
    const QStringList &headings = readingHeadings(experiment.number);
    const qsizetype grouped = layout.groupColumns.size();
    // Later groups are told apart by their number: the first has the
    // plain headings.
    for (int group = 1; grouped > 0 && group <= TemplateGroups; ++group) {
        const QString suffix = group > 1 ? QStringLiteral("（第%1组）").arg(group) : QString();
        for (qsizetype i = 0; i < grouped; ++i)
            sheet.columns.append(
                {headings.at(i) + suffix, templateKind(layout.groupColumns.at(i).kind)});
    }
    for (qsizetype i = 0; i < layout.columns.size(); ++i)
        sheet.columns.append({headings.at(grouped + i), templateKind(layout.columns.at(i).kind)});
    return sheet;
}

GradedTable gradedTable(const experiments::ExperimentDefinition &experiment,
                        const QList<CsvRecord> &records, const entry::Standards &standards) {
    const GradeLayout layout = gradeLayout(experiment);
    GradedTable table;
    table.columns.append({records.first().cells.first(), ColumnKind::Copied});
    for (const QString &caption : layout.resultCaptions)
        table.columns.append({caption, ColumnKind::Result});
    for (const QString &caption : layout.errorCaptions)
        table.columns.append({caption, ColumnKind::RelativeError});
    table.columns.append({ErrorHeading, ColumnKind::Message});

    for (qsizetype i = 1; i < records.size(); ++i) {
        const QStringList &cells = records.at(i).cells;
        const GradedRow graded = gradeRow(experiment, cells.mid(1), standards);
        StudentRow row;
        row.line = records.at(i).line;
        row.refused = !graded.error.isEmpty();
        // The readings follow the id.
        row.faultyColumn = graded.faultColumn < 0 ? -1 : graded.faultColumn + 1;
        row.cells = QStringList{cells.first()} + graded.values + graded.relativeErrors +
                    QStringList{graded.error};
        table.rows.append(std::move(row));
    }
    return table;
}

int experimentOfHeader(const QStringList &header) {
    for (const experiments::ExperimentDefinition *experiment :
         experiments::registeredExperiments()) {
        const QStringList &headings = readingHeadings(experiment->number);
        if (std::all_of(headings.begin(), headings.end(),
                        [&header](const QString &heading) { return header.contains(heading); }))
            return experiment->number;
    }
    return 0;
}

int idColumnsOfHeader(const experiments::ExperimentDefinition &experiment,
                      const QStringList &header) {
    return std::max(1, int(header.indexOf(readingHeadings(experiment.number).first())));
}

QString paddedReading(const QString &text, entry::ReadingKind kind) {
    static const QRegularExpression plain(QStringLiteral("\\A[0-9]+(?:\\.([0-9]*))?\\z"));
    const QRegularExpressionMatch match = plain.match(text);
    if (!match.hasMatch())
        return text;
    const qsizetype decimals = match.capturedLength(1);
    const int needed = entry::decimalsOf(kind);
    if (decimals >= needed)
        return text;
    QString padded = text;
    if (!text.contains(u'.'))
        padded += u'.';
    return padded + QString(needed - decimals, u'0');
}

GradedTable gradedSheet(const experiments::ExperimentDefinition &experiment, const SheetRow &header,
                        const QList<SheetRow> &rows, const entry::Standards &standards,
                        const SheetGrading &options,
                        const std::function<bool(qsizetype)> &keepGoing) {
    const GradeLayout layout = gradeLayout(experiment);
    const int ids = std::max(1, options.idColumns);
    qsizetype readings = layout.columns.size() + layout.groupColumns.size();
    for (const SheetRow &row : rows)
        readings = std::max(readings, row.cells.size() - ids);

    GradedTable table;
    const auto headingAt = [&header](qsizetype column) {
        const QString heading = header.cells.value(column);
        return heading.isEmpty() ? columnLetters(int(column)) : heading;
    };
    for (qsizetype i = 0; i < ids; ++i)
        table.columns.append({headingAt(i), ColumnKind::Copied});
    for (qsizetype i = 0; i < readings; ++i)
        table.columns.append({headingAt(ids + i), ColumnKind::Reading});
    for (const QString &caption : layout.resultCaptions)
        table.columns.append({caption, ColumnKind::Result});
    for (const QString &caption : layout.errorCaptions)
        table.columns.append({caption, ColumnKind::RelativeError});
    table.columns.append({ErrorHeading, ColumnKind::Message});

    const QStringList noResults(layout.resultCaptions.size() + layout.errorCaptions.size());
    for (const SheetRow &sheetRow : rows) {
        QStringList cells = sheetRow.cells;
        while (cells.size() < ids)
            cells.append(QString());
        QStringList typed = cells.mid(ids);
        StudentRow row;
        row.line = sheetRow.number;
        row.cells = cells.mid(0, ids) + typed + QStringList(readings - typed.size());
        QString problem = sheetRow.fault;
        if (!problem.isEmpty()) {
            row.faultyColumn = sheetRow.faultColumn;
        } else {
            problem = layout.columnCountError(typed.size());
        }
        if (!problem.isEmpty()) {
            row.refused = true;
            row.cells += noResults;
            row.cells.append(problem);
            table.rows.append(std::move(row));
            continue;
        }
        if (options.padDecimals) {
            const QList<entry::ReadingKind> kinds = readingKinds(layout, typed.size());
            for (qsizetype i = 0; i < typed.size() && i < kinds.size(); ++i)
                typed[i] = paddedReading(typed.at(i), kinds.at(i));
        }
        const GradedRow graded = gradeRow(experiment, typed, standards);
        row.refused = !graded.error.isEmpty();
        if (graded.faultColumn >= 0)
            row.faultyColumn = ids + graded.faultColumn;
        row.cells += graded.values + graded.relativeErrors + QStringList{graded.error};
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
