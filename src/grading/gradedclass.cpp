// The grading command's tables: the graded class as the files handed to the
// instructor hold it, and the empty class sheet handed to the students.

#include "grading/gradedclass.h"

#include "grading/graderow.h"

#include <array>

namespace grading {

namespace {

// The heading of the messages' column.
const QString ErrorHeading = QStringLiteral("错误");
// The template has room for this many standardisation groups.
constexpr int TemplateGroups = 3;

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

} // namespace grading
