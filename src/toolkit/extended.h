#pragma once

#include <cstdint>

namespace toolkit {

// Extended precision: the x87 80-bit format (64-bit mantissa) on x86-64.
// Every named intermediate of a computation is formed as Extended and stored
// through storeDouble(), so that a reader sees where each rounding happens.
using Extended = long double;

// Rounds to double; a finite value that a double cannot hold raises
// OverflowError, a NaN raises InvalidOpError.
double storeDouble(Extended value);

// a / b; a zero divisor raises ZeroDivideError (InvalidOpError for 0 / 0),
// a finite quotient beyond the extended range raises OverflowError.
Extended divide(Extended a, Extended b);

// Decimal logarithm; zero raises ZeroDivideError, a negative value InvalidOpError.
Extended log10x(Extended value);

// Nearest integer, ties to even.
std::int64_t roundHalfEven(Extended value);

} // namespace toolkit
