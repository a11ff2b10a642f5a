#include "disagreement.h"
#include "exact_reference.h"
#include "numbers/errors.h"
#include "numbers/numeric.h"
#include "numbers/significant.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Input, 13 bytes (shorter inputs are padded with zeros):
//   byte 0     bit 0: the comma as separator; bit 1: FormatSignificant
//              instead of the fixed-point formatting
//   byte 1, 2  precision and decimals as signed bytes (FormatSignificant:
//              byte 1 modulo 18, plus 1, is the count of digits)
//   byte 3-12  the value: for the fixed-point formatting a 64-bit mantissa
//              and a 16-bit sign and exponent, as the extended format
//              lays them out; for FormatSignificant the first 8 bytes are
//              a double, taken without its sign.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::uint8_t input[13] = {};
    if (size > 0)
        std::memcpy(input, data, size < sizeof input ? size : sizeof input);
    const QChar separator = input[0] & 1 ? QChar(u',') : QChar(u'.');
    const bool significant = input[0] & 2;
    numbers::setDecimalSeparator(separator);

    if (significant) {
        double value = 0;
        std::memcpy(&value, input + 3, sizeof value);
        value = std::fabs(value);
        if (!std::isfinite(value) || value == 0)
            return 0;
        const int n = input[1] % 18 + 1;
        const QString actual = numbers::FormatSignificant(value, n);
        const QString expected = reference::significantText(value, n, separator);
        if (actual != expected)
            disagree(QStringLiteral("FormatSignificant(%1, %2), separator '%3': %4, expected %5")
                         .arg(reference::describe(value))
                         .arg(n)
                         .arg(separator)
                         .arg(actual, expected));
        return 0;
    }

    // Built by arithmetic rather than copied, so that every encoding the
    // bytes could spell is a proper value (no unnormals).
    std::uint64_t mantissa = 0;
    std::memcpy(&mantissa, input + 3, sizeof mantissa);
    const int signAndExponent = input[11] | (input[12] << 8);
    const int exponent = (signAndExponent & 0x7fff) - 16383 - 63;
    long double value = std::ldexp(static_cast<long double>(mantissa), exponent);
    if (!std::isfinite(value))
        return 0;
    if (signAndExponent & 0x8000)
        value = -value;
    const int precision = static_cast<std::int8_t>(input[1]);
    const int decimals = static_cast<std::int8_t>(input[2]);
    const QString actual = numbers::FloatToStrF(value, precision, decimals);
    const QString expected = reference::fixedText(value, precision, decimals, separator);
    if (actual != expected)
        disagree(QStringLiteral("FloatToStrF(%1, %2, %3), separator '%4': %5, expected %6")
                     .arg(reference::describe(value))
                     .arg(precision)
                     .arg(decimals)
                     .arg(separator)
                     .arg(actual, expected));
    return 0;
}
