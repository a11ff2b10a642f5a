#pragma once

#include <QString>

#include <optional>

namespace entry {

// What the standard-values screen makes of an edit's text, without the
// screen: the grading command takes its standard values by the same rules.
struct StandardVerdict {
    enum Status { Empty, Set, Refused } status = Empty;
    double value = 0; // Set only
    QString message;  // Refused only
};

// The edit's change rule: an empty text sets no value; a text that does not
// convert is refused with "输入错误！"; a value a double cannot hold raises
// the floating-point error, as typing it does.
StandardVerdict convertStandard(const QString &text);

// The screen's closing check: the message for a set value too small to be
// any result (zero and negative values included), nothing for a good one.
std::optional<QString> refuseSmallStandard(double value);

// Both, in the screen's order: what a text typed and confirmed gives.
StandardVerdict judgeStandard(const QString &text);

} // namespace entry
