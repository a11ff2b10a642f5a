#pragma once

#include <QChar>
#include <QString>

#include <optional>

// An exact model of the number conversions, against which the program's own
// conversions are checked (test suite and fuzzers). It works on big integers
// and rationals throughout and shares no code with the program: a value is
// first made exact, and rounded only where the rules say so.
namespace reference {

// The value of a reading text, rounded to the nearest extended value (ties
// to even, denormals included); empty when the text is no number of the
// reading grammar or its value rounds beyond the largest extended. A minus
// sign gives a negative zero for a zero value. The separator must not be a
// character the grammar already uses (digits, signs, E, e, blank).
std::optional<long double> readNumber(const QString &text, QChar separator);

// The fixed-point text of a finite value with that precision and those
// decimals: 18 significant digits rounded to nearest (ties to even) from the
// exact binary value, then the cut with round-half-up.
QString fixedText(long double value, int precision, int decimals, QChar separator);

// A value above zero to n significant digits. Only the decimal logarithm is
// taken from a library (MPFR's, correctly rounded to extended, stored as a
// double); the rounding of the logarithm and the formatting are exact.
QString significantText(double value, int n, QChar separator);

// True when exactly n characters follow the first "." of text; a character
// is one UTF-16 unit, as a text field holds it.
bool hasDecimals(const QString &text, int n);

// value with every bit shown, for failure reports: the hexadecimal form and
// 21 significant decimal digits.
QString describe(long double value);

} // namespace reference
