#pragma once

#include "numbers/extended.h"

#include <QChar>
#include <QString>

namespace numbers {

// The decimal separator of the user's number-format settings, read from the
// system locale at first use. setDecimalSeparator() replaces it (settings
// changed while running, and tests).
QChar decimalSeparator();
void setDecimalSeparator(QChar separator);

// Text to number with the reading grammar: blanks, optional sign, digits,
// optional separator and digits, optional E/e with optional sign and digits,
// blanks. Raises ConvertError for any other text and for values beyond the
// extended range.
Extended StrToFloat(const QString &text);

// Fixed-point formatting: the value written with 18 significant digits, cut
// to min(precision, E + digits) digits with round-half-up, scientific form when
// the integer digits exceed the precision.
QString FloatToStrF(Extended value, int precision, int digits);

} // namespace numbers
