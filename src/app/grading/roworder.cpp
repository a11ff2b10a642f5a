/*
 * Works out, once per graded table, each column's ascending row order with the boundaries of its
 * runs of equal values, and each row's refusal flag and largest shown relative error. shownRows
 * then only walks these lists to pick the visible rows for a sort column, a direction and a
 * filter. shownRows indexes refused and errorHundredths by row without checking them against any
 * table, so rowOrder has to be run again whenever the table changes; RowOrder::fits is the check
 * for that.
 */
#include "app/grading/roworder.h"

#include "grading/rubric.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace app::gradingwindow {

namespace {

// Only these kinds are compared as numbers; every other column sorts by its text even when its
// cells look numeric.
bool numericKind(grading::ColumnKind kind) {
    return kind == grading::ColumnKind::Result || kind == grading::ColumnKind::RelativeError ||
           kind == grading::ColumnKind::Mark || kind == grading::ColumnKind::Reading;
}

// What a cell is sorted by: its number, when it is one in a column of
// numbers, else its text.
struct SortKey {
    bool number = false;
    double value = 0;
    const QString *text = nullptr;
};

// A strict weak order: two numbers compare by value, a number always comes before a text, and two
// texts compare with QString's operator<. A cell in a numeric column that does not parse, such as
// "n/a" next to "3.5", therefore sorts after every number.
bool lessKey(const SortKey &a, const SortKey &b) {
    if (a.number && b.number)
        return a.value < b.value;
    // Numbers before texts, texts in their own order.
    if (a.number != b.number)
        return a.number;
    return *a.text < *b.text;
}

// One column's rows in ascending order, and where each run of equal values
// starts.
void orderColumn(const grading::GradedTable &table, qsizetype column, QList<int> &rows,
                 QList<bool> &runStarts) {
    const bool numeric = numericKind(table.columns.at(column).kind);
    // Rows shorter than the column point at this empty text; it outlives every use of keys, so the
    // pointers stay valid.
    const QString empty;
    std::vector<SortKey> keys(size_t(table.rows.size()));
    for (qsizetype row = 0; row < table.rows.size(); ++row) {
        const QStringList &cells = table.rows.at(row).cells;
        SortKey &key = keys[size_t(row)];
        key.text = column < cells.size() ? &cells.at(column) : &empty;
        if (numeric) {
            bool ok = false;
            const double value = key.text->toDouble(&ok);
            // A parsed inf or nan falls back to its text, so the comparison stays a strict weak
            // order for stable_sort.
            if (ok && std::isfinite(value)) {
                key.number = true;
                key.value = value;
            }
        }
    }
    rows.resize(table.rows.size());
    std::iota(rows.begin(), rows.end(), 0);
    // stable_sort keeps rows with equal keys in the sheet's order; both the ascending list and the
    // descending walk over runs rely on this.
    std::stable_sort(rows.begin(), rows.end(),
                     [&keys](int a, int b) { return lessKey(keys[size_t(a)], keys[size_t(b)]); });
    // A place starts a run when its key is strictly greater than the one before it; for example,
    // values 1,2,2,3 give true,true,false,true.
    runStarts.resize(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        runStarts[i] = i == 0 || lessKey(keys[size_t(rows.at(i - 1))], keys[size_t(rows.at(i))]);
}

} // namespace

RowOrder rowOrder(const grading::GradedTable &table) {
    RowOrder order;
    order.ascending.resize(table.columns.size());
    order.runStarts.resize(table.columns.size());
    for (qsizetype column = 0; column < table.columns.size(); ++column)
        orderColumn(table, column, order.ascending[column], order.runStarts[column]);
    const QList<qsizetype> errorColumns = table.columnsOf(grading::ColumnKind::RelativeError);
    order.refused.reserve(table.rows.size());
    order.errorHundredths.reserve(table.rows.size());
    QStringList shown;
    for (const grading::StudentRow &row : table.rows) {
        order.refused.append(row.refused);
        std::optional<qint64> hundredths;
        // Refused rows, and tables without a relative-error column, get no value and are stored as
        // -1, so BeyondLimit never keeps them.
        if (!row.refused && !errorColumns.isEmpty()) {
            shown.clear();
            for (const qsizetype column : errorColumns)
                shown.append(row.cells.value(column));
            hundredths = grading::largestShownHundredths(shown);
        }
        order.errorHundredths.append(hundredths.value_or(-1));
    }
    return order;
}

QList<int> shownRows(const RowOrder &order, int column, Qt::SortOrder sortOrder, RowFilter filter,
                     qint64 limitHundredths) {
    const qsizetype count = order.refused.size();
    const auto keeps = [&](int row) {
        switch (filter) {
        case RowFilter::RefusedOnly:
            return order.refused.at(row);
        case RowFilter::BeyondLimit:
            // A row without an error (-1) is left out even for a negative limit; the comparison is
            // strict, so an error equal to the limit is not kept.
            return order.errorHundredths.at(row) >= 0 &&
                   order.errorHundredths.at(row) > limitHundredths;
        case RowFilter::All:
            break;
        }
        return true;
    };
    QList<int> rows;
    rows.reserve(count);
    // An out-of-range column, such as -1 for no sort, keeps the sheet's order.
    if (column < 0 || column >= order.ascending.size()) {
        for (int row = 0; row < count; ++row)
            if (keeps(row))
                rows.append(row);
        return rows;
    }
    const QList<int> &ascending = order.ascending.at(column);
    if (sortOrder == Qt::AscendingOrder) {
        for (const int row : ascending)
            if (keeps(row))
                rows.append(row);
        return rows;
    }
    // The runs from the last to the first, each in the sheet's order.
    const QList<bool> &runStarts = order.runStarts.at(column);
    // Walks backwards: from end-1 it steps back to the nearest run start, emits that run forwards
    // and continues before it. For rows 0..3 holding 1,2,2,3 this gives 3, then rows 1 and 2 in
    // that order, then 1.
    qsizetype end = ascending.size();
    while (end > 0) {
        qsizetype start = end - 1;
        while (!runStarts.at(start))
            --start;
        for (qsizetype i = start; i < end; ++i)
            if (keeps(ascending.at(i)))
                rows.append(ascending.at(i));
        end = start;
    }
    return rows;
}

} // namespace app::gradingwindow
