#pragma once

#include <QString>

namespace numbers {

// A result to n significant digits, as the report shows it. Defined for
// values above zero; zero and negative values raise the logarithm's error.
QString FormatSignificant(double value, int n);

} // namespace numbers
