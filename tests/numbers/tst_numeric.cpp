/*
 * Qt Test cases for the numbers library. They cover reading text into Extended under a settable
 * decimal separator, fixed-point and significant-digit formatting, storing Extended into double,
 * and division, base-10 logarithm and half-to-even rounding with their floating-point errors. Each
 * *_data slot builds rows that the matching slot fetches, applies and compares exactly. The
 * decimal separator is global library state: initTestCase records the starting one and cleanup
 * restores it, so a row that sets a comma cannot leak into later tests. Rejected text must raise
 * ConvertError, and arithmetic faults must raise FloatError with one of three fixed messages.
 */
#include "numbers/errors.h"
#include "numbers/extended.h"
#include "numbers/numeric.h"
#include "numbers/significant.h"

#include <QLocale>
#include <QTest>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

using numbers::Extended;
using namespace numbers::literals;

namespace {

// Expected FloatError messages, compared character for character, so any change in wording in the
// library fails these rows.
const QString overflow = QStringLiteral("Floating point overflow");
const QString divisionByZero = QStringLiteral("Floating point division by zero");
const QString invalidOperation = QStringLiteral("Invalid floating point operation");

// The message of the floating-point error that action raises, empty if none.
template <typename Action> QString floatErrorOf(Action action) {
    // Only FloatError is caught; any other exception, ConvertError included, leaves the test
    // function and Qt Test reports it as a failure.
    try {
        action();
    } catch (const numbers::FloatError &error) {
        return error.message();
    }
    // An empty string stands for no error, which the positive logarithm row expects as QString().
    return {};
}

// Exact comparison: QCOMPARE would compare floating-point values fuzzily.
bool same(Extended actual, Extended expected) {
    // Uses Extended's own operator== with no tolerance, so a result one unit off in the last place
    // fails.
    return actual == expected;
}

// Built from double limits and converted, so the NaN and infinity rows need no Extended-specific
// constants.
Extended notANumber() {
    return std::numeric_limits<double>::quiet_NaN();
}
Extended infinity() {
    return std::numeric_limits<double>::infinity();
}

} // namespace

// Qt Test runs the private slots in declaration order and feeds each slot the rows of its _data
// twin.
class TestNumeric : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void startsWithSystemSeparator();

    void convertsReadingGrammar_data();
    void convertsReadingGrammar();
    void refusesTextOutsideGrammar_data();
    void refusesTextOutsideGrammar();
    void overflowIsConversionErrorNotFloatError();

    void formatsFixedPoint_data();
    void formatsFixedPoint();
    void formatsRelativeError_data();
    void formatsRelativeError();
    void formatsSignificantDigits_data();
    void formatsSignificantDigits();
    void significantDigitsRefuseNonPositive_data();
    void significantDigitsRefuseNonPositive();

    void storesDouble_data();
    void storesDouble();
    void refusesUnstorableValues_data();
    void refusesUnstorableValues();
    void dividesWithoutError_data();
    void dividesWithoutError();
    void divisionRaisesFloatErrors_data();
    void divisionRaisesFloatErrors();
    void logarithmRaisesFloatErrors_data();
    void logarithmRaisesFloatErrors();
    void roundsHalfToEven_data();
    void roundsHalfToEven();
    void roundingRefusesValuesWithoutInteger_data();
    void roundingRefusesValuesWithoutInteger();

  private:
    // The separator the library had before any test changed it.
    QChar m_systemSeparator;
};

void TestNumeric::initTestCase() {
    // initTestCase runs once before the first test, so this reads the separator before any
    // setDecimalSeparator call.
    m_systemSeparator = numbers::decimalSeparator();
}

void TestNumeric::cleanup() {
    // Runs after each test function, so every test starts from the system separator whatever the
    // previous one set.
    numbers::setDecimalSeparator(m_systemSeparator);
}

void TestNumeric::startsWithSystemSeparator() {
    // QLocale::decimalPoint returns a string, so only its first character is compared with the
    // library's QChar.
    QCOMPARE(m_systemSeparator, QLocale::system().decimalPoint().front());
}

// Accepted forms: spaces around the number, an optional sign, digits on either side of the
// separator, and an exponent letter whose sign and digits may be missing. For example,
// "0.000123e7" is 0.000123 × 10^7 = 1230.
void TestNumeric::convertsReadingGrammar_data() {
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Extended>("expected");

    const QChar point(u'.');
    const QChar comma(u',');
    QTest::newRow("lone point") << point << "." << 0.0_ext;
    QTest::newRow("digit and point") << point << "1." << 1.0_ext;
    QTest::newRow("exponent letter without digits") << point << "1e" << 1.0_ext;
    QTest::newRow("blank before and after") << point << " 2.5 " << 2.5_ext;
    QTest::newRow("many blanks") << point << "   42   " << 42.0_ext;
    QTest::newRow("plus sign") << point << "+3" << 3.0_ext;
    QTest::newRow("minus and fraction only") << point << "-.5" << -0.5_ext;
    QTest::newRow("negative exponent") << point << "1.5e-3" << 1.5e-3_ext;
    QTest::newRow("capital E and plus") << point << "2E+2" << 200.0_ext;
    QTest::newRow("exponent sign without digits") << point << "7e-" << 7.0_ext;
    QTest::newRow("fraction rounded in extended") << point << "0.1" << 0.1_ext;
    QTest::newRow("leading zeros") << point << "0000000000000000000000000000012.5" << 12.5_ext;
    QTest::newRow("thirty-digit mantissa")
        << point << "123456789012345678901234567890" << 123456789012345678901234567890.0_ext;
    // The fraction is exactly 2^-64, half the extended spacing 2^-63 just above 1, so the tie goes
    // to the even mantissa, which is 1. In the next row a trailing nonzero digit lifts it just
    // past halfway, so it rounds up to 1 + 2^-63.
    QTest::newRow("exact halfway ties to even")
        << point << "1.0000000000000000000542101086242752217003726400434970855712890625" << 1.0_ext;
    QTest::newRow("halfway broken by a far digit")
        << point << "1.00000000000000000005421010862427522170037264004349708557128906250000001"
        << 1.0_ext + 0x1p-63_ext;
    QTest::newRow("exponent with many leading zeros")
        << point << "1e000000000000000000000005" << 1e5_ext;
    // A zero mantissa yields zero whatever the exponent, so an enormous exponent must neither
    // overflow nor be refused.
    QTest::newRow("huge exponent on zero") << point << "0e99999999999999999999" << 0.0_ext;
    QTest::newRow("fraction digits shift exponent") << point << "0.000123e7" << 1230.0_ext;
    // Underflow gives zero, not an error; only results above the range are refused.
    QTest::newRow("tiny value underflows") << point << "1e-99999" << 0.0_ext;
    QTest::newRow("huge negative exponent") << point << "1e-99999999999999999999" << 0.0_ext;
    // The smallest denormal 2^-16445 is about 3.645e-4951; 3.7e-4951 lies closer to it than to 0
    // or to twice it.
    QTest::newRow("smallest denormal") << point << "3.7e-4951" << 0x1p-16445_ext;
    QTest::newRow("denormal keeps its digits")
        << point << "-621e-4937" << -0x3.c863f2aa69535p-16393_ext;
    // 10^400 rounded to 64 bits, spelt in hexadecimal because not every
    // analyser reads decimal literals beyond the double range.
    QTest::newRow("beyond double within extended")
        << point << "1e400" << 0xDA763FC8CB9FF9E6p+1265_ext;
    // The largest extended, (2^64 - 1) × 2^16320; a slightly larger reading such as 1.19e4932 is
    // refused below.
    QTest::newRow("largest extended")
        << point << "1.18973149535723176502e4932" << 0xffffffffffffffffp16320_ext;
    // With a comma as separator the point is no longer part of the grammar, as the refusal rows
    // check.
    QTest::newRow("comma fraction") << comma << "1,5" << 1.5_ext;
    QTest::newRow("lone comma") << comma << "," << 0.0_ext;
    QTest::newRow("comma with exponent") << comma << "-1,5e1" << -15.0_ext;
}

void TestNumeric::convertsReadingGrammar() {
    QFETCH(QChar, separator);
    QFETCH(QString, text);
    QFETCH(Extended, expected);

    numbers::setDecimalSeparator(separator);
    const Extended value = numbers::StrToFloat(text);
    // On failure, the converted value is printed with 18 digits so that it can be compared with
    // the expected one.
    QVERIFY2(same(value, expected), qPrintable(numbers::FloatToStrF(value, 18, 18)));
}

// Every row must raise ConvertError with the same message, whether the fault is syntax or
// magnitude.
void TestNumeric::refusesTextOutsideGrammar_data() {
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");

    const QChar point(u'.');
    const QChar comma(u',');
    QTest::newRow("empty") << point << "";
    QTest::newRow("only blanks") << point << "   ";
    QTest::newRow("lone minus") << point << "-";
    QTest::newRow("lone plus") << point << "+";
    QTest::newRow("exponent alone") << point << "e5";
    QTest::newRow("sign and exponent") << point << "-e5";
    QTest::newRow("two separators") << point << "1.2.3";
    QTest::newRow("comma where point is separator") << point << "1,5";
    QTest::newRow("point where comma is separator") << comma << "1.5";
    QTest::newRow("blank inside digits") << point << "1 5";
    QTest::newRow("blank after sign") << point << "- 1";
    // Only the space counts as a blank; a tab makes the text invalid.
    QTest::newRow("tab is no blank") << point << "\t1";
    QTest::newRow("two signs") << point << "--1";
    QTest::newRow("two exponent signs") << point << "1e+-5";
    QTest::newRow("fraction in exponent") << point << "1e5.5";
    QTest::newRow("second exponent") << point << "1e2e3";
    QTest::newRow("letters") << point << "abc";
    QTest::newRow("trailing letter") << point << "2.5g";
    QTest::newRow("hexadecimal") << point << "0x10";
    QTest::newRow("infinity word") << point << "inf";
    // Only ASCII digits are digits; a full-width digit is refused.
    QTest::newRow("full-width digit") << point << QStringLiteral("１");
    QTest::newRow("just above extended range") << point << "1.19e4932";
    QTest::newRow("far above extended range") << point << "-1e5000";
    QTest::newRow("huge exponent") << point << "1e99999999999999999999";
    // A 1 followed by 4933 zeros is 10^4933, above the largest extended even without an exponent.
    QTest::newRow("long mantissa above range") << point << QString(u'1') + QString(4933, u'0');
}

void TestNumeric::refusesTextOutsideGrammar() {
    QFETCH(QChar, separator);
    QFETCH(QString, text);

    numbers::setDecimalSeparator(separator);
    try {
        numbers::StrToFloat(text);
        QFAIL("converted");
    } catch (const numbers::ConvertError &error) {
        // The message quotes the input verbatim, blanks included.
        QCOMPARE(error.message(), "'" + text + "' is not a valid floating point value");
    }
}

// Overflow while reading must surface as ConvertError; a FloatError here fails the test
// explicitly.
void TestNumeric::overflowIsConversionErrorNotFloatError() {
    numbers::setDecimalSeparator(u'.');
    try {
        numbers::StrToFloat(QStringLiteral("1e5000"));
        QFAIL("converted");
    } catch (const numbers::FloatError &) {
        QFAIL("a reading beyond the range must be a conversion error");
    } catch (const numbers::ConvertError &) {
    }
}

// FloatToStrF(value, precision, digits) keeps at most precision significant digits and pads to
// digits decimals. For example, 12.345 with 3 and 2 keeps 12.3 and prints "12.30". When the
// integer part needs more than precision digits, it switches to scientific form: 1234.5 gives
// "1.23E3".
void TestNumeric::formatsFixedPoint_data() {
    QTest::addColumn<Extended>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    const QChar point(u'.');
    const QChar comma(u',');
    // Values the program hands over are doubles; they become Extended exactly.
    const auto d = [](double v) { return Extended(v); };
    QTest::newRow("1.90476") << d(1.90476) << 3 << 2 << point << "1.90";
    QTest::newRow("12.345 keeps three digits") << d(12.345) << 3 << 2 << point << "12.30";
    QTest::newRow("-5.678") << d(-5.678) << 3 << 2 << point << "-5.68";
    QTest::newRow("0.1234") << d(0.1234) << 3 << 2 << point << "0.12";
    // A value that rounds to zero prints without a minus sign; the double nearest -0.005 lies
    // slightly beyond it in magnitude, so it rounds to -0.01.
    QTest::newRow("-0.004 loses its sign") << d(-0.004) << 3 << 2 << point << "0.00";
    QTest::newRow("-0.005 rounds to a new digit") << d(-0.005) << 3 << 2 << point << "-0.01";
    QTest::newRow("99.96 carries") << d(99.96) << 3 << 2 << point << "100.00";
    QTest::newRow("1234.5 too wide") << d(1234.5) << 3 << 2 << point << "1.23E3";
    QTest::newRow("zero") << d(0) << 3 << 2 << point << "0.00";
    QTest::newRow("negative zero") << d(-0.0) << 3 << 2 << point << "0.00";
    QTest::newRow("zero without decimals") << d(0) << 3 << 0 << point << "0";
    // 0.125 is exact in binary, and its tie rounds away from zero, giving 0.13 rather than the
    // even 0.12.
    QTest::newRow("exact tie rounds up") << d(0.125) << 2 << 2 << point << "0.13";
    // The double nearest 2.675 is slightly below it, so it rounds down.
    QTest::newRow("double below a tie stays down") << d(2.675) << 3 << 2 << point << "2.67";
    // Rounding first to 18 significant digits gives 0.0150000…, whose tie then rounds up to 0.02.
    QTest::newRow("eighteen digits round before the cut")
        << 0.01499999999999999999_ext << 3 << 2 << point << "0.02";
    QTest::newRow("carry below one") << d(0.0996) << 3 << 3 << point << "0.100";
    QTest::newRow("no digit kept rounds up") << d(0.5) << 3 << 0 << point << "1";
    QTest::newRow("no digit kept rounds down") << d(0.49) << 3 << 0 << point << "0";
    // When the first digit lies beyond the last kept decimal, the result is zero and loses any
    // sign.
    QTest::newRow("cut before the first digit") << d(0.0009) << 3 << 2 << point << "0.00";
    QTest::newRow("negative cut before the first digit") << d(-0.0009) << 3 << 2 << point << "0.00";
    // Negative decimals lower the count of kept digits: 3 integer digits - 1 = 2, so 123.4 becomes
    // 120.
    QTest::newRow("negative decimals pad the integer") << d(123.4) << 5 << -1 << point << "120";
    // A precision below 2 acts as 2: 1.234 keeps 1.2, then pads to five decimals.
    QTest::newRow("precision below two") << d(1.234) << 0 << 5 << point << "1.20000";
    // Precision and decimals beyond 18 are limited to 18 digits.
    QTest::newRow("precision and decimals above eighteen")
        << Extended(1) / 3 << 25 << 25 << point << "0.333333333333333333";
    QTest::newRow("decimals above eighteen")
        << d(0.5) << 18 << 30 << point << "0.500000000000000000";
    QTest::newRow("eighteen integer digits")
        << 123456789012345678.0_ext << 18 << 0 << point << "123456789012345678";
    // Doubles with nineteen digits: the eighteenth is rounded half to even.
    QTest::newRow("double tie at eighteen digits stays even")
        << d(123456789012.0078125) << 18 << 7 << point << "123456789012.0078120";
    QTest::newRow("double tie at eighteen digits rounds to even")
        << d(123456789012.3046875) << 18 << 7 << point << "123456789012.3046880";
    QTest::newRow("scientific without fraction") << d(1e30) << 3 << 0 << point << "1E30";
    // 99999 rounds to 100000, whose 6 integer digits exceed the precision of 3; trailing zeros are
    // dropped, leaving "1E5".
    QTest::newRow("carry into scientific") << d(99999) << 3 << 0 << point << "1E5";
    QTest::newRow("comma fixed") << d(1.90476) << 3 << 2 << comma << "1,90";
    QTest::newRow("comma scientific") << d(1234.5) << 3 << 2 << comma << "1,23E3";
    QTest::newRow("comma zero") << d(0) << 3 << 2 << comma << "0,00";
    // Non-finite values print as upper-case words whatever precision and decimals are given.
    QTest::newRow("not a number") << notANumber() << 3 << 2 << point << "NAN";
    QTest::newRow("infinity") << infinity() << 3 << 2 << point << "INF";
    QTest::newRow("negative infinity") << -infinity() << 3 << 2 << point << "-INF";
}

void TestNumeric::formatsFixedPoint() {
    QFETCH(Extended, value);
    QFETCH(int, precision);
    QFETCH(int, digits);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);

    numbers::setDecimalSeparator(separator);
    QCOMPARE(numbers::FloatToStrF(value, precision, digits), expected);
}

// Per-thousand deviation (result / standard - 1) × 1000, printed with precision 3 and 2 decimals.
// For example, 1.0123 / 1.0101 gives about 2.178, printed as "2.18". 2.5 / 1 gives 1500, which is
// too wide and prints as "1.5E3".
void TestNumeric::formatsRelativeError_data() {
    QTest::addColumn<double>("result");
    QTest::addColumn<double>("standard");
    QTest::addColumn<QString>("expected");

    QTest::newRow("result above standard") << 1.0123 << 1.0101 << "2.18";
    QTest::newRow("result below standard") << 1.0101 << 1.0123 << "-2.17";
    QTest::newRow("result equals standard") << 0.1008 << 0.1008 << "0.00";
    // -0.004 per thousand rounds to zero and so loses its sign.
    QTest::newRow("tiny negative error") << 0.1 << 0.1000004 << "0.00";
    QTest::newRow("error above 999") << 2.5 << 1.0 << "1.5E3";
}

void TestNumeric::formatsRelativeError() {
    QFETCH(double, result);
    QFETCH(double, standard);
    QFETCH(QString, expected);

    numbers::setDecimalSeparator(u'.');
    const Extended perThousand = (numbers::divide(result, standard) - 1) * 1000;
    QCOMPARE(numbers::FloatToStrF(perThousand, 3, 2), expected);
}

// The expected texts fit a rule on b = log10(value), as in the reference significantText. If b >
// 0, precision is n and decimals are n - round(b + 0.5). Otherwise, precision is n - round(b -
// 0.5) and decimals are precision - 1, with ties to even. For example, 0.1 has b = -1; -1.5 rounds
// to -2, giving precision 6 and 5 decimals, so "0.10000".
void TestNumeric::formatsSignificantDigits_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("n");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    const QChar point(u'.');
    QTest::newRow("0.1052") << 0.1052 << 4 << point << "0.1052";
    QTest::newRow("0.05012") << 0.05012 << 5 << point << "0.050120";
    QTest::newRow("0.5") << 0.5 << 4 << point << "0.5000";
    QTest::newRow("1") << 1.0 << 4 << point << "1.000";
    QTest::newRow("5") << 5.0 << 4 << point << "5.000";
    QTest::newRow("10") << 10.0 << 4 << point << "10.00";
    QTest::newRow("100 even logarithm") << 100.0 << 4 << point << "100.00";
    QTest::newRow("1000") << 1000.0 << 4 << point << "1000";
    QTest::newRow("99.996 carries") << 99.996 << 4 << point << "100.00";
    QTest::newRow("0.1 odd negative logarithm") << 0.1 << 4 << point << "0.10000";
    QTest::newRow("0.01") << 0.01 << 4 << point << "0.01000";
    QTest::newRow("0.001 odd negative logarithm") << 0.001 << 4 << point << "0.0010000";
    QTest::newRow("12345.6 scientific") << 12345.6 << 4 << point << "1.235E4";
    QTest::newRow("10 to the n") << 10000.0 << 4 << point << "1E4";
    // b is just under 4, so decimals are 0. 9999.6 rounds to 10000, whose five integer digits
    // exceed the precision of 4, giving scientific form.
    QTest::newRow("rounds up to 10 to the n") << 9999.6 << 4 << point << "1E4";
    QTest::newRow("experiment 0.0501104") << 0.0501104 << 5 << point << "0.050110";
    QTest::newRow("experiment 0.1008257") << 0.1008257 << 4 << point << "0.1008";
    QTest::newRow("experiment 0.1012290") << 0.1012290 << 4 << point << "0.1012";
    QTest::newRow("three digits") << 2.71828 << 3 << point << "2.72";
    QTest::newRow("comma separator") << 0.5 << 4 << QChar(u',') << "0,5000";
    // Beside a power of ten the stored logarithm is the integer itself.
    QTest::newRow("just below 100") << std::nextafter(100.0, 0.0) << 4 << point << "100.00";
    QTest::newRow("just above 100") << std::nextafter(100.0, HUGE_VAL) << 4 << point << "100.00";
    QTest::newRow("99.9") << 99.9 << 4 << point << "99.90";
    QTest::newRow("100.1") << 100.1 << 4 << point << "100.1";
    QTest::newRow("just below 0.1") << std::nextafter(0.1, 0.0) << 4 << point << "0.10000";
    // Its logarithm, stored, is already above -1.
    QTest::newRow("just above 0.1") << std::nextafter(0.1, 1.0) << 4 << point << "0.1000";
    QTest::newRow("0.0999") << 0.0999 << 4 << point << "0.09990";
    QTest::newRow("0.1001") << 0.1001 << 4 << point << "0.1001";
    QTest::newRow("1e-12") << 1e-12 << 4 << point << "0.000000000001000";
    QTest::newRow("just below 1e-12")
        << std::nextafter(1e-12, 0.0) << 4 << point << "0.000000000001000";
    QTest::newRow("just above 1e-12")
        << std::nextafter(1e-12, 1.0) << 4 << point << "0.000000000001000";
    // Just below 1, b is a tiny negative number, so precision is 5 with 4 decimals; just above 1,
    // decimals are 3.
    QTest::newRow("just below 1") << std::nextafter(1.0, 0.0) << 4 << point << "1.0000";
    QTest::newRow("just above 1") << std::nextafter(1.0, 2.0) << 4 << point << "1.000";
}

void TestNumeric::formatsSignificantDigits() {
    QFETCH(double, value);
    QFETCH(int, n);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);

    numbers::setDecimalSeparator(separator);
    QCOMPARE(numbers::FormatSignificant(value, n), expected);
}

// These are the same errors the logarithm raises for zero and for negative input.
void TestNumeric::significantDigitsRefuseNonPositive_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("message");

    QTest::newRow("zero") << 0.0 << divisionByZero;
    QTest::newRow("negative") << -1.0 << invalidOperation;
}

void TestNumeric::significantDigitsRefuseNonPositive() {
    QFETCH(double, value);
    QFETCH(QString, message);

    QCOMPARE(floatErrorOf([&] { numbers::FormatSignificant(value, 4); }), message);
}

// storeDouble rounds Extended to the nearest double. The ulp of DBL_MAX is 2^971, so adding 2^969,
// a quarter ulp, still rounds down to DBL_MAX.
void TestNumeric::storesDouble_data() {
    QTest::addColumn<Extended>("value");
    QTest::addColumn<double>("expected");

    QTest::newRow("largest double") << Extended(DBL_MAX) << DBL_MAX;
    QTest::newRow("rounds down to largest double") << Extended(DBL_MAX) + 0x1p969_ext << DBL_MAX;
    QTest::newRow("rounds to nearest") << Extended(1) / 3 << 1.0 / 3;
    // Underflow below the double range stores zero and raises nothing.
    QTest::newRow("underflow is no error") << 1e-4000_ext << 0.0;
}

void TestNumeric::storesDouble() {
    QFETCH(Extended, value);
    QFETCH(double, expected);

    QVERIFY(numbers::storeDouble(value) == expected);
}

void TestNumeric::refusesUnstorableValues_data() {
    QTest::addColumn<Extended>("value");
    QTest::addColumn<QString>("message");

    // 2^970 is exactly half an ulp above DBL_MAX, and DBL_MAX's mantissa 2^53 - 1 is odd. The tie
    // therefore rounds up out of range and overflows.
    QTest::newRow("rounds up past largest double") << Extended(DBL_MAX) + 0x1p970_ext << overflow;
    QTest::newRow("negative beyond double") << -0x1p1400_ext << overflow;
    QTest::newRow("largest extended") << 0xffffffffffffffffp16320_ext << overflow;
    QTest::newRow("infinity") << infinity() << overflow;
    QTest::newRow("not a number") << notANumber() << invalidOperation;
}

void TestNumeric::refusesUnstorableValues() {
    QFETCH(Extended, value);
    QFETCH(QString, message);

    QCOMPARE(floatErrorOf([&] { numbers::storeDouble(value); }), message);
}

// Division is carried out in extended range, so quotients beyond the double range or down among
// extended denormals succeed.
void TestNumeric::dividesWithoutError_data() {
    QTest::addColumn<Extended>("a");
    QTest::addColumn<Extended>("b");
    QTest::addColumn<Extended>("expected");

    QTest::newRow("quarter") << 1.0_ext << 4.0_ext << 0.25_ext;
    QTest::newRow("beyond double range") << Extended(DBL_MAX) << 0.5_ext << Extended(DBL_MAX) * 2;
    // 2^-16382 / 2^10 = 2^-16392 is an exact denormal, so no underflow error is expected.
    QTest::newRow("underflow to denormal") << 0x1p-16382_ext << 1024.0_ext << 0x1p-16392_ext;
}

void TestNumeric::dividesWithoutError() {
    QFETCH(Extended, a);
    QFETCH(Extended, b);
    QFETCH(Extended, expected);

    QVERIFY(same(numbers::divide(a, b), expected));
}

// A nonzero value divided by zero of either sign is division by zero, 0 / 0 is an invalid
// operation, and the largest extended doubled overflows.
void TestNumeric::divisionRaisesFloatErrors_data() {
    QTest::addColumn<Extended>("a");
    QTest::addColumn<Extended>("b");
    QTest::addColumn<QString>("message");

    QTest::newRow("one by zero") << 1.0_ext << 0.0_ext << divisionByZero;
    QTest::newRow("negative by zero") << -1.0_ext << 0.0_ext << divisionByZero;
    QTest::newRow("by negative zero") << 1.0_ext << -0.0_ext << divisionByZero;
    QTest::newRow("zero by zero") << 0.0_ext << 0.0_ext << invalidOperation;
    QTest::newRow("beyond extended range") << 0xffffffffffffffffp16320_ext << 0.5_ext << overflow;
}

void TestNumeric::divisionRaisesFloatErrors() {
    QFETCH(Extended, a);
    QFETCH(Extended, b);
    QFETCH(QString, message);

    QCOMPARE(floatErrorOf([&] { numbers::divide(a, b); }), message);
}

// Zero of either sign raises division by zero, negative input and NaN raise invalid operation, and
// a positive value raises nothing.
void TestNumeric::logarithmRaisesFloatErrors_data() {
    QTest::addColumn<Extended>("value");
    QTest::addColumn<QString>("message");

    QTest::newRow("zero") << 0.0_ext << divisionByZero;
    QTest::newRow("negative zero") << -0.0_ext << divisionByZero;
    QTest::newRow("negative") << -1.0_ext << invalidOperation;
    QTest::newRow("not a number") << notANumber() << invalidOperation;
    QTest::newRow("positive") << 1000.0_ext << QString();
}

void TestNumeric::logarithmRaisesFloatErrors() {
    QFETCH(Extended, value);
    QFETCH(QString, message);

    QCOMPARE(floatErrorOf([&] { numbers::log10x(value); }), message);
}

void TestNumeric::roundsHalfToEven_data() {
    QTest::addColumn<Extended>("value");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("half") << 0.5_ext << qint64(0);
    QTest::newRow("one and a half") << 1.5_ext << qint64(2);
    QTest::newRow("two and a half") << 2.5_ext << qint64(2);
    QTest::newRow("minus a half") << -0.5_ext << qint64(0);
    QTest::newRow("minus one and a half") << -1.5_ext << qint64(-2);
    QTest::newRow("minus three and a half") << -3.5_ext << qint64(-4);
    // Between 2 and 4 the extended spacing is 2^-62, so these are the neighbours of the tie 2.5.
    QTest::newRow("just below a tie") << 2.5_ext - 0x1p-62_ext << qint64(2);
    QTest::newRow("just above a tie") << 2.5_ext + 0x1p-62_ext << qint64(3);
    // Near 2^62 the spacing is 0.5, so 2^62 + 0.5 is exact and its tie goes to the even 2^62.
    QTest::newRow("tie next to 2^62") << 4611686018427387904.5_ext << qint64(4611686018427387904);
}

void TestNumeric::roundsHalfToEven() {
    QFETCH(Extended, value);
    QFETCH(qint64, expected);

    QCOMPARE(qint64(numbers::roundHalfEven(value)), expected);
}

// NaN has no nearest integer, and 1e19 exceeds the largest qint64, about 9.22e18; both must raise
// an invalid operation.
void TestNumeric::roundingRefusesValuesWithoutInteger_data() {
    QTest::addColumn<Extended>("value");

    QTest::newRow("not a number") << notANumber();
    QTest::newRow("beyond 64 bits") << 1e19_ext;
}

void TestNumeric::roundingRefusesValuesWithoutInteger() {
    QFETCH(Extended, value);

    QCOMPARE(floatErrorOf([&] { numbers::roundHalfEven(value); }), invalidOperation);
}

// No QApplication is created; the moc include supplies the meta-object code for the Q_OBJECT class
// declared in this file.
QTEST_APPLESS_MAIN(TestNumeric)
#include "tst_numeric.moc"
