#include "numbers/significant.h"

#include "numbers/extended.h"
#include "numbers/numeric.h"

#include <cfloat>
#include <cmath>

namespace numbers {

namespace {

// How far the C library's decimal logarithm of a normal double may lie from
// an integer and still be trusted to name the decade. Every C library's
// log10 is within a few units in the last place, below 1e-13 for the
// logarithms of doubles (|log10| < 309): the margin is far above that.
constexpr double SafeMargin = 1e-9;

} // namespace

QString FormatSignificant(double value, int n) {
    // Only the integer interval the logarithm lies in decides the digits.
    // Away from the integers the double logarithm names that interval on
    // every computer; at or near one (10 to the n and its neighbours), and
    // for every value that raises an error, the correctly rounded logarithm
    // below decides, ties included.
    if (value >= DBL_MIN && value <= DBL_MAX) {
        const double approximate = std::log10(value);
        const double below = std::floor(approximate);
        if (approximate - below > SafeMargin && below + 1 - approximate > SafeMargin) {
            // b lies in (below, below + 1), far from its ends: for b > 0,
            // b + 0.5 rounds to below + 1; for b < 0, b - 0.5 rounds to below.
            const int decade = static_cast<int>(below);
            if (approximate > 0)
                return FloatToStrF(value, n, n - (decade + 1));
            const int precision = n - decade;
            return FloatToStrF(value, precision, precision - 1);
        }
    }

    // Stored as a double before it is judged, so that the logarithm of 0.1 or
    // of 100 is exactly -1 or 2 and meets the ties below.
    const double b = storeDouble(log10x(value));

    // The ties go to even on purpose: 100 and 0.1 get one decimal more than
    // the rest of their decade (100.00, 0.10000), as the report always had.
    int precision = 0;
    int decimals = 0;
    if (b > 0) {
        precision = n;
        decimals = n - static_cast<int>(roundHalfEven(Extended(b) + 0.5));
    } else {
        precision = n - static_cast<int>(roundHalfEven(Extended(b) - 0.5));
        decimals = precision - 1;
    }
    return FloatToStrF(value, precision, decimals);
}

} // namespace numbers
