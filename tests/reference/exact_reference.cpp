#include "exact_reference.h"

#include <QRegularExpression>

#include <gmpxx.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace reference {

namespace {

// The x87 extended format: value = m × 2^e with a 64-bit integer m.
constexpr int mantissaBits = 64;
// Exponent of the smallest denormal, 2^-16445; normal values reach down to
// m = 2^63 at the same e.
constexpr long minExponent = -16445;
// Largest e with m < 2^64: LDBL_MAX is (2^64 - 1) × 2^16320.
constexpr long maxExponent = 16320;

// Decimal magnitudes far outside the extended range on either side: below
// 10^-5000 every value rounds to zero, from 10^5000 on every value
// overflows. Between them everything is decided exactly.
constexpr long farBelow = -5000;
constexpr long farAbove = 5000;

// GMP's unsigned long is 32 bits where long is (Windows): a 64-bit mantissa
// goes in and out through mpz_import and mpz_export.
mpz_class fromUint64(std::uint64_t value) {
    mpz_class result;
    mpz_import(result.get_mpz_t(), 1, -1, sizeof value, 0, 0, &value);
    return result;
}

std::uint64_t toUint64(const mpz_class &value) {
    std::uint64_t result = 0;
    mpz_export(&result, nullptr, -1, sizeof result, 0, 0, value.get_mpz_t());
    return result;
}

mpz_class powerOf(unsigned long base, unsigned long exponent) {
    mpz_class result;
    mpz_ui_pow_ui(result.get_mpz_t(), base, exponent);
    return result;
}

std::size_t bitLength(const mpz_class &value) {
    return value == 0 ? 0 : mpz_sizeinbase(value.get_mpz_t(), 2);
}

// num / den rounded to the extended grid, ties to even; empty on overflow.
std::optional<long double> roundToExtended(const mpz_class &num, const mpz_class &den) {
    // Scale so that the quotient has 64 integer bits (or fewer when the
    // exponent would fall below the denormal grid).
    long e = static_cast<long>(bitLength(num)) - static_cast<long>(bitLength(den)) - mantissaBits;
    mpz_class m;
    mpz_class rest;
    mpz_class divisor;
    const auto divideAt = [&](long exponent) {
        mpz_class a = num;
        divisor = den;
        if (exponent >= 0)
            divisor <<= static_cast<mp_bitcnt_t>(exponent);
        else
            a <<= static_cast<mp_bitcnt_t>(-exponent);
        mpz_fdiv_qr(m.get_mpz_t(), rest.get_mpz_t(), a.get_mpz_t(), divisor.get_mpz_t());
    };
    const mpz_class top = mpz_class(1) << mantissaBits;
    e = std::max(e, minExponent);
    divideAt(e);
    if (m >= top) {
        ++e;
        divideAt(e);
    }
    const int half = cmp(mpz_class(rest * 2), divisor);
    if (half > 0 || (half == 0 && mpz_odd_p(m.get_mpz_t())))
        ++m;
    if (m == top) {
        m >>= 1;
        ++e;
    }
    if (e > maxExponent)
        return std::nullopt;
    const std::uint64_t bits = toUint64(m);
    return std::ldexp(static_cast<long double>(bits), static_cast<int>(e));
}

// The exact value of a finite extended held in a long double: m × 2^e with
// m < 2^64. Read through frexp, so that it works wherever long double holds
// every extended value (the x87 format itself, or quadruple precision).
void decompose(long double value, mpz_class &m, long &e) {
    int exponent = 0;
    const long double fraction = std::frexp(value, &exponent);
    // Denormals keep the exponent of the smallest one.
    const int shift = std::min(mantissaBits, exponent - static_cast<int>(minExponent));
    const auto bits = static_cast<std::uint64_t>(std::ldexp(fraction, shift));
    m = fromUint64(bits);
    e = exponent - shift;
}

// The reading grammar, with the separator written as "#".
const QRegularExpression &grammar() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(\A *(?<sign>[+-]?)(?<whole>[0-9]*)(?<point>#(?<fraction>[0-9]*))?)"
                       R"((?:[eE](?<expsign>[+-]?)(?<exponent>[0-9]*))? *\z)"));
    return pattern;
}

QString zeroText(int decimals, QChar separator) {
    QString text(1, u'0');
    if (decimals > 0)
        text += separator + QString(decimals, u'0');
    return text;
}

QString decimalString(const mpz_class &value) {
    return QString::fromStdString(value.get_str());
}

// Nearest integer of a double, ties to even, in rational arithmetic.
long roundTiesToEven(const mpq_class &x) {
    mpz_class whole;
    mpz_fdiv_q(whole.get_mpz_t(), x.get_num_mpz_t(), x.get_den_mpz_t());
    const mpq_class fraction = x - mpq_class(whole);
    const int half = cmp(fraction, mpq_class(1, 2));
    if (half > 0 || (half == 0 && mpz_odd_p(whole.get_mpz_t())))
        ++whole;
    return mpz_get_si(whole.get_mpz_t());
}

} // namespace

std::optional<long double> readNumber(const QString &text, QChar separator) {
    // Only these characters can occur in a number; the rest of the test is
    // left to the pattern, which sees the separator as "#".
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        if (c == separator)
            plain += u'#';
        else if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'e' || c == u'E' ||
                 c == u' ')
            plain += c;
        else
            return std::nullopt;
    }
    const QRegularExpressionMatch match = grammar().match(plain);
    if (!match.hasMatch())
        return std::nullopt;
    const QString whole = match.captured(u"whole");
    const QString fraction = match.captured(u"fraction");
    if (whole.isEmpty() && !match.hasCaptured(u"point"))
        return std::nullopt;
    const bool negative = match.captured(u"sign") == u"-";

    QString digits = whole + fraction;
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (digits.isEmpty())
        return negative ? -0.0L : 0.0L;

    // value = digits × 10^scale, scale = exponent - count of fraction digits.
    mpz_class scale;
    const QString exponentDigits = match.captured(u"exponent");
    if (!exponentDigits.isEmpty())
        scale = mpz_class(exponentDigits.toStdString(), 10);
    if (match.captured(u"expsign") == u"-")
        scale = -scale;
    scale -= static_cast<long>(fraction.size());

    // 10^(magnitude - 1) <= value < 10^magnitude.
    const mpz_class magnitude = scale + static_cast<long>(digits.size());
    if (magnitude > farAbove)
        return std::nullopt;
    if (magnitude < farBelow)
        return negative ? -0.0L : 0.0L;

    const mpz_class mantissa(digits.toStdString(), 10);
    const long s = mpz_get_si(scale.get_mpz_t());
    std::optional<long double> value;
    if (s >= 0)
        value = roundToExtended(mantissa * powerOf(10, static_cast<unsigned long>(s)), 1);
    else
        value = roundToExtended(mantissa, powerOf(10, static_cast<unsigned long>(-s)));
    if (value && negative)
        *value = -*value;
    return value;
}

QString fixedText(long double value, int precision, int decimals, QChar separator) {
    const long p = std::clamp(precision, 2, 18);
    const long d = std::min(decimals, 18);
    if (value == 0)
        return zeroText(static_cast<int>(d), separator);

    // The exact value as an integer S times 10^u.
    mpz_class m;
    long e = 0;
    decompose(std::fabs(value), m, e);
    mpz_class s;
    long u = 0;
    if (e >= 0) {
        s = m << static_cast<mp_bitcnt_t>(e);
    } else {
        s = m * powerOf(5, static_cast<unsigned long>(-e));
        u = e;
    }

    // 18 significant digits, rounded to nearest with ties to even.
    const auto digitCount = [](const mpz_class &x) {
        return static_cast<long>(x.get_str().size());
    };
    const long exactDigits = digitCount(s);
    if (exactDigits > 18) {
        const long dropped = exactDigits - 18;
        const mpz_class unit = powerOf(10, static_cast<unsigned long>(dropped));
        mpz_class rest;
        mpz_fdiv_qr(s.get_mpz_t(), rest.get_mpz_t(), s.get_mpz_t(), unit.get_mpz_t());
        const int half = cmp(mpz_class(rest * 2), unit);
        if (half > 0 || (half == 0 && mpz_odd_p(s.get_mpz_t())))
            ++s;
        u += dropped;
    }

    // value18 = s × 10^u lies in [10^(E-1), 10^E).
    const long firstDigit = digitCount(s) + u;
    if (firstDigit + d < 0)
        return zeroText(static_cast<int>(d), separator);
    const long keep = std::min(p, firstDigit + d);

    // Keep `keep` significant digits: the last kept digit has weight 10^w.
    long w = firstDigit - keep;
    mpz_class q = s;
    if (w > u) {
        const mpz_class unit = powerOf(10, static_cast<unsigned long>(w - u));
        mpz_class rest;
        mpz_fdiv_qr(q.get_mpz_t(), rest.get_mpz_t(), s.get_mpz_t(), unit.get_mpz_t());
        if (rest * 2 >= unit)
            ++q;
    } else {
        w = u;
    }
    if (q == 0)
        return zeroText(static_cast<int>(d), separator);

    // The cut value is q × 10^w; split it at the decimal point.
    mpz_class integerPart;
    mpz_class fractionPart;
    if (w >= 0) {
        integerPart = q * powerOf(10, static_cast<unsigned long>(w));
    } else {
        const mpz_class unit = powerOf(10, static_cast<unsigned long>(-w));
        mpz_fdiv_qr(integerPart.get_mpz_t(), fractionPart.get_mpz_t(), q.get_mpz_t(),
                    unit.get_mpz_t());
    }
    const long integerDigits = integerPart == 0 ? 0 : digitCount(integerPart);

    QString text;
    if (value < 0)
        text += u'-';
    if (integerDigits > p) {
        QString significant = decimalString(q);
        while (significant.endsWith(u'0'))
            significant.chop(1);
        text += significant.front();
        if (significant.size() > 1)
            text += separator + significant.mid(1);
        return text + u'E' + QString::number(integerDigits - 1);
    }
    text += integerDigits == 0 ? QStringLiteral("0") : decimalString(integerPart);
    if (d > 0) {
        // w >= -d, so the fraction has at most d decimals.
        const mpz_class scaled =
            fractionPart * powerOf(10, static_cast<unsigned long>(d + std::min(w, 0L)));
        const QString fractionDigits = decimalString(scaled);
        text +=
            separator + QString(static_cast<int>(d) - fractionDigits.size(), u'0') + fractionDigits;
    }
    return text;
}

QString significantText(double value, int n, QChar separator) {
    // The logarithm correctly rounded to extended, then to double.
    mpfr_t x;
    mpfr_t logarithm;
    mpfr_init2(x, 64);
    mpfr_init2(logarithm, 64);
    mpfr_set_d(x, value, MPFR_RNDN);
    mpfr_log10(logarithm, x, MPFR_RNDN);
    const double b = mpfr_get_d(logarithm, MPFR_RNDN);
    mpfr_clear(x);
    mpfr_clear(logarithm);
    const mpq_class exactB(b);
    long precision = 0;
    long decimals = 0;
    if (exactB > 0) {
        precision = n;
        decimals = n - roundTiesToEven(exactB + mpq_class(1, 2));
    } else {
        precision = n - roundTiesToEven(exactB - mpq_class(1, 2));
        decimals = precision - 1;
    }
    // Far outside the int range the clamps of the formatting decide alike.
    const auto toInt = [](long x) { return static_cast<int>(std::clamp(x, -100000L, 100000L)); };
    return fixedText(value, toInt(precision), toInt(decimals), separator);
}

bool hasDecimals(const QString &text, int n) {
    for (qsizetype position = 1; position <= text.size(); ++position) {
        if (text[position - 1] == u'.')
            return text.size() - position == n;
    }
    return false;
}

QString describe(long double value) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%La (%.20Le)", value, value);
    return QString::fromLatin1(buffer);
}

} // namespace reference
