#pragma once

#include "grading/gradedtable.h"

#include <QList>

#include <optional>

// The graded rows in the order of each column, and what the filters ask of
// each row, worked out beside the grading (off the GUI thread), so that
// sorting and filtering a class of any size only picks rows.
namespace app::gradingwindow {

struct RowOrder {
    // For each column, the rows in ascending order: numbers by value before
    // texts, texts in their own order, equal values in the sheet's order.
    QList<QList<int>> ascending;
    // For each column, whether the row at that place of ascending starts a
    // run of equal values: a descending order keeps each run in the sheet's
    // order too.
    QList<QList<bool>> runStarts;
    // Whether each row was refused.
    QList<bool> refused;
    // The largest |relative error| of each row in hundredths of ‰ as shown,
    // or -1 when it has none.
    QList<qint64> errorHundredths;

    bool fits(const grading::GradedTable &table) const {
        return refused.size() == table.rows.size() && ascending.size() == table.columns.size();
    }
};

// What a filter keeps.
enum class RowFilter { All, RefusedOnly, BeyondLimit };

RowOrder rowOrder(const grading::GradedTable &table);

// The rows shown: every row the filter keeps (beyond limitHundredths for
// BeyondLimit), in the order of column (the sheet's order for a column
// that is not there, such as -1).
QList<int> shownRows(const RowOrder &order, int column, Qt::SortOrder sortOrder, RowFilter filter,
                     qint64 limitHundredths);

} // namespace app::gradingwindow
