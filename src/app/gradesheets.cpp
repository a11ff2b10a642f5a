// The grading command's tables: the graded class as the files handed to the
// instructor hold it, and the empty class sheet handed to the students.

#include "app/gradesheets.h"

namespace app {

namespace {

// The heading of the messages' column.
const QString ErrorHeading = QStringLiteral("错误");
// Experiment 5's template has room for this many standardisation groups.
constexpr int TemplateGroups = 3;

// Every kind other than Mass is treated as a volume column.
grading::TemplateKind templateKind(entry::ReadingKind kind) {
    return kind == entry::ReadingKind::Mass ? grading::TemplateKind::Mass
                                            : grading::TemplateKind::Volume;
}

} // namespace

// The heading is the group caption, a space and the field label; a positive group appends its
// number, so group 2 adds "（第2组）".
QString readingHeading(const ReadingColumn &column, int group) {
    QString heading = column.group + u' ' + column.label;
    if (group > 0)
        heading += QStringLiteral("（第%1组）").arg(group);
    return heading;
}

// Columns come in a fixed order: the identifier, then the standardisation group columns repeated
// once per group, then the columns every row has. For experiment 5 with three group fields this
// gives 1 + 9 group headings, numbered 1 to 3, before the fixed ones.
grading::ClassTemplate classTemplate(int experiment) {
    const GradeLayout &layout = gradeLayout(experiment);
    grading::ClassTemplate sheet;
    sheet.sheetName = QStringLiteral("实验%1").arg(experiment);
    sheet.columns.append({QStringLiteral("学号"), grading::TemplateKind::Identifier});
    // The emptiness test stops the loop at once for experiments without groups, so they get no
    // numbered headings.
    for (int group = 1; !layout.groupColumns.isEmpty() && group <= TemplateGroups; ++group) {
        for (const ReadingColumn &column : layout.groupColumns)
            sheet.columns.append({readingHeading(column, group), templateKind(column.kind)});
    }
    for (const ReadingColumn &column : layout.columns)
        sheet.columns.append({readingHeading(column), templateKind(column.kind)});
    return sheet;
}

grading::GradedTable gradedTable(int experiment, const QList<toolkit::CsvRecord> &records,
                                 const entry::Standards &standards) {
    using grading::ColumnKind;
    const GradeLayout &layout = gradeLayout(experiment);
    grading::GradedTable table;
    // The header record is records.first(), so records must hold at least the header, with at
    // least one cell.
    table.columns.append({records.first().cells.first(), ColumnKind::Copied});
    for (const QString &caption : layout.resultCaptions)
        table.columns.append({caption, ColumnKind::Result});
    for (const QString &caption : layout.errorCaptions)
        table.columns.append({caption, ColumnKind::RelativeError});
    table.columns.append({ErrorHeading, ColumnKind::Message});

    // Starting at 1 skips the header. Each record's first cell is copied as the identifier and the
    // rest are graded as readings. A refused row still fills every result and error column,
    // because gradeRow gives blanks sized to the captions, so the cells line up with the headings
    // built above.
    for (qsizetype i = 1; i < records.size(); ++i) {
        const QStringList &cells = records.at(i).cells;
        const GradedRow graded = gradeRow(experiment, cells.mid(1), standards);
        grading::GradedRow row;
        row.line = records.at(i).line;
        row.refused = !graded.error.isEmpty();
        row.cells = QStringList{cells.first()} + graded.values + graded.relativeErrors +
                    QStringList{graded.error};
        table.rows.append(std::move(row));
    }
    return table;
}

} // namespace app
