/*
 * Turns a standard value's text into a verdict in two stages. Conversion leaves an empty text
 * Empty and refuses one that does not convert. A smallness check then refuses any value below
 * 0.00001.
 */
#include "entry/standardcheck.h"

#include "numbers/errors.h"
#include "numbers/extended.h"
#include "numbers/numeric.h"

namespace entry {

namespace {

using numbers::Extended;
using namespace numbers::literals;

// No result of these experiments can be smaller; zero and negative values
// are refused with the small ones.
const Extended SmallestStandard = 0.00001_ext;

} // namespace

StandardVerdict convertStandard(const QString &text) {
    if (text.isEmpty())
        return {};
    Extended converted;
    try {
        converted = numbers::StrToFloat(text);
    } catch (const numbers::ConvertError &) {
        return {StandardVerdict::Refused, 0, QStringLiteral("输入错误！")};
    }
    return {StandardVerdict::Set, numbers::storeDouble(converted), QString()};
}

std::optional<QString> refuseSmallStandard(double value) {
    if (Extended(value) < SmallestStandard)
        return QStringLiteral("标准值不可能如此小。");
    return std::nullopt;
}

StandardVerdict judgeStandard(const QString &text) {
    StandardVerdict verdict = convertStandard(text);
    // Only a Set verdict is checked, so Empty and Refused pass unchanged; "0" converts to Set and
    // is then refused.
    if (verdict.status == StandardVerdict::Set) {
        if (std::optional<QString> message = refuseSmallStandard(verdict.value))
            return {StandardVerdict::Refused, 0, *message};
    }
    return verdict;
}

} // namespace entry
