#pragma once

#include "entry/readings.h"
#include "experiments/definition.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace grading {

// One reading column of a grading row: the field it is typed into.
struct ReadingColumn {
    QString group; // the caption of the field's group box
    QString label; // the caption beside the field
    entry::ReadingKind kind;
};

// The shape of one experiment's rows, taken from its definition.
struct GradeLayout {
    int experiment = 0;
    QString experimentName;
    // A grouped standardisation's group, repeated once or more before the
    // fixed columns; empty for an experiment without groups.
    QList<ReadingColumn> groupColumns;
    // The columns every row has, in the panel's field order.
    QList<ReadingColumn> columns;
    // The report's captions, in its order, and the output's heading of each
    // relative error the hint can give.
    QStringList resultCaptions;
    QStringList errorCaptions;

    // Why a row with this many reading columns cannot be graded, or empty.
    QString columnCountError(qsizetype readingColumns) const;
};

GradeLayout gradeLayout(const experiments::ExperimentDefinition &experiment);

// What the window shows for one row of readings: each report value as the
// result box shows it and each relative error as the hint gives it, or in
// error the message of the first refusal, with the field's label in
// brackets when it is about one reading; faultColumn is then that reading's
// index among the row's readings (-1 for a refusal of the whole row).
struct GradedRow {
    QStringList values;
    QStringList relativeErrors;
    QString error;
    qsizetype faultColumn = -1;
};

// The readings are the texts of the row after the identifier, as many as
// the layout takes (columnCountError is empty for them).
GradedRow gradeRow(const experiments::ExperimentDefinition &experiment, const QStringList &readings,
                   const entry::Standards &standards);

} // namespace grading
