#include "entry/decimals.h"
#include "exact_reference.h"
#include "numbers/errors.h"
#include "numbers/extended.h"
#include "numbers/numeric.h"
#include "numbers/significant.h"

#include <QTest>

#include <gmpxx.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <utility>

// Each check draws its cases from its own generator, seeded from one seed:
// DIHENG_SEED (decimal or 0x hexadecimal) replaces the default, so that a
// failing run can be replayed, alone or with the whole suite.

namespace {

constexpr std::uint64_t defaultSeed = 0x5eed'd1e6;

// Per check: how many cases. Each fixed-point value runs through every
// precision and decimals pair.
constexpr int conversionCases = 50'000;
constexpr int fixedPointValues = 250;
constexpr int significantValues = 12'000;
constexpr int decimalsCases = 60'000;
// Each fixed-point value is formatted with every precision 2 to 18 and every
// decimals -1 to 18, and with one pair out of range.
constexpr int fixedPointPairs = 17 * 20 + 1;

// Disagreements reported in full; the rest are only counted.
constexpr int reportedDisagreements = 20;

std::uint64_t suiteSeed() {
    const QByteArray text = qgetenv("DIHENG_SEED");
    if (text.isEmpty())
        return defaultSeed;
    bool ok = false;
    const std::uint64_t seed = text.toULongLong(&ok, 0);
    if (!ok)
        qFatal("DIHENG_SEED is no number: %s", text.constData());
    return seed;
}

using Random = std::mt19937_64;

// A generator of its own for each check, so that one check replays alone.
Random generatorFor(std::uint64_t check) {
    const std::uint64_t seed = suiteSeed();
    std::seed_seq sequence{std::uint32_t(seed), std::uint32_t(seed >> 32), std::uint32_t(check)};
    return Random(sequence);
}

int uniform(Random &random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

bool chance(Random &random, double probability) {
    return std::bernoulli_distribution(probability)(random);
}

QString digits(Random &random, int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'0' + uniform(random, 0, 9));
    return text;
}

// A text as a failure shows it: quoted, with every character outside
// printable ASCII as \uXXXX, and long texts shortened in the middle (the
// seed brings back the whole text).
QString quoted(const QString &text) {
    const auto escaped = [](QStringView part) {
        QString shown;
        for (const QChar c : part) {
            if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
                shown += c;
            else
                shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
        return shown;
    };
    if (text.size() <= 60)
        return u'"' + escaped(text) + u'"';
    return QStringLiteral("\"%1...%2\" (%3 characters)")
        .arg(escaped(QStringView(text).first(40)), escaped(QStringView(text).last(12)))
        .arg(text.size());
}

// Collects what the program and the reference disagree on.
class Disagreements {
  public:
    void add(const QString &line) {
        if (m_count++ < reportedDisagreements)
            m_lines += line;
    }

    // Prints every reported case and how many of the compared cases
    // disagreed; true when none did.
    bool none(int compared) const {
        for (const QString &line : m_lines)
            qWarning().noquote() << line;
        qInfo("%d cases compared, %d disagree", compared, m_count);
        return m_count == 0;
    }

    QString summary() const {
        return QStringLiteral("%1 disagreement(s) with the exact reference; replay with "
                              "DIHENG_SEED=%2")
            .arg(m_count)
            .arg(suiteSeed());
    }

  private:
    int m_count = 0;
    QStringList m_lines;
};

QChar separatorFor(Random &random) {
    return chance(random, 0.25) ? QChar(u',') : QChar(u'.');
}

// m × 2^e as an extended, for the ranges the generators use.
long double scaled(std::uint64_t m, int e) {
    return std::ldexp(static_cast<long double>(m), e);
}

// A text of the reading grammar, usually short like a typed reading, with
// exponents that reach the edges of the extended range now and then.
QString readingText(Random &random, QChar separator) {
    QString text(uniform(random, 0, 3) == 0 ? uniform(random, 1, 3) : 0, u' ');
    if (chance(random, 0.3))
        text += chance(random, 0.5) ? u'-' : u'+';
    const int wholeLength = chance(random, 0.9) ? uniform(random, 0, 4) : uniform(random, 5, 40);
    if (chance(random, 0.1))
        text += QString(uniform(random, 1, 20), u'0');
    text += digits(random, wholeLength);
    if (wholeLength == 0 || chance(random, 0.6)) {
        text += separator;
        text +=
            digits(random, chance(random, 0.9) ? uniform(random, 0, 6) : uniform(random, 7, 40));
    }
    if (chance(random, 0.3)) {
        text += chance(random, 0.5) ? u'e' : u'E';
        const int sign = uniform(random, 0, 2);
        if (sign > 0)
            text += sign == 1 ? u'-' : u'+';
        switch (uniform(random, 0, 5)) {
        case 0:
            break;
        case 1:
        case 2:
            text += QString::number(uniform(random, 0, 40));
            break;
        case 3:
            text += QString::number(uniform(random, 4900, 4960));
            break;
        case 4:
            text += QString(uniform(random, 1, 5), u'0') + QString::number(uniform(random, 0, 400));
            break;
        default:
            text += digits(random, uniform(random, 1, 25));
            break;
        }
    }
    if (uniform(random, 0, 3) == 0)
        text += QString(uniform(random, 1, 3), u' ');
    return text;
}

// A reading text spoilt by one edit: most of these are no numbers.
QString nearMiss(Random &random, QChar separator) {
    QString text = readingText(random, separator);
    const QString intruders = QStringLiteral("., eE+-x0\t") + QChar(0x4e2d) + QChar(0xff11);
    const QChar intruder = intruders[uniform(random, 0, int(intruders.size()) - 1)];
    const int at = uniform(random, 0, int(text.size()));
    switch (uniform(random, 0, 3)) {
    case 0:
        text.insert(at, intruder);
        break;
    case 1:
        if (!text.isEmpty())
            text.remove(std::min<qsizetype>(at, text.size() - 1), 1);
        break;
    case 2:
        if (!text.isEmpty())
            text[std::min<qsizetype>(at, text.size() - 1)] = intruder;
        break;
    default:
        text += text;
        break;
    }
    return text;
}

// The exact decimal text of (2m + 1) × 2^(e - 1): the point halfway between
// the extended m × 2^e and its upper neighbour. Shortened or lengthened by a
// digit it lies just below or just above that point.
QString halfwayText(Random &random, QChar separator) {
    std::uint64_t m = random() | (std::uint64_t(1) << 63);
    int e = 0;
    // Texts at the ends of the range run to thousands of digits: a few only.
    switch (uniform(random, 0, 99)) {
    case 0:
        // Up to the point between the largest extended and 2^16384.
        e = uniform(random, 16200, 16320);
        if (chance(random, 0.3))
            m = ~std::uint64_t(0);
        break;
    case 1:
        e = -16445;
        m >>= uniform(random, 0, 63);
        break;
    case 2:
        e = uniform(random, -16445, -16300);
        break;
    default:
        e = uniform(random, -140, 100);
        break;
    }
    const mpz_class odd = mpz_class(static_cast<unsigned long>(m)) * 2 + 1;
    const long exponent = e - 1;
    std::string text;
    long scale = 0;
    if (exponent >= 0) {
        text = mpz_class(odd << static_cast<mp_bitcnt_t>(exponent)).get_str();
    } else {
        mpz_class power;
        mpz_ui_pow_ui(power.get_mpz_t(), 5, static_cast<unsigned long>(-exponent));
        text = mpz_class(odd * power).get_str();
        scale = exponent;
    }
    switch (uniform(random, 0, 2)) {
    case 0:
        break;
    case 1:
        text.pop_back();
        ++scale;
        break;
    default:
        text += '1';
        --scale;
        break;
    }
    // d.ddd…E(scale + count - 1), written as the grammar reads it.
    QString written = QChar(text.front());
    written += separator;
    written += QString::fromStdString(text.substr(1));
    written += u'E' + QString::number(scale + static_cast<long>(text.size()) - 1);
    return written;
}

long double randomExtended(Random &random) {
    switch (uniform(random, 0, 9)) {
    case 0: {
        // A short decimal such as a reading or a result, as a double.
        const std::string text = std::to_string(uniform(random, 1, 999999)) + 'e' +
                                 std::to_string(uniform(random, -12, 8));
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }
    case 1: {
        // Nines that carry into a new leading digit when cut.
        const std::string text = std::string(uniform(random, 1, 8), '9') +
                                 std::to_string(uniform(random, 0, 99)) + 'e' +
                                 std::to_string(uniform(random, -14, 6));
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }
    case 2:
        // Few binary digits after the point: ends in 5, an exact tie at the cut.
        return scaled(2 * random() % 2'000'000 + 1, -uniform(random, 1, 14));
    case 3: {
        // Exactly 19 significant digits ending in 5: a tie at the 18th digit.
        const int k = uniform(random, 0, 26);
        long double power = 1;
        for (int i = 0; i < k; ++i)
            power *= 5;
        const auto low = static_cast<std::uint64_t>(std::ceil(1e18L / power));
        const auto high = static_cast<std::uint64_t>(std::min(1e19L / power, 1.8e19L));
        std::uint64_t t = std::uniform_int_distribution<std::uint64_t>(low, high - 1)(random);
        t = k == 0 ? t - t % 10 + 5 : t | 1;
        return scaled(t, -k);
    }
    case 4:
        return std::pow(10.0L, uniform(random, -20, 20));
    case 5:
        // Anywhere in the extended range, denormals included.
        return scaled(random(), uniform(random, -16445 - 63, 16320));
    case 6:
        return scaled(random() >> 11, uniform(random, -1074 - 52, 1023 - 52));
    default:
        return scaled(random(), uniform(random, -120, 60));
    }
}

// The value of a decimal digit string with a random exponent that puts it
// between 1e-12 and 1e12, now and then moved to a neighbour.
double decimalResult(Random &random, const std::string &digits) {
    const std::string text =
        digits + 'e' + std::to_string(uniform(random, -12, 12) - int(digits.size()) + 1);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value < 1e-12 || value > 1e12)
        return 1.0;
    if (chance(random, 0.1))
        value = std::nextafter(value, chance(random, 0.5) ? 0.0 : 1e300);
    return value;
}

double randomResult(Random &random, int n) {
    switch (uniform(random, 0, 6)) {
    case 6:
        // Few binary digits after the point: often an exact tie at the cut.
        return std::ldexp(double(2 * uniform(random, 0, 99'999) + 1), -uniform(random, 1, 16));
    case 0:
        // A tie at the cut of n digits, as a decimal text.
        return decimalResult(random, std::to_string(uniform(random, 1, 9)) +
                                         qPrintable(digits(random, n - 1)) + '5');
    case 1:
        return decimalResult(random, std::string(n, '9') + std::to_string(uniform(random, 5, 9)));
    case 2:
        return decimalResult(random, "1");
    default: {
        // Log-uniform over the whole range.
        const double value =
            std::pow(10.0, std::uniform_real_distribution<double>(-12.0, 12.0)(random));
        return chance(random, 0.1) ? std::nextafter(value, chance(random, 0.5) ? 0.0 : 1e300)
                                   : value;
    }
    }
}

// The i-th value the significant-digits check formats.
double significantValue(Random &random, int i) {
    const int n = uniform(random, 3, 5);
    double value = randomResult(random, n);
    if (i < 25) {
        // Every power of ten in the range, as the nearest double.
        const std::string power = "1e" + std::to_string(i - 12);
        std::from_chars(power.data(), power.data() + power.size(), value);
    }
    return value;
}

QString describeOutcome(const std::optional<long double> &value) {
    return value ? reference::describe(*value) : QStringLiteral("a conversion error");
}

// What a formatting returned, or the error it raised instead.
template <typename Formatting> QString textOrError(Formatting formatting) {
    try {
        return formatting();
    } catch (const numbers::Error &error) {
        return QStringLiteral("raised \"%1\"").arg(error.message());
    }
}

bool sameOutcome(const std::optional<long double> &a, const std::optional<long double> &b) {
    if (!a || !b)
        return !a && !b;
    return *a == *b && std::signbit(*a) == std::signbit(*b);
}

} // namespace

class TestNumbersExact : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void cleanup();

    void conversionMatchesExactReference();
    void fixedPointMatchesExactReference();
    void significantDigitsMatchExactReference();
    void decimalsTestMatchesReference();
    void logarithmKeepsX87Digits();
};

void TestNumbersExact::cleanup() {
    numbers::setDecimalSeparator(u'.');
}

void TestNumbersExact::conversionMatchesExactReference() {
    Random random = generatorFor(1);
    Disagreements disagreements;
    for (int i = 0; i < conversionCases; ++i) {
        const QChar separator = separatorFor(random);
        QString text;
        switch (uniform(random, 0, 9)) {
        case 0:
        case 1:
            text = halfwayText(random, separator);
            break;
        case 2:
        case 3:
        case 4:
            text = nearMiss(random, separator);
            break;
        default:
            text = readingText(random, separator);
            break;
        }

        numbers::setDecimalSeparator(separator);
        std::optional<long double> actual;
        QString otherError;
        try {
            actual = numbers::toLongDouble(numbers::StrToFloat(text));
        } catch (const numbers::ConvertError &) {
        } catch (const numbers::Error &error) {
            otherError = QStringLiteral("raised \"%1\"").arg(error.message());
        }
        const std::optional<long double> expected = reference::readNumber(text, separator);
        if (!otherError.isEmpty() || !sameOutcome(actual, expected))
            disagreements.add(QStringLiteral("StrToFloat(%1), separator '%2': %3, expected %4")
                                  .arg(quoted(text))
                                  .arg(separator)
                                  .arg(otherError.isEmpty() ? describeOutcome(actual) : otherError)
                                  .arg(describeOutcome(expected)));
    }
    QVERIFY2(disagreements.none(conversionCases), qPrintable(disagreements.summary()));
}

void TestNumbersExact::fixedPointMatchesExactReference() {
    Random random = generatorFor(2);
    Disagreements disagreements;
    for (int i = 0; i < fixedPointValues; ++i) {
        // Where long double is wider than extended, a drawn value is first
        // rounded to extended: the reference reads the value it is given.
        numbers::Extended extended = numbers::fromLongDouble(randomExtended(random));
        if (chance(random, 0.5))
            extended = -extended;
        const long double value = numbers::toLongDouble(extended);
        const QChar separator = separatorFor(random);
        numbers::setDecimalSeparator(separator);
        for (int precision = 2; precision <= 18; ++precision) {
            for (int decimals = -1; decimals <= 18; ++decimals) {
                const QString actual = textOrError(
                    [&] { return numbers::FloatToStrF(extended, precision, decimals); });
                const QString expected =
                    reference::fixedText(value, precision, decimals, separator);
                if (actual != expected)
                    disagreements.add(QStringLiteral("FloatToStrF(%1, %2, %3), separator '%4': "
                                                     "%5, expected %6")
                                          .arg(reference::describe(value))
                                          .arg(precision)
                                          .arg(decimals)
                                          .arg(separator)
                                          .arg(actual, expected));
            }
        }
        // Out of range on either side: the limits apply.
        const int precision = uniform(random, -5, 30);
        const int decimals = uniform(random, -30, 30);
        const QString actual =
            textOrError([&] { return numbers::FloatToStrF(extended, precision, decimals); });
        const QString expected = reference::fixedText(value, precision, decimals, separator);
        if (actual != expected)
            disagreements.add(QStringLiteral("FloatToStrF(%1, %2, %3), separator '%4': "
                                             "%5, expected %6")
                                  .arg(reference::describe(value))
                                  .arg(precision)
                                  .arg(decimals)
                                  .arg(separator)
                                  .arg(actual, expected));
    }
    QVERIFY2(disagreements.none(fixedPointValues * fixedPointPairs),
             qPrintable(disagreements.summary()));
}

void TestNumbersExact::significantDigitsMatchExactReference() {
    Random random = generatorFor(3);
    Disagreements disagreements;
    for (int i = 0; i < significantValues; ++i) {
        const double value = significantValue(random, i);
        const QChar separator = separatorFor(random);
        numbers::setDecimalSeparator(separator);
        for (int digits = 3; digits <= 5; ++digits) {
            const QString actual =
                textOrError([&] { return numbers::FormatSignificant(value, digits); });
            const QString expected = reference::significantText(value, digits, separator);
            if (actual != expected)
                disagreements.add(
                    QStringLiteral("FormatSignificant(%1, %2), separator '%3': %4, expected %5")
                        .arg(reference::describe(value))
                        .arg(digits)
                        .arg(separator)
                        .arg(actual, expected));
        }
    }
    QVERIFY2(disagreements.none(significantValues * 3), qPrintable(disagreements.summary()));
}

void TestNumbersExact::decimalsTestMatchesReference() {
    Random random = generatorFor(4);
    Disagreements disagreements;
    const QString alphabet = QStringLiteral("0123456789..,e- ") + QChar(0x4e2d);
    for (int i = 0; i < decimalsCases; ++i) {
        QString text;
        const int length = uniform(random, 0, 10);
        for (int k = 0; k < length; ++k)
            text += alphabet[uniform(random, 0, int(alphabet.size()) - 1)];
        const int n = uniform(random, 0, 6);
        const bool actual = entry::HasDecimals(text, n);
        const bool expected = reference::hasDecimals(text, n);
        if (actual != expected)
            disagreements.add(QStringLiteral("HasDecimals(%1, %2): %3, expected %4")
                                  .arg(quoted(text))
                                  .arg(n)
                                  .arg(actual)
                                  .arg(expected));
    }
    QVERIFY2(disagreements.none(decimalsCases), qPrintable(disagreements.summary()));
}

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
namespace {

// What FormatSignificant makes of a stored logarithm b: the side of zero and
// the rounded b ± 0.5 that give its precision and decimals.
std::pair<bool, std::int64_t> digitsDecision(double b) {
    const numbers::Extended half(0.5);
    return b > 0 ? std::pair(true, numbers::roundHalfEven(numbers::Extended(b) + half))
                 : std::pair(false, numbers::roundHalfEven(numbers::Extended(b) - half));
}

} // namespace
#endif

// The decimal logarithm is MPFR's, correctly rounded to extended, on every
// computer. Where long double is the x87 format, the C library's log10l is
// what the program used before: on every value the significant-digits check
// draws, both must lead to the same precision and decimals.
void TestNumbersExact::logarithmKeepsX87Digits() {
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
    Random random = generatorFor(3);
    int differentLogarithms = 0;
    int differentDigits = 0;
    for (int i = 0; i < significantValues; ++i) {
        const double value = significantValue(random, i);
        separatorFor(random);
        const double platform = static_cast<double>(log10l(static_cast<long double>(value)));
        const double correct = numbers::storeDouble(numbers::log10x(value));
        if (platform != correct)
            ++differentLogarithms;
        if (digitsDecision(platform) != digitsDecision(correct)) {
            ++differentDigits;
            qWarning("log10 of %s: log10l gives %a, the correctly rounded one %a",
                     qPrintable(reference::describe(value)), platform, correct);
        }
    }
    qInfo("%d values: %d stored logarithms differ from log10l's, %d digit counts",
          significantValues, differentLogarithms, differentDigits);
    QCOMPARE(differentDigits, 0);
#else
    QSKIP("long double is not the x87 format here");
#endif
}

QTEST_APPLESS_MAIN(TestNumbersExact)
#include "tst_numbers_exact.moc"
