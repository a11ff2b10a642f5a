#include "toolkit/extended.h"

#include "toolkit/errors.h"

#include <cmath>

// GCC offers no FENV_ACCESS and folds constant expressions without raising the
// status flags, so the flags cannot be trusted to report an error. Each
// operation instead judges its operands and its result; these functions stay
// out of line so that the judgement always runs on the values actually met.

namespace toolkit {

double storeDouble(Extended value) {
    if (std::isnan(value))
        throw InvalidOpError();
    // The cast rounds to nearest, so a value a little above DBL_MAX that
    // rounds down to it is still stored; only a rounding to infinity overflows.
    const double stored = static_cast<double>(value);
    if (std::isinf(stored))
        throw OverflowError();
    return stored;
}

Extended divide(Extended a, Extended b) {
    if (std::isnan(a) || std::isnan(b))
        throw InvalidOpError();
    if (b == 0) {
        if (a == 0)
            throw InvalidOpError();
        throw ZeroDivideError();
    }
    const Extended quotient = a / b;
    if (std::isnan(quotient))
        throw InvalidOpError();
    if (std::isinf(quotient) && std::isfinite(a))
        throw OverflowError();
    return quotient;
}

Extended log10x(Extended value) {
    if (std::isnan(value) || value < 0)
        throw InvalidOpError();
    if (value == 0)
        throw ZeroDivideError();
    return log10l(value);
}

std::int64_t roundHalfEven(Extended value) {
    if (std::isnan(value))
        throw InvalidOpError();
    // value - floor(value) is exact in extended precision, so a tie is
    // recognised as a tie and not produced by a rounding of its own.
    Extended whole = floorl(value);
    const Extended fraction = value - whole;
    if (fraction > 0.5L || (fraction == 0.5L && fmodl(whole, 2.0L) != 0))
        whole += 1;
    // As with an integer store on the x87: a result without an int64 is invalid.
    constexpr Extended limit = 9223372036854775808.0L;
    if (!(whole >= -limit && whole < limit))
        throw InvalidOpError();
    return static_cast<std::int64_t>(whole);
}

} // namespace toolkit
