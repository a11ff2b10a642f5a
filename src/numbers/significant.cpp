#include "numbers/significant.h"

#include "numbers/extended.h"
#include "numbers/numeric.h"

namespace numbers {

QString FormatSignificant(double value, int n) {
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
