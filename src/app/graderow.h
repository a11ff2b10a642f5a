#pragma once

#include "entry/readings.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace app {

// One reading column of a grading row: the field it is typed into.
struct ReadingColumn {
    QString group; // the caption of the field's group box
    QString label; // the caption beside the field
    entry::ReadingKind kind;
};

// The shape of one experiment's rows, taken from its panel and its report.
struct GradeLayout {
    int experiment = 0;
    QString experimentName;
    // Experiment 5's standardisation group, repeated once or more before the
    // fixed columns; empty for the other experiments.
    QList<ReadingColumn> groupColumns;
    // The columns every row has, in the panel's field order.
    QList<ReadingColumn> columns;
    // The report's captions, in its order, and one caption for each relative
    // error the hint can give.
    QStringList resultCaptions;
    QStringList errorCaptions;

    // Why a row with this many reading columns cannot be graded, or empty.
    QString columnCountError(qsizetype readingColumns) const;
};

// Experiment 1 to 6.
const GradeLayout &gradeLayout(int experiment);

// What the window shows for one row of readings: each report value as the
// result box shows it and each relative error as the hint gives it, or in
// error the message of the first refusal, with the field's label in
// brackets when it is about one reading.
struct GradedRow {
    QStringList values;
    QStringList relativeErrors;
    QString error;
    // The reading (an index into the row's readings) the refusal is about,
    // or -1 when it is about none.
    qsizetype faultyReading = -1;
};

// The readings are the texts of the row after the identifier, as many as
// the layout takes.
GradedRow gradeRow(int experiment, const QStringList &readings, const entry::Standards &standards);

} // namespace app
