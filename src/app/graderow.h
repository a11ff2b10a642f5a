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
    // The column's name in a class sheet's header ("碳酸钠初始质量"); for
    // experiment 5's groups the name without the group's number.
    QString name = {};
    // What a refusal names the field by: its label, with its group's
    // caption when another field of the panel has the same label.
    QString where = {};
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
    // The header names of the reading columns, experiment 5's with groups
    // groups of standardisation ("草酸初始质量1" ...).
    QStringList columnNames(int groups = 1) const;
};

// Experiment 1 to 6.
const GradeLayout &gradeLayout(int experiment);

// What the window shows for one row of readings: each report value as the
// result box shows it and each relative error as the hint gives it, or in
// error the message of the first refusal, with the field's label in
// brackets when it is about one reading (and the group's caption, or for
// experiment 5's groups its number, where two fields share the label).
struct GradedRow {
    QStringList values;
    QStringList relativeErrors;
    QString error;
    // A refused row: the window's message alone, and the index in the
    // readings of the reading it is about, or -1.
    QString reason = {};
    qsizetype refusedReading = -1;
};

// The readings are the texts of the row after the identifier, as many as
// the layout takes: for experiment 5, three for each group, then three.
GradedRow gradeRow(int experiment, const QStringList &readings, const entry::Standards &standards);

} // namespace app
