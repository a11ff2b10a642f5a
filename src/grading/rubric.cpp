/*
 * Parses a rubric text into bands with strictly increasing bounds and their marks, followed by a
 * closing else mark, and marks a student by the largest relative error shown. Bounds and figures
 * are compared as whole hundredths of ‰. shownHundredths scales a shown figure by 100 and rounds
 * it, largestShownHundredths takes the largest of them, and markFor gives the mark of the first
 * band whose bound that largest figure does not exceed. parse checks each band in order and stops
 * at the first fault with a message that ends in expectedForm.
 */
#include "grading/rubric.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace grading {

namespace {

// Beyond this many hundredths a figure is beyond every band: 10^13 ‰ cannot
// be a bound anyone types, and it keeps the rounding below exact.
constexpr double LargestHundredths = 1e15;
constexpr int HighestMark = 100;

// A bound in hundredths of ‰: a number above zero with at most two decimals,
// the figures the output shows.
std::optional<qint64> boundOf(const QString &text) {
    // At most nine integer digits keep the result below 10^11 hundredths, far inside qint64; a
    // sign, an exponent or inner spaces do not match.
    static const QRegularExpression bound(QStringLiteral("\\A([0-9]{1,9})(?:\\.([0-9]{1,2}))?\\z"));
    const QRegularExpressionMatch match = bound.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // A single decimal is padded on the right: "2.5" gives "50", so the bound is 2 * 100 + 50 =
    // 250.
    const QString decimals = match.captured(2).leftJustified(2, u'0');
    const qint64 hundredths = match.captured(1).toLongLong() * 100 + decimals.toLongLong();
    // "0" and "0.00" are refused, since a bound must be above zero.
    if (hundredths == 0)
        return std::nullopt;
    return hundredths;
}

std::optional<int> markOf(const QString &text) {
    // Up to three digits, then a range check: "007" reads as 7, and "101" is refused.
    static const QRegularExpression mark(QStringLiteral("\\A[0-9]{1,3}\\z"));
    if (!mark.match(text).hasMatch())
        return std::nullopt;
    const int value = text.toInt();
    if (value > HighestMark)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<qint64> shownHundredths(const QString &shown) {
    bool ok = false;
    const double value = shown.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // The sign is dropped, so "-1.01" becomes 101, the same as "1.01".
    const double hundredths = std::fabs(value) * 100;
    // Anything beyond 1e15 is clamped there, above every bound boundOf admits, so it always falls
    // to the else mark.
    if (hundredths > LargestHundredths)
        return qint64(LargestHundredths);
    // The figure has two decimals: scaled by 100 it lies within a rounding
    // error of a whole number.
    return std::llround(hundredths);
}

std::optional<qint64> largestShownHundredths(const QStringList &shown) {
    if (shown.isEmpty())
        return std::nullopt;
    qint64 largest = 0;
    for (const QString &figure : shown) {
        const std::optional<qint64> magnitude = shownHundredths(figure);
        // One unreadable figure makes the whole answer none; it is not skipped.
        if (!magnitude)
            return std::nullopt;
        largest = std::max(largest, *magnitude);
    }
    return largest;
}

QString Rubric::expectedForm() {
    return QStringLiteral(
        "expected BOUND:MARK,...,else:MARK with bounds in ‰ (above 0, at most two decimals, "
        "increasing) and marks 0 to 100, e.g. 1:100,2:90,3:80,5:60,else:40");
}

std::variant<Rubric, QString> Rubric::parse(const QString &text) {
    const auto refuse = [](const QString &fault) {
        return QStringLiteral("invalid rubric: %1; %2").arg(fault, expectedForm());
    };
    Rubric rubric;
    bool haveOther = false;
    // An empty text or a trailing comma yields an empty item, which is refused as no BOUND:MARK.
    const QStringList bands = text.split(u',');
    for (const QString &band : bands) {
        const QString item = band.trimmed();
        // Checked before the item is looked at, so any item after else is refused, even an empty
        // one.
        if (haveOther)
            return refuse(QStringLiteral("'else' must come last"));
        // Only the first colon splits: "1:2:3" leaves the mark text "2:3", which markOf refuses.
        const qsizetype colon = item.indexOf(u':');
        if (item.isEmpty() || colon < 0)
            return refuse(QStringLiteral("'%1' is no BOUND:MARK").arg(item));
        const QString boundText = item.left(colon).trimmed();
        const QString markText = item.mid(colon + 1).trimmed();
        // The mark is checked before the bound, so an item with both wrong reports the mark.
        const std::optional<int> mark = markOf(markText);
        if (!mark)
            return refuse(
                QStringLiteral("mark '%1' is no whole number from 0 to 100").arg(markText));
        if (boundText == QStringLiteral("else")) {
            haveOther = true;
            rubric.m_otherMark = *mark;
            continue;
        }
        const std::optional<qint64> bound = boundOf(boundText);
        if (!bound)
            return refuse(
                QStringLiteral("bound '%1' is no number above 0 with at most two decimals")
                    .arg(boundText));
        // Equal bounds are refused as well, which keeps the first band markFor matches the
        // narrowest one.
        if (!rubric.m_bands.isEmpty() && *bound <= rubric.m_bands.last().boundHundredths)
            return refuse(
                QStringLiteral("bound '%1' is not above the one before it").arg(boundText));
        rubric.m_bands.append({*bound, *mark});
    }
    if (!haveOther)
        return refuse(QStringLiteral("'else:MARK' is missing"));
    // "else:40" alone gives no bands and is refused.
    if (rubric.m_bands.isEmpty())
        return refuse(QStringLiteral("no band before 'else'"));
    return rubric;
}

std::optional<int> Rubric::markFor(const QStringList &shownErrors) const {
    const std::optional<qint64> largest = largestShownHundredths(shownErrors);
    if (!largest)
        return std::nullopt;
    for (const Band &band : m_bands) {
        // Bounds are inclusive. With 1:100,2:90,else:40 and figures "-1.5" and "0.3", the largest
        // is 150: it is above 100 and at most 200, so the mark is 90.
        if (*largest <= band.boundHundredths)
            return band.mark;
    }
    return m_otherMark;
}

QList<int> Rubric::marks() const {
    // Duplicates are kept at their first appearance: 1:100,2:100,else:40 gives 100, 40.
    QList<int> marks;
    for (const Band &band : m_bands) {
        if (!marks.contains(band.mark))
            marks.append(band.mark);
    }
    if (!marks.contains(m_otherMark))
        marks.append(m_otherMark);
    return marks;
}

} // namespace grading
