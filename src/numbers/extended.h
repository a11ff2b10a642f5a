#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace numbers {

// Extended precision: a 64-bit mantissa, the exponent range of the x87
// 80-bit format with its denormals, rounding to nearest with ties to even.
// Every named intermediate of a computation is formed as Extended and stored
// through storeDouble(), so that a reader sees where each rounding happens.
//
// Where long double is that format (GCC and Clang on x86) it is long double
// itself. Everywhere else (AArch64 and LoongArch with their 128-bit long
// double, MSVC with a 64-bit one) it is an emulation of exactly that format,
// so that the same readings give the same digits on every computer. The build
// decides (DIHENG_EMULATED_EXTENDED), and can force the emulation on x86 too.
#if DIHENG_EMULATED_EXTENDED

class ExtendedAccess;

// A value of the 80-bit format, each operation rounded once to it. Like the
// hardware it knows signed zeros, infinities and NaNs, and raises nothing by
// itself: the checked operations below raise the floating-point errors.
class Extended {
  public:
    Extended() = default;
    Extended(double value);
    Extended(int value);
    // A long double would mean one value on x86 and another elsewhere.
    Extended(long double) = delete;

    Extended operator-() const;
    Extended &operator+=(Extended other);
    Extended &operator-=(Extended other);
    Extended &operator*=(Extended other);

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    // Unchecked, as the hardware divides; the computations use divide().
    friend Extended operator/(Extended a, Extended b);

    // IEEE comparisons: a NaN is unordered, and -0 equals +0.
    friend bool operator==(Extended a, Extended b);
    friend std::partial_ordering operator<=>(Extended a, Extended b);

  private:
    friend class ExtendedAccess;

    // The value as MPFR describes it: the kind with the sign of the value
    // (zero 2, regular 3, infinity 1, NaN 0), for a regular value the
    // exponent e and the 64-bit significand s, value = s × 2^(e - 64).
    std::uint64_t m_significand = 0;
    std::int32_t m_exponent = 0;
    std::int32_t m_kind = 2;
};

#else

using Extended = long double;

#endif

// Rounds to double; a finite value that a double cannot hold raises
// OverflowError, a NaN raises InvalidOpError.
double storeDouble(Extended value);

// a / b; a zero divisor raises ZeroDivideError (InvalidOpError for 0 / 0),
// a finite quotient beyond the extended range raises OverflowError.
Extended divide(Extended a, Extended b);

// Decimal logarithm, correctly rounded to extended; zero raises
// ZeroDivideError, a negative value InvalidOpError.
Extended log10x(Extended value);

// Nearest integer, ties to even.
std::int64_t roundHalfEven(Extended value);

// Frees what the arithmetic cached for the calling thread (MPFR keeps its
// constants per thread). A thread that is not the program's main thread
// calls it when its work is done: a pool thread never frees them itself.
void releaseThreadCaches();

bool isNaN(Extended value);
bool isInfinite(Extended value);
// The sign bit: true for negative values and for -0.
bool hasSignBit(Extended value);
Extended absolute(Extended value);

// The extended value nearest to text in C notation, whatever the locale:
// decimal digits with an optional point and "e" exponent, or "0x" and
// hexadecimal digits with a binary "p" exponent; ties to even, denormals
// included, an infinity when it rounds beyond the largest extended.
Extended nearestExtended(const std::string &text);

// The magnitude of a finite value other than zero written with `count`
// significant decimal digits, rounded to nearest with ties to even: the
// digits, and the decimal exponent of the first one.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};
DecimalDigits decimalDigits(Extended value, int count);

// For the tests and their exact reference: long double holds every extended
// value exactly where it is the x87 format or IEEE quadruple precision.
// Values that are no extended value are rounded to the nearest one.
Extended fromLongDouble(long double value);
long double toLongDouble(Extended value);

inline namespace literals {

// A constant from its decimal text, rounded once to extended: 82.8025_ext is
// the same value on every computer, where 82.8025L would be rounded to
// whatever long double is there.
Extended operator""_ext(const char *literal);

} // namespace literals

} // namespace numbers
