#pragma once

#include "grading/gradedtable.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace grading {

class Rubric;

// One result column over the computed rows, from the values as shown.
struct ColumnStatistics {
    QString heading;
    int count = 0;
    // The significant digits the column shows its values with.
    int significantDigits = 0;
    double mean = 0;
    // The sample standard deviation (n − 1); zero for a single value.
    double standardDeviation = 0;
    double median = 0;
    double minimum = 0;
    double maximum = 0;
    // Each figure as it is printed: the mean and the median with the
    // column's significant digits, the standard deviation with the mean's
    // decimals, the relative standard deviation in ‰ with two decimals, the
    // minimum and the maximum as the rows show them. Empty without a value
    // (the spread also without two).
    QString meanText;
    QString standardDeviationText;
    QString relativeDeviationText;
    QString medianText;
    QString minimumText;
    QString maximumText;
};

// How many computed students have a relative error (the larger, where a
// row has two) within 1, 2 and 5 ‰ as the output shows it, and beyond.
struct ErrorBands {
    int within1 = 0;
    int within2 = 0;
    int within5 = 0;
    int beyond5 = 0;
};

struct MarkCount {
    int mark;
    int students;
};

struct Summary {
    int students = 0;
    int graded = 0;
    int refused = 0;
    // The input lines of the refused rows.
    QList<int> refusedLines;
    QList<ColumnStatistics> results;
    // With relative errors only.
    std::optional<ErrorBands> errorBands;
    // With marks only: every mark the rubric gives, with its count, and the
    // students without one.
    QList<MarkCount> marks;
    int unmarked = 0;
    bool hasMarks = false;
};

// The summary gathered a row at a time, as rows are graded and written,
// keeping only what its figures need: the counts, the refused rows' lines,
// and for each result column the running sum and its distinct values as
// shown, each with how many rows show it. Results are printed with fixed
// significant digits, so the distinct values are bounded by their spread,
// not by the number of rows.
class SummaryTally {
  public:
    // The columns of the rows to come; marks counted by the rubric's marks
    // when there is one and the columns have a marks column.
    explicit SummaryTally(const QList<GradedColumn> &columns, const Rubric *rubric = nullptr);
    ~SummaryTally();
    SummaryTally(const SummaryTally &) = delete;
    SummaryTally &operator=(const SummaryTally &) = delete;

    void add(const StudentRow &row);
    // The summary of the rows added so far.
    Summary summary() const;

  private:
    struct ValueColumn;
    Summary m_counts;
    QList<qsizetype> m_errorColumns;
    qsizetype m_markColumn = -1;
    std::vector<ValueColumn> m_results;
    bool m_anyError = false;
};

// The summary of a graded table; marks counted by the rubric's marks when
// there is one and the table has its column.
Summary summarise(const GradedTable &table, const Rubric *rubric = nullptr);

// The summary as lines of text, each ended by a line feed.
QString summaryText(const Summary &summary);

// A value with n significant digits, in fixed notation ("0.05011").
QString withSignificantDigits(double value, int digits);

// The significant digits of a number as shown: "0.050110" has 5, "69.80"
// has 4, "1.23E+003" has 3; 0 for a text that is no plain number.
int significantDigitsOf(const QString &shown);

} // namespace grading
