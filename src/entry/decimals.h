#pragma once

#include <QString>

namespace entry {

// True when exactly n characters, of whatever kind, follow the first ".".
// The point is looked for whatever the decimal separator is.
bool HasDecimals(const QString &text, int n);

} // namespace entry
