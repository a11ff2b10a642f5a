#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace grading {

// What a column of a graded table holds, which says how it is written.
enum class ColumnKind {
    Copied,        // a text copied from the input, such as the student's id
    Reading,       // a reading's text as it was typed
    Result,        // a result as the result box shows it
    RelativeError, // a relative error in ‰ as the hint gives it
    Mark,          // the mark a rubric gives
    Message,       // why the row was refused, or empty
};

struct GradedColumn {
    QString heading;
    ColumnKind kind;
};

// One student: a text for each column, the input line the row came from
// (0 when there is none), and for a refused row the input column (0-based)
// of the reading that was refused, when the refusal is about one.
struct StudentRow {
    QStringList cells;
    int line = 0;
    bool refused = false;
    qsizetype faultyColumn = -1;
};

// A class's graded rows, whatever they were read from, ready to be written.
struct GradedTable {
    QList<GradedColumn> columns;
    QList<StudentRow> rows;

    // The indexes of the columns of one kind, in order.
    QList<qsizetype> columnsOf(ColumnKind kind) const;
    // The message of a row: its Message column's text, or empty.
    QString messageOf(const StudentRow &row) const;
};

class Rubric;

// The heading of the marks column.
QString markHeading();

// The table with a marks column after its last relative error (before the
// message): each computed row marked by its relative errors as shown, a
// refused row or one without a figure left empty.
GradedTable withMarks(const GradedTable &table, const Rubric &rubric);

} // namespace grading
