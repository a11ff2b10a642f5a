#include "numbers/numeric.h"

#include "numbers/errors.h"

#include <QLocale>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace numbers {

namespace {

// Empty until first asked for, so that the system locale is read only once
// the application has set it up.
std::optional<QChar> separatorSetting;

// Exponent digits beyond this no longer change the outcome: every value
// with such an exponent either overflows or underflows, and the cap keeps
// the exponent arithmetic far from integer overflow.
constexpr std::int64_t exponentCap = 1'000'000'000;

// Decimal exponents that bound the extended range: a value of 10^4933 or
// more is above LDBL_MAX, one below 10^-4952 is under half the smallest
// denormal and therefore rounds to zero.
constexpr std::int64_t overflowExponent = 4933;
constexpr std::int64_t underflowExponent = -4952;

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

[[noreturn]] void refuse(const QString &text) {
    throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

} // namespace

QChar decimalSeparator() {
    if (!separatorSetting) {
        const QString point = QLocale::system().decimalPoint();
        separatorSetting = point.isEmpty() ? QChar(u'.') : point.front();
    }
    return *separatorSetting;
}

void setDecimalSeparator(QChar separator) {
    separatorSetting = separator;
}

// The process locale is whatever the environment gave Qt, so neither strtold
// nor the streams may see the text: the grammar is scanned here and the value
// is rounded from a clean digit string in C notation.
Extended StrToFloat(const QString &text) {
    const QChar separator = decimalSeparator();
    const qsizetype length = text.size();
    qsizetype i = 0;
    const auto at = [&](qsizetype k) { return k < length ? text[k] : QChar(); };

    while (at(i) == u' ')
        ++i;
    bool negative = false;
    if (at(i) == u'+' || at(i) == u'-') {
        negative = at(i) == u'-';
        ++i;
    }

    // The value is mantissa × 10^scale; leading zeros are left out of the
    // mantissa so that its length says how large the value is.
    std::string mantissa;
    std::int64_t scale = 0;
    bool hasNumber = false;
    const auto takeDigit = [&](QChar c) {
        if (!mantissa.empty() || c != u'0')
            mantissa.push_back(static_cast<char>(c.unicode()));
    };
    while (isDigit(at(i))) {
        takeDigit(at(i++));
        hasNumber = true;
    }
    if (at(i) == separator) {
        ++i;
        hasNumber = true;
        while (isDigit(at(i))) {
            takeDigit(at(i++));
            --scale;
        }
    }
    if (!hasNumber)
        refuse(text);

    if (at(i) == u'e' || at(i) == u'E') {
        ++i;
        bool negativeExponent = false;
        if (at(i) == u'+' || at(i) == u'-') {
            negativeExponent = at(i) == u'-';
            ++i;
        }
        std::int64_t exponent = 0;
        while (isDigit(at(i))) {
            if (exponent < exponentCap)
                exponent = exponent * 10 + (at(i).unicode() - u'0');
            ++i;
        }
        scale += negativeExponent ? -exponent : exponent;
    }

    while (at(i) == u' ')
        ++i;
    if (i != length)
        refuse(text);

    while (!mantissa.empty() && mantissa.back() == '0') {
        mantissa.pop_back();
        ++scale;
    }
    const Extended zero(negative ? -0.0 : 0.0);
    if (mantissa.empty())
        return zero;

    // The value lies in [10^(magnitude - 1), 10^magnitude).
    const std::int64_t magnitude = scale + static_cast<std::int64_t>(mantissa.size());
    if (magnitude > overflowExponent)
        refuse(text);
    if (magnitude < underflowExponent)
        return zero;

#if !DIHENG_EMULATED_EXTENDED
    // Up to 19 digits fit the 64-bit significand exactly, and so does 10 to
    // at most the 27th: one multiplication or division then rounds once,
    // correctly, to the same value as the full conversion below.
    if (mantissa.size() <= 19 && scale >= -27 && scale <= 27) {
        std::uint64_t digits = 0;
        for (const char c : mantissa)
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        Extended power = 1;
        for (std::int64_t k = 0; k < (scale < 0 ? -scale : scale); ++k)
            power *= 10;
        const Extended exact = static_cast<Extended>(digits);
        const Extended value = scale < 0 ? exact / power : exact * power;
        return negative ? -value : value;
    }
#endif

    // A clean digit string with an exponent that is guaranteed to be small.
    const Extended value = numbers::nearestExtended(mantissa + 'e' + std::to_string(scale));
    if (isInfinite(value))
        refuse(text);
    return negative ? -value : value;
}

QString FloatToStrF(Extended value, int precision, int digits) {
    if (isNaN(value))
        return QStringLiteral("NAN");
    if (isInfinite(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    constexpr int significantDigits = 18;
    const int clampedPrecision = std::clamp(precision, 2, significantDigits);
    const int decimals = std::min(digits, significantDigits);
    const QChar separator = decimalSeparator();

    const auto zeroText = [&] {
        QString zero(1, u'0');
        if (decimals > 0)
            zero += separator + QString(decimals, u'0');
        return zero;
    };
    if (value == 0)
        return zeroText();

    const DecimalDigits written = decimalDigits(value, significantDigits);
    const std::string &all = written.digits;
    const int exponent = written.exponent;

    // Position of the first significant digit relative to the decimal point.
    int firstDigit = exponent + 1;
    // Wide arithmetic: digits may be any int, however negative.
    const std::int64_t cutLimit = static_cast<std::int64_t>(firstDigit) + decimals;
    if (cutLimit < 0)
        return zeroText();
    const int keep = static_cast<int>(std::min<std::int64_t>(clampedPrecision, cutLimit));

    std::string kept = all.substr(0, static_cast<std::size_t>(keep));
    if (keep < static_cast<int>(all.size()) && all[static_cast<std::size_t>(keep)] >= '5') {
        int k = keep - 1;
        while (k >= 0 && kept[static_cast<std::size_t>(k)] == '9')
            kept[static_cast<std::size_t>(k--)] = '0';
        if (k < 0) {
            kept.insert(kept.begin(), '1');
            ++firstDigit;
        } else {
            ++kept[static_cast<std::size_t>(k)];
        }
    }
    while (!kept.empty() && kept.back() == '0')
        kept.pop_back();
    if (kept.empty())
        return zeroText();

    QString result;
    if (value < 0)
        result += u'-';

    if (firstDigit > clampedPrecision) {
        result += QChar(kept.front());
        if (kept.size() > 1)
            result += separator + QString::fromLatin1(kept.substr(1));
        result += u'E' + QString::number(firstDigit - 1);
        return result;
    }

    // Written in place, one character at a time: this runs for every result.
    const qsizetype keptSize = static_cast<qsizetype>(kept.size());
    const auto keptDigit = [&](qsizetype k) {
        return QChar(k < keptSize ? kept[static_cast<std::size_t>(k)] : '0');
    };
    result.reserve(2 + std::max(firstDigit, 1) + std::max(decimals, 0));
    if (firstDigit <= 0) {
        result += u'0';
    } else {
        for (qsizetype k = 0; k < firstDigit; ++k)
            result += keptDigit(k);
    }
    if (decimals > 0) {
        result += separator;
        // Zeros up to the first digit, then the digits after the point.
        const qsizetype zeros = std::max(-firstDigit, 0);
        const qsizetype start = std::max(firstDigit, 0);
        for (qsizetype k = 0; k < decimals; ++k)
            result += k < zeros ? QChar(u'0') : keptDigit(start + k - zeros);
    }
    return result;
}

} // namespace numbers
