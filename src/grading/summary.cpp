#include "grading/summary.h"

#include "grading/rubric.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace grading {

namespace {

constexpr qint64 OnePerMille = 100;
constexpr qint64 TwoPerMille = 200;
constexpr qint64 FivePerMille = 500;
constexpr int PerMille = 1000;
constexpr int ErrorDecimals = 2;

// The decimals of a fixed-notation text: "0.05011" has 5.
int decimalsOf(const QString &text) {
    const qsizetype point = text.indexOf(u'.');
    return point < 0 ? 0 : int(text.size() - point - 1);
}

ColumnStatistics statisticsOf(const GradedTable &table, qsizetype column) {
    ColumnStatistics statistics;
    statistics.heading = table.columns.at(column).heading;
    // The values with their texts, so that the extremes print as shown.
    QList<std::pair<double, QString>> values;
    for (const StudentRow &row : table.rows) {
        if (row.refused)
            continue;
        const QString shown = row.cells.value(column);
        bool ok = false;
        const double value = shown.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            continue;
        values.append({value, shown});
        statistics.significantDigits =
            std::max(statistics.significantDigits, significantDigitsOf(shown));
    }
    statistics.count = int(values.size());
    if (values.isEmpty())
        return statistics;

    // Two passes: the mean, then the squares about it.
    double sum = 0;
    for (const auto &value : values)
        sum += value.first;
    const double count = double(values.size());
    statistics.mean = sum / count;
    double squares = 0;
    for (const auto &value : values) {
        const double deviation = value.first - statistics.mean;
        squares += deviation * deviation;
    }
    if (values.size() > 1)
        statistics.standardDeviation = std::sqrt(squares / (count - 1));

    std::stable_sort(values.begin(), values.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    const qsizetype middle = values.size() / 2;
    statistics.median = values.size() % 2 == 1
                            ? values.at(middle).first
                            : (values.at(middle - 1).first + values.at(middle).first) / 2;
    statistics.minimum = values.first().first;
    statistics.maximum = values.last().first;

    const int digits = std::max(statistics.significantDigits, 1);
    statistics.meanText = withSignificantDigits(statistics.mean, digits);
    statistics.medianText = values.size() % 2 == 1
                                ? values.at(middle).second
                                : withSignificantDigits(statistics.median, digits);
    statistics.minimumText = values.first().second;
    statistics.maximumText = values.last().second;
    if (values.size() > 1) {
        statistics.standardDeviationText =
            QString::number(statistics.standardDeviation, 'f', decimalsOf(statistics.meanText));
        if (statistics.mean != 0)
            statistics.relativeDeviationText = QString::number(
                statistics.standardDeviation / std::fabs(statistics.mean) * PerMille, 'f',
                ErrorDecimals);
    }
    return statistics;
}

QString joined(const QList<int> &numbers, const QString &separator) {
    QStringList texts;
    for (const int number : numbers)
        texts.append(QString::number(number));
    return texts.join(separator);
}

} // namespace

int significantDigitsOf(const QString &shown) {
    static const QRegularExpression number(
        QStringLiteral("\\A[+-]?([0-9]*)(?:\\.([0-9]*))?(?:[eE][+-]?[0-9]+)?\\z"));
    const QRegularExpressionMatch match = number.match(shown.trimmed());
    if (!match.hasMatch() || (match.capturedLength(1) == 0 && match.capturedLength(2) == 0))
        return 0;
    QString digits = match.captured(1) + match.captured(2);
    const qsizetype first = digits.indexOf(QRegularExpression(QStringLiteral("[1-9]")));
    // Zero shows as many digits as it has after its point, at least one.
    if (first < 0)
        return std::max(int(match.capturedLength(2)), 1);
    return int(digits.size() - first);
}

QString withSignificantDigits(double value, int digits) {
    if (value == 0 || !std::isfinite(value))
        return QString::number(value, 'f', std::max(digits - 1, 0));
    const int exponent = int(std::floor(std::log10(std::fabs(value))));
    int decimals = std::max(digits - 1 - exponent, 0);
    QString text = QString::number(value, 'f', decimals);
    // Rounded up into the next decade (0.09996 to 3 digits is 0.100): one
    // decimal fewer keeps the digits.
    if (decimals > 0 && std::fabs(text.toDouble()) >= std::pow(10.0, exponent + 1))
        text = QString::number(value, 'f', --decimals);
    return text;
}

Summary summarise(const GradedTable &table, const Rubric *rubric) {
    Summary summary;
    summary.students = int(table.rows.size());
    for (const StudentRow &row : table.rows) {
        if (row.refused) {
            ++summary.refused;
            summary.refusedLines.append(row.line);
        }
    }
    summary.graded = summary.students - summary.refused;
    for (const qsizetype column : table.columnsOf(ColumnKind::Result))
        summary.results.append(statisticsOf(table, column));

    const QList<qsizetype> errors = table.columnsOf(ColumnKind::RelativeError);
    if (!errors.isEmpty()) {
        ErrorBands bands;
        bool any = false;
        for (const StudentRow &row : table.rows) {
            if (row.refused)
                continue;
            QStringList shown;
            for (const qsizetype column : errors)
                shown.append(row.cells.value(column));
            const std::optional<qint64> largest = largestShownHundredths(shown);
            if (!largest)
                continue;
            any = true;
            bands.within1 += *largest <= OnePerMille;
            bands.within2 += *largest <= TwoPerMille;
            bands.within5 += *largest <= FivePerMille;
            bands.beyond5 += *largest > FivePerMille;
        }
        if (any)
            summary.errorBands = bands;
    }

    const QList<qsizetype> markColumns = table.columnsOf(ColumnKind::Mark);
    if (!markColumns.isEmpty()) {
        summary.hasMarks = true;
        if (rubric) {
            for (const int mark : rubric->marks())
                summary.marks.append({mark, 0});
        }
        for (const StudentRow &row : table.rows) {
            const QString text = row.cells.value(markColumns.first());
            bool ok = false;
            const int mark = text.toInt(&ok);
            if (!ok) {
                ++summary.unmarked;
                continue;
            }
            const auto found = std::find_if(summary.marks.begin(), summary.marks.end(),
                                            [mark](const MarkCount &m) { return m.mark == mark; });
            if (found != summary.marks.end())
                ++found->students;
            else
                summary.marks.append({mark, 1});
        }
    }
    return summary;
}

QString summaryText(const Summary &summary) {
    QString text;
    text += QStringLiteral("学生：%1\n").arg(summary.students);
    text += QStringLiteral("已计算：%1\n").arg(summary.graded);
    text += QStringLiteral("被拒绝：%1").arg(summary.refused);
    if (!summary.refusedLines.isEmpty())
        text +=
            QStringLiteral("（第 %1 行）").arg(joined(summary.refusedLines, QStringLiteral("、")));
    text += u'\n';
    for (const ColumnStatistics &column : summary.results) {
        text += column.heading + QStringLiteral("：");
        if (column.count == 0) {
            text += QStringLiteral("无数值\n");
            continue;
        }
        text += QStringLiteral("人数 %1，平均值 %2").arg(column.count).arg(column.meanText);
        if (!column.standardDeviationText.isEmpty())
            text += QStringLiteral("，标准偏差 %1").arg(column.standardDeviationText);
        if (!column.relativeDeviationText.isEmpty())
            text += QStringLiteral("，相对标准偏差 %1‰").arg(column.relativeDeviationText);
        text += QStringLiteral("，中位数 %1，最小值 %2，最大值 %3\n")
                    .arg(column.medianText, column.minimumText, column.maximumText);
    }
    if (summary.errorBands) {
        const ErrorBands &bands = *summary.errorBands;
        text +=
            QStringLiteral("相对误差在 ±1‰ 以内：%1，±2‰ 以内：%2，±5‰ 以内：%3，超过 ±5‰：%4\n")
                .arg(bands.within1)
                .arg(bands.within2)
                .arg(bands.within5)
                .arg(bands.beyond5);
    }
    if (summary.hasMarks) {
        QStringList counts;
        for (const MarkCount &mark : summary.marks)
            counts.append(QStringLiteral("%1 分 %2 人").arg(mark.mark).arg(mark.students));
        counts.append(QStringLiteral("无成绩 %1 人").arg(summary.unmarked));
        text += QStringLiteral("成绩：") + counts.join(QStringLiteral("，")) + u'\n';
    }
    return text;
}

} // namespace grading
