/*
 * Reproduces the text a spreadsheet shows for a numeric cell under a number format code.
 * parseNumberFormat reduces the code's first section to a NumberFormat: either General, or Fixed
 * with integer-digit and decimal counts, grouping and percent. builtInNumberFormat maps a few
 * built-in format ids to such codes. displayNumber parses the value text into a Decimal of at most
 * 15 significant digits. It then passes that Decimal to fixedText, which rounds half away from
 * zero, or to generalText, which writes plain digits or an exponent; no state is kept between
 * calls.
 */
#include "grading/numberformat.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace grading {

namespace {

// The digits a spreadsheet keeps.
constexpr int SignificantDigits = 15;
// General shows plain digits for values from 1E-9 to below 1E15 and an
// exponent outside them.
constexpr int GeneralLowestPoint = -8;
// A value is 0.digits × 10^point, so 1E-9 has point -8 and still shows plainly, while 1E15 has
// point 16 and gets an exponent.
constexpr int GeneralHighestPoint = 15;
constexpr int GroupSize = 3;
constexpr int PercentShift = 2;

// A value as 0.digits × 10^point, digits without trailing zeros; no
// digits for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;
};

std::optional<Decimal> decimalOf(QStringView text) {
    const QByteArray bytes = text.toLatin1();
    double value = 0;
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    // std::from_chars accepts a leading minus but not a plus, so a plus is skipped here.
    if (begin != end && *begin == '+')
        ++begin;
    const auto [rest, error] = std::from_chars(begin, end, value);
    // Trailing text such as "15 g", or an infinity or NaN, makes this no number; displayNumber
    // then shows the text unchanged.
    if (error != std::errc() || rest != end || !std::isfinite(value))
        return std::nullopt;
    Decimal decimal;
    decimal.negative = std::signbit(value);
    if (value == 0)
        return decimal;
    // d.dddddddddddddde±x
    char buffer[32];
    // Fourteen digits after the point give 15 significant digits.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, SignificantDigits - 1);
    const std::string scientific(buffer, written.ptr);
    const std::size_t exponentAt = scientific.find('e');
    // For example, 15.39 is written "1.53900000000000e+01", which gives digits "153900000000000"
    // and point 2, and then digits "1539" once the trailing zeros go.
    decimal.digits = scientific.substr(0, 1) + scientific.substr(2, exponentAt - 2);
    decimal.point = std::stoi(scientific.substr(exponentAt + 1)) + 1;
    while (!decimal.digits.empty() && decimal.digits.back() == '0')
        decimal.digits.pop_back();
    return decimal;
}

// The digits of round(value × 10^decimals), half away from zero.
std::string scaledDigits(const Decimal &decimal, int decimals) {
    const int keep = decimal.point + decimals;
    const int size = int(decimal.digits.size());
    // With no digits past the kept ones, zeros pad the result: 15 (digits "15", point 2) at 2
    // decimals gives "1500".
    if (keep >= size)
        return decimal.digits + std::string(std::size_t(keep - size), '0');
    // Here the value is below 10^(-decimals-1), less than half the last kept place, so it rounds
    // to zero.
    if (keep < 0)
        return "0";
    std::string digits = decimal.digits.substr(0, std::size_t(keep));
    // Example: 0.96 at 1 decimal has digits "96", point 0 and keep 1, so "9" is rounded up by the
    // "6" and carries to "10", which reads as 1.0. With keep 0, an empty string rounds up to "1".
    if (decimal.digits[std::size_t(keep)] >= '5') {
        int i = keep - 1;
        for (; i >= 0 && digits[std::size_t(i)] == '9'; --i)
            digits[std::size_t(i)] = '0';
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[std::size_t(i)];
    }
    // Keeping no digits and not rounding up leaves nothing, which reads as zero.
    return digits.empty() ? "0" : digits;
}

QString groupedDigits(const std::string &digits) {
    QString grouped;
    const int size = int(digits.size());
    for (int i = 0; i < size; ++i) {
        if (i > 0 && (size - i) % GroupSize == 0)
            grouped += u',';
        grouped += QChar(u'0' + (digits[std::size_t(i)] - '0'));
    }
    return grouped;
}

QString fixedText(Decimal decimal, const NumberFormat &format) {
    // Multiplying by 100 moves the point two places; zero has no digits to move.
    if (format.percent && !decimal.digits.empty())
        decimal.point += PercentShift;
    const int decimals = format.maximumDecimals;
    std::string digits = scaledDigits(decimal, decimals);
    // This guarantees at least one integer digit: 0.05 at 2 decimals gives "5", padded to "005",
    // which splits into "0" and "05".
    if (int(digits.size()) <= decimals)
        digits.insert(0, std::size_t(decimals + 1 - int(digits.size())), '0');
    std::string integer = digits.substr(0, digits.size() - std::size_t(decimals));
    std::string fraction = digits.substr(digits.size() - std::size_t(decimals));
    // Decimals beyond the format's '0' places come from '#' and drop their trailing zeros.
    while (int(fraction.size()) > format.minimumDecimals && fraction.back() == '0')
        fraction.pop_back();
    std::size_t leading = 0;
    while (leading + 1 < integer.size() && integer[leading] == '0')
        ++leading;
    integer.erase(0, leading);
    // A format such as "#.00" shows 0.5 as ".50".
    if (integer == "0" && format.minimumIntegerDigits == 0)
        integer.clear();
    while (int(integer.size()) < format.minimumIntegerDigits)
        integer.insert(integer.begin(), '0');
    // A negative value that rounds to all zeros, such as -0.004 under "0.00", shows without a
    // minus.
    const bool zero = (integer + fraction).find_first_not_of('0') == std::string::npos;

    QString text = decimal.negative && !zero ? QStringLiteral("-") : QString();
    text += format.grouping ? groupedDigits(integer) : QString::fromLatin1(integer);
    if (!fraction.empty())
        text += u'.' + QString::fromLatin1(fraction);
    if (format.percent)
        text += u'%';
    return text;
}

QString generalText(const Decimal &decimal) {
    if (decimal.digits.empty())
        return QStringLiteral("0");
    QString text = decimal.negative ? QStringLiteral("-") : QString();
    const QString digits = QString::fromLatin1(decimal.digits);
    const int size = int(digits.size());
    // Example: 1E15 (point 16) gives "1E+15", and 1.5E-10 (point -9) gives "1.5E-10"; the exponent
    // has at least two digits.
    if (decimal.point < GeneralLowestPoint || decimal.point > GeneralHighestPoint) {
        text += digits.front();
        if (size > 1)
            text += u'.' + digits.mid(1);
        const int exponent = decimal.point - 1;
        return text + (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) +
               QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
    }
    // 0.05 has digits "5" and point -1, giving "0.05".
    if (decimal.point <= 0)
        return text + QStringLiteral("0.") + QString(-decimal.point, u'0') + digits;
    // 1500 has digits "15" and point 4, giving "1500".
    if (decimal.point >= size)
        return text + digits + QString(decimal.point - size, u'0');
    return text + digits.left(decimal.point) + u'.' + digits.mid(decimal.point);
}

} // namespace

NumberFormat builtInNumberFormat(int id) {
    switch (id) {
    case 1:
        return parseNumberFormat(u"0");
    case 2:
        return parseNumberFormat(u"0.00");
    case 3:
        return parseNumberFormat(u"#,##0");
    case 4:
        return parseNumberFormat(u"#,##0.00");
    case 9:
        return parseNumberFormat(u"0%");
    case 10:
        return parseNumberFormat(u"0.00%");
    // Any other id gives the default NumberFormat, whose kind is not Fixed, so displayNumber shows
    // it as General.
    default:
        return {};
    }
}

NumberFormat parseNumberFormat(QStringView code) {
    NumberFormat format;
    // The first section is the one for positive numbers and, with no other
    // section, for all of them.
    QString digits;
    bool inQuotes = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"') {
            inQuotes = !inQuotes;
        } else if (inQuotes) {
            continue;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i; // the next character is a literal or a fill
        } else if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i);
            if (close < 0)
                break;
            i = close;
        } else if (c == u';') {
            break;
        } else if (QStringView(u"yYmMdDhHsSeE/?").contains(c)) {
            return {}; // dates, times, exponents and fractions: General
        } else if (c == u'0' || c == u'#' || c == u'.' || c == u',' || c == u'%') {
            digits += c;
        }
    }
    if (!digits.contains(u'0') && !digits.contains(u'#'))
        return format; // General, "@" and texts
    format.kind = NumberFormat::Fixed;
    format.percent = digits.contains(u'%');
    const qsizetype point = digits.indexOf(u'.');
    const QString integer = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    // A comma that ends the integer part does not count as grouping.
    format.grouping = integer.contains(u',') && !integer.endsWith(u',');
    format.minimumIntegerDigits = int(integer.count(u'0'));
    format.minimumDecimals = int(fraction.count(u'0'));
    // Example: "#,##0.0#" gives grouping, one integer digit, at least 1 decimal and at most 2.
    format.maximumDecimals = int(fraction.count(u'0') + fraction.count(u'#'));
    return format;
}

QString displayNumber(QStringView valueText, const NumberFormat &format) {
    const std::optional<Decimal> decimal = decimalOf(valueText);
    if (!decimal)
        return valueText.toString();
    return format.kind == NumberFormat::Fixed ? fixedText(*decimal, format) : generalText(*decimal);
}

} // namespace grading
