/*
 * Finds a graded table's columns by their kind, and makes a copy of a table with a mark column.
 */
#include "grading/gradedtable.h"

#include "grading/rubric.h"

namespace grading {

QList<qsizetype> GradedTable::columnsOf(ColumnKind kind) const {
    QList<qsizetype> indexes;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns.at(i).kind == kind)
            indexes.append(i);
    }
    return indexes;
}

QString GradedTable::messageOf(const StudentRow &row) const {
    const QList<qsizetype> messages = columnsOf(ColumnKind::Message);
    // A row too short to reach the message column gives an empty message.
    if (messages.isEmpty() || messages.first() >= row.cells.size())
        return {};
    return row.cells.at(messages.first());
}

QString markHeading() {
    return QStringLiteral("成绩");
}

GradedTable withMarks(const GradedTable &table, const Rubric &rubric) {
    const QList<qsizetype> errors = table.columnsOf(ColumnKind::RelativeError);
    // After the last relative error, else before the message, else last.
    qsizetype at = table.columns.size();
    if (!errors.isEmpty()) {
        // With relative errors in columns 5 and 6, the mark goes into column 7 and the message
        // moves one column to the right.
        at = errors.last() + 1;
    } else if (const QList<qsizetype> messages = table.columnsOf(ColumnKind::Message);
               !messages.isEmpty()) {
        at = messages.first();
    }

    GradedTable marked = table;
    marked.columns.insert(at, {markHeading(), ColumnKind::Mark});
    for (StudentRow &row : marked.rows) {
        QString mark;
        if (!row.refused) {
            QStringList shown;
            for (const qsizetype column : errors)
                shown.append(row.cells.value(column));
            // The rubric sees the relative errors as they are shown; a row it gives no mark keeps
            // an empty cell.
            if (const std::optional<int> value = rubric.markFor(shown))
                mark = QString::number(*value);
        }
        // A row shorter than the insertion point gets its mark appended at its end.
        row.cells.insert(std::min(at, row.cells.size()), mark);
    }
    return marked;
}

} // namespace grading
