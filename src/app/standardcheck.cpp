/*
 * Checks a typed standard value in two steps. convertStandard turns the text into a double, or
 * into a refusal carrying a message when the conversion throws, and refuseSmallStandard refuses
 * values below the smallest possible result. judgeStandard chains the two. An empty text gives a
 * default-built verdict.
 */
#include "app/standardcheck.h"

#include "toolkit/errors.h"
#include "toolkit/extended.h"
#include "toolkit/numeric.h"

namespace app {

namespace {

using toolkit::Extended;
using namespace toolkit::literals;

// No result of these experiments can be smaller; zero and negative values
// are refused with the small ones.
const Extended SmallestStandard = 0.00001_ext;

} // namespace

StandardVerdict convertStandard(const QString &text) {
    if (text.isEmpty())
        return {};
    Extended converted;
    try {
        converted = toolkit::StrToFloat(text);
    } catch (const toolkit::ConvertError &) {
        return {StandardVerdict::Refused, 0, QStringLiteral("输入错误！")};
    }
    return {StandardVerdict::Set, toolkit::storeDouble(converted), QString()};
}

std::optional<QString> refuseSmallStandard(double value) {
    if (Extended(value) < SmallestStandard)
        return QStringLiteral("标准值不可能如此小。");
    return std::nullopt;
}

StandardVerdict judgeStandard(const QString &text) {
    StandardVerdict verdict = convertStandard(text);
    // Only a converted value is checked: an empty or refused text passes through as it came.
    if (verdict.status == StandardVerdict::Set) {
        if (std::optional<QString> message = refuseSmallStandard(verdict.value))
            return {StandardVerdict::Refused, 0, *message};
    }
    return verdict;
}

} // namespace app
