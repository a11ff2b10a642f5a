// The empty class sheet handed to the students, with the header names the
// sheet reader finds each reading by.

#include "grading/gradedclass.h"

#include "grading/graderow.h"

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

} // namespace grading
