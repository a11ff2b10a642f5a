/*
 * Counts decimals from the first point's position; text without a point always fails.
 */
#include "entry/decimals.h"

namespace entry {

bool HasDecimals(const QString &text, int n) {
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return point >= 0 && text.size() - (point + 1) == n;
}

} // namespace entry
