#include "grading/summary.h"

#include "grading/rubric.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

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

// A value's decimals when QString::number(value, 'f', decimals) gives its
// text back exactly (a plain fixed-notation figure of at most 15 significant
// digits, which a double holds); IrregularText for any other text, which is
// then kept whole.
constexpr quint8 IrregularText = 255;
constexpr int MostExactDigits = 15;

quint8 regularDecimals(const QString &shown) {
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const qsizetype size = shown.size();
    qsizetype at = 0;
    const bool negative = size > 0 && shown.at(0) == u'-';
    at += negative;
    const qsizetype integerStart = at;
    while (at < size && isDigit(shown.at(at)))
        ++at;
    const qsizetype integerDigits = at - integerStart;
    if (integerDigits == 0 || (integerDigits > 1 && shown.at(integerStart) == u'0'))
        return IrregularText;
    qsizetype decimals = 0;
    if (at < size && shown.at(at) == u'.') {
        const qsizetype decimalsStart = ++at;
        while (at < size && isDigit(shown.at(at)))
            ++at;
        decimals = at - decimalsStart;
        if (decimals == 0)
            return IrregularText;
    }
    if (at != size || decimals >= IrregularText)
        return IrregularText;
    int significant = 0;
    for (qsizetype i = integerStart; i < size; ++i) {
        const QChar c = shown.at(i);
        if (isDigit(c) && (significant > 0 || c != u'0'))
            ++significant;
    }
    // Negative zero prints as "-0.00" or "0.00" depending on the library.
    if (significant > MostExactDigits || (negative && significant == 0))
        return IrregularText;
    return quint8(decimals);
}

} // namespace

namespace {

// The number a result cell shows, when it shows a finite one. A plain
// decimal ("-26.60", "0.050110") is read with std::from_chars, which rounds
// as QString::toDouble does but without its locale machinery, a third of
// the time of a large class; anything else goes through QString::toDouble.
std::optional<double> shownNumber(const QString &shown) {
    constexpr qsizetype PlainLength = 40;
    const qsizetype size = shown.size();
    if (size > 0 && size <= PlainLength) {
        std::array<char, PlainLength> plain{};
        bool isPlain = true;
        for (qsizetype i = 0; i < size && isPlain; ++i) {
            const char16_t c = shown[i].unicode();
            isPlain = (c >= u'0' && c <= u'9') || c == u'.' || (c == u'-' && i == 0);
            plain[std::size_t(i)] = char(c);
        }
        if (isPlain) {
            double value = 0;
            const char *end = plain.data() + size;
            const auto [stop, error] = std::from_chars(plain.data(), end, value);
            if (error == std::errc() && stop == end)
                return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
        }
    }
    bool ok = false;
    const double value = shown.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

// One result column's values over the computed rows, kept as the distinct
// values the rows show with how often each occurs. A result is printed with
// a fixed number of significant digits, so a column holds at most some
// thousand distinct values a decade however many rows the sheet has: the
// memory follows the spread of the results, not the length of the sheet.
// The sum is taken as the rows come, in their order; the median and the
// spread from the distinct values.
struct SummaryTally::ValueColumn {
    // One way a value is shown: its decimals, or IrregularText and the text.
    struct Form {
        double value = 0;
        quint8 decimals = 0;
        QString text;

        bool operator==(const Form &other) const {
            return decimals == other.decimals && text == other.text &&
                   std::signbit(value) == std::signbit(other.value);
        }
    };
    // The rows that show one value. Nearly always they all show it one way;
    // when they do not ("2.5", "2.50"), the forms are kept with, for each
    // row in order, the form it shows, so that the median is the text of
    // the row a stable sort puts in the middle.
    struct Occurrences {
        qint64 count = 0;
        Form first;
        std::vector<Form> otherForms;
        std::vector<quint32> formOfRow;

        void add(Form form) {
            if (count == 0)
                first = std::move(form);
            else if (!formOfRow.empty() || !(form == first))
                addOtherForm(std::move(form));
            ++count;
        }
        void addOtherForm(Form form) {
            if (formOfRow.empty())
                formOfRow.assign(std::size_t(count), 0);
            quint32 index = 0;
            if (!(form == first)) {
                const auto found = std::find(otherForms.begin(), otherForms.end(), form);
                index = quint32(found - otherForms.begin()) + 1;
                if (found == otherForms.end())
                    otherForms.push_back(std::move(form));
            }
            formOfRow.push_back(index);
        }
        // The form of the k-th of these rows, in the order of the rows.
        const Form &formAt(qint64 k) const {
            if (formOfRow.empty())
                return first;
            const quint32 index = formOfRow[std::size_t(k)];
            return index == 0 ? first : otherForms[index - 1];
        }
    };

    qsizetype column = 0;
    QString heading;
    int significantDigits = 0;
    qint64 count = 0;
    double sum = 0;
    // By the value's bits, zero of either sign under +0.
    std::unordered_map<quint64, Occurrences> distinct;
    // The first smallest and the last largest value, as sorting them stably
    // finds them, with their texts.
    double minimum = 0;
    double maximum = 0;
    QString minimumText;
    QString maximumText;

    void add(const QString &shown) {
        const std::optional<double> number = shownNumber(shown);
        if (!number)
            return;
        const double value = *number;
        significantDigits = std::max(significantDigits, significantDigitsOf(shown));
        if (count == 0 || value < minimum) {
            minimum = value;
            minimumText = shown;
        }
        if (count == 0 || value >= maximum) {
            maximum = value;
            maximumText = shown;
        }
        Form form{value, regularDecimals(shown), QString()};
        if (form.decimals == IrregularText)
            form.text = shown;
        distinct[std::bit_cast<quint64>(value == 0 ? 0.0 : value)].add(std::move(form));
        sum += value;
        ++count;
    }

    static QString textOf(const Form &form) {
        if (form.decimals == IrregularText)
            return form.text;
        return QString::number(form.value, 'f', form.decimals);
    }

    ColumnStatistics statistics() const {
        ColumnStatistics statistics;
        statistics.heading = heading;
        statistics.significantDigits = significantDigits;
        statistics.count = int(count);
        if (count == 0)
            return statistics;

        // Two passes: the mean, then the squares about it.
        const double rows = double(count);
        statistics.mean = sum / rows;
        std::vector<const Occurrences *> ordered;
        ordered.reserve(distinct.size());
        double squares = 0;
        for (const auto &[bits, occurrences] : distinct) {
            const double deviation = occurrences.first.value - statistics.mean;
            squares += double(occurrences.count) * (deviation * deviation);
            ordered.push_back(&occurrences);
        }
        if (count > 1)
            statistics.standardDeviation = std::sqrt(squares / (rows - 1));

        // The rows in the order of their values, equal values in the order
        // of the rows: the k-th of them.
        std::sort(ordered.begin(), ordered.end(), [](const Occurrences *a, const Occurrences *b) {
            return a->first.value < b->first.value;
        });
        const auto kth = [&ordered](qint64 k) -> const Form & {
            for (const Occurrences *occurrences : ordered) {
                if (k < occurrences->count)
                    return occurrences->formAt(k);
                k -= occurrences->count;
            }
            return ordered.back()->formAt(ordered.back()->count - 1);
        };
        const qint64 middle = count / 2;
        const Form &upper = kth(middle);
        const int digits = std::max(statistics.significantDigits, 1);
        if (count % 2 == 1) {
            statistics.median = upper.value;
            statistics.medianText = textOf(upper);
        } else {
            statistics.median = (kth(middle - 1).value + upper.value) / 2;
            statistics.medianText = withSignificantDigits(statistics.median, digits);
        }
        statistics.minimum = minimum;
        statistics.maximum = maximum;

        statistics.meanText = withSignificantDigits(statistics.mean, digits);
        statistics.minimumText = minimumText;
        statistics.maximumText = maximumText;
        if (count > 1) {
            statistics.standardDeviationText =
                QString::number(statistics.standardDeviation, 'f', decimalsOf(statistics.meanText));
            if (statistics.mean != 0)
                statistics.relativeDeviationText = QString::number(
                    statistics.standardDeviation / std::fabs(statistics.mean) * PerMille, 'f',
                    ErrorDecimals);
        }
        return statistics;
    }
};

namespace {

QString joined(const QList<int> &numbers, const QString &separator) {
    QStringList texts;
    for (const int number : numbers)
        texts.append(QString::number(number));
    return texts.join(separator);
}

} // namespace

int significantDigitsOf(const QString &shown) {
    // A plain figure: [+-]digits[.digits][(e|E)[+-]digits], blanks around it
    // left out. Scanned by hand: it runs for every value of every row.
    const QString text = shown.trimmed();
    const auto isDigit = [&text](qsizetype at) {
        return at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9';
    };
    const auto isOneOf = [&text](qsizetype at, char16_t a, char16_t b) {
        return at < text.size() && (text.at(at) == a || text.at(at) == b);
    };
    qsizetype at = isOneOf(0, u'+', u'-') ? 1 : 0;
    const qsizetype integerStart = at;
    while (isDigit(at))
        ++at;
    const qsizetype integerEnd = at;
    qsizetype fractionStart = at;
    if (at < text.size() && text.at(at) == u'.') {
        fractionStart = ++at;
        while (isDigit(at))
            ++at;
    }
    const qsizetype fractionEnd = std::max(at, fractionStart);
    if (isOneOf(at, u'e', u'E')) {
        at += isOneOf(at + 1, u'+', u'-') ? 2 : 1;
        const qsizetype exponentStart = at;
        while (isDigit(at))
            ++at;
        if (at == exponentStart)
            return 0;
    }
    const qsizetype integerDigits = integerEnd - integerStart;
    const qsizetype fractionDigits = fractionEnd - fractionStart;
    if (at != text.size() || (integerDigits == 0 && fractionDigits == 0))
        return 0;
    // The digits from the first that is not zero, across the point.
    qsizetype leadingZeros = 0;
    bool found = false;
    for (const auto &[from, to] :
         {std::pair{integerStart, integerEnd}, std::pair{fractionStart, fractionEnd}}) {
        for (qsizetype i = from; i < to && !found; ++i) {
            found = text.at(i) != u'0';
            leadingZeros += !found;
        }
    }
    const qsizetype significant = integerDigits + fractionDigits - leadingZeros;
    // Zero shows as many digits as it has after its point, at least one.
    if (significant == 0)
        return std::max(int(fractionDigits), 1);
    return int(significant);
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

SummaryTally::SummaryTally(const QList<GradedColumn> &columns, const Rubric *rubric) {
    for (qsizetype i = 0; i < columns.size(); ++i) {
        switch (columns.at(i).kind) {
        case ColumnKind::Result: {
            ValueColumn values;
            values.column = i;
            values.heading = columns.at(i).heading;
            m_results.push_back(std::move(values));
            break;
        }
        case ColumnKind::RelativeError:
            m_errorColumns.append(i);
            break;
        case ColumnKind::Mark:
            if (m_markColumn < 0)
                m_markColumn = i;
            break;
        case ColumnKind::Copied:
        case ColumnKind::Reading:
        case ColumnKind::Message:
            break;
        }
    }
    if (!m_errorColumns.isEmpty())
        m_counts.errorBands = ErrorBands{};
    if (m_markColumn >= 0) {
        m_counts.hasMarks = true;
        if (rubric) {
            for (const int mark : rubric->marks())
                m_counts.marks.append({mark, 0});
        }
    }
}

SummaryTally::~SummaryTally() = default;

void SummaryTally::add(const StudentRow &row) {
    ++m_counts.students;
    if (row.refused) {
        ++m_counts.refused;
        m_counts.refusedLines.append(row.line);
    } else {
        for (ValueColumn &values : m_results)
            values.add(row.cells.value(values.column));
        if (!m_errorColumns.isEmpty()) {
            QStringList shown;
            for (const qsizetype column : m_errorColumns)
                shown.append(row.cells.value(column));
            if (const std::optional<qint64> largest = largestShownHundredths(shown)) {
                m_anyError = true;
                ErrorBands &bands = *m_counts.errorBands;
                bands.within1 += *largest <= OnePerMille;
                bands.within2 += *largest <= TwoPerMille;
                bands.within5 += *largest <= FivePerMille;
                bands.beyond5 += *largest > FivePerMille;
            }
        }
    }
    if (m_markColumn >= 0) {
        bool ok = false;
        const int mark = row.cells.value(m_markColumn).toInt(&ok);
        if (!ok) {
            ++m_counts.unmarked;
            return;
        }
        const auto found = std::find_if(m_counts.marks.begin(), m_counts.marks.end(),
                                        [mark](const MarkCount &m) { return m.mark == mark; });
        if (found != m_counts.marks.end())
            ++found->students;
        else
            m_counts.marks.append({mark, 1});
    }
}

Summary SummaryTally::summary() const {
    Summary summary = m_counts;
    summary.graded = summary.students - summary.refused;
    if (!m_anyError)
        summary.errorBands.reset();
    for (const ValueColumn &values : m_results)
        summary.results.append(values.statistics());
    return summary;
}

Summary summarise(const GradedTable &table, const Rubric *rubric) {
    SummaryTally tally(table.columns, rubric);
    for (const StudentRow &row : table.rows)
        tally.add(row);
    return tally.summary();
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
