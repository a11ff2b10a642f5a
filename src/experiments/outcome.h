#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

namespace experiments {

// One entry of the result report: empty lines, the caption line, the value
// line with the value to its significant digits.
struct ReportEntry {
    QString caption;
    double value;
    int digits;
    int emptyLines = 1;
};

// A relative error the hint gives: its caption, the result and the standard
// it is measured against.
struct ErrorFigure {
    QString caption;
    double result;
    double standard;
};

// What a computation reports.
struct Results {
    QList<ReportEntry> entries;
    // Empty when no standard applies: the hint then reads
    // "无标准值可以计算相对误差".
    QList<ErrorFigure> errors;
};

// The first check that failed: its message, the field to focus (1..6 for
// EntryEdit1..6), and the fields to empty with their flags (the zero-sample
// refusals), in order.
struct Refusal {
    QString message;
    int focus;
    QList<int> emptied;
};

// What a report can hold, known before anything is computed: the captions
// of its entries in order, and those of the relative errors its hint can give.
struct ReportShape {
    QStringList entryCaptions;
    QStringList errorCaptions;
};

template <typename T> using Outcome = std::variant<T, Refusal>;

// ((result ÷ standard) − 1) × 1000 in extended precision, to 3 digits and 2
// decimals: the number the hint shows.
QString relativeErrorFigure(double result, double standard);
// The hint text of results, the errors one to a line.
QString errorText(const Results &results);

} // namespace experiments
