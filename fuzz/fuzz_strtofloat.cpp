/*
 * Checks StrToFloat against the exact reference on text chosen by the fuzzer. The first byte picks
 * the decimal separator and the rest is decoded as UTF-8. A ConvertError counts as having no
 * value. Both sides must fail, or both must give values equal in value and in sign; any other
 * outcome aborts through disagree, so that libFuzzer keeps the input.
 */
#include "disagreement.h"
#include "exact_reference.h"
#include "numbers/errors.h"
#include "numbers/numeric.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

// Input: the first byte chooses the separator ("," the comma, anything else
// the point), the rest is the text in UTF-8.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    const QChar separator = data[0] == ',' ? QChar(u',') : QChar(u'.');
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    // StrToFloat takes no separator argument, so the shared setting is set before it runs, while
    // the reference is given the separator directly.
    numbers::setDecimalSeparator(separator);
    std::optional<long double> actual;
    try {
        actual = numbers::StrToFloat(text);
    } catch (const numbers::ConvertError &) {
    }
    const std::optional<long double> expected = reference::readNumber(text, separator);

    const auto shown = [](const std::optional<long double> &value) {
        return value ? reference::describe(*value) : QStringLiteral("a conversion error");
    };
    // Equality alone counts -0 and +0 as the same, so the sign bits are compared as well; for
    // example, "-0" read as +0 is a disagreement.
    const bool same = actual && expected
                          ? *actual == *expected && std::signbit(*actual) == std::signbit(*expected)
                          : !actual && !expected;
    if (!same)
        disagree(QStringLiteral("StrToFloat(%1), separator '%2': %3, expected %4")
                     .arg(quoted(text))
                     .arg(separator)
                     .arg(shown(actual))
                     .arg(shown(expected)));
    return 0;
}
