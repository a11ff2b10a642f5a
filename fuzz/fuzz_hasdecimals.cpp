#include "disagreement.h"
#include "entry/decimals.h"
#include "exact_reference.h"

#include <cstddef>
#include <cstdint>

// Input: the first byte modulo 8 is n (the digits "0" to "7" stand for
// themselves), the rest is the text in UTF-8.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    const int n = data[0] % 8;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const bool actual = entry::HasDecimals(text, n);
    const bool expected = reference::hasDecimals(text, n);
    if (actual != expected)
        disagree(QStringLiteral("HasDecimals(%1, %2): %3, expected %4")
                     .arg(quoted(text))
                     .arg(n)
                     .arg(actual)
                     .arg(expected));
    return 0;
}
