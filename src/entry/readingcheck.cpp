/*
 * Judges a reading field's text in a fixed order: empty text, then conversion by StrToFloat, then
 * the decimal count for its kind, then the zero threshold. Each refusal carries its own message.
 * The comparison runs in the extended type, and only an accepted value is returned as a double.
 */
#include "entry/readingcheck.h"

#include "entry/decimals.h"
#include "numbers/errors.h"
#include "numbers/extended.h"
#include "numbers/numeric.h"

namespace entry {

namespace {

using numbers::Extended;
using namespace numbers::literals;

// Both thresholds are extended values compared with the double reading, so
// the texts 0.0001 and 0.01 pass.
const Extended MassThreshold = 0.0001_ext;
const Extended VolumeThreshold = 0.01_ext;

} // namespace

std::optional<double> readingValue(const QString &text) {
    Extended value;
    try {
        value = numbers::StrToFloat(text);
    } catch (const numbers::ConvertError &) {
        // Only ConvertError is caught, so an error raised by storeDouble below reaches the caller.
        return std::nullopt;
    }
    return numbers::storeDouble(value);
}

bool hasReadingDecimals(const QString &text, ReadingKind kind) {
    return HasDecimals(text, decimalsOf(kind));
}

bool belowThreshold(double reading, ReadingKind kind) {
    // Any value below the threshold fails, so "0.0000" (0 g) and negative readings are refused
    // alike.
    return Extended(reading) < (kind == ReadingKind::Mass ? MassThreshold : VolumeThreshold);
}

QString notANumberMessage() {
    return QStringLiteral("输入错误！");
}

QString decimalsMessage(ReadingKind kind) {
    return kind == ReadingKind::Mass ? QStringLiteral("小数点后应有四位数字！")
                                     : QStringLiteral("小数点后应有两位数字！");
}

QString readingDescription(ReadingKind kind) {
    return kind == ReadingKind::Mass ? QStringLiteral("单位：克（g），小数点后四位")
                                     : QStringLiteral("单位：毫升（mL），小数点后两位");
}

QString zeroMessage(ReadingKind kind) {
    return kind == ReadingKind::Mass ? QStringLiteral("质量不能为零！")
                                     : QStringLiteral("滴定体积不能为零！");
}

// Decimals are checked only after conversion succeeds, so "abc" gets the not-a-number message. A
// volume of "0.00" passes the decimals check and is then refused as zero.
ReadingVerdict judgeReading(const QString &text, ReadingKind kind) {
    if (text.isEmpty())
        return {ReadingVerdict::Empty, 0, {}};
    const std::optional<double> value = readingValue(text);
    if (!value)
        return {ReadingVerdict::Refused, 0, notANumberMessage()};
    if (!hasReadingDecimals(text, kind))
        return {ReadingVerdict::Refused, 0, decimalsMessage(kind)};
    if (belowThreshold(*value, kind))
        return {ReadingVerdict::Refused, 0, zeroMessage(kind)};
    return {ReadingVerdict::Complete, *value, {}};
}

} // namespace entry
