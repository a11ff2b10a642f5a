#pragma once

#include <QString>
#include <QStringView>

namespace grading {

// How a spreadsheet shows a number cell: the part of its number format that
// decides the digits (decimals, digit grouping, percent). Formats of dates,
// times, fractions and exponents are shown as General.
struct NumberFormat {
    enum Kind { General, Fixed };
    Kind kind = General;
    // Fixed: the decimals always shown ("0.00": 2) and at most ("0.0#": 2).
    int minimumDecimals = 0;
    int maximumDecimals = 0;
    // Fixed: the integer digits always shown ("0.00": 1, "#.00": 0).
    int minimumIntegerDigits = 1;
    bool grouping = false;
    bool percent = false;
};

// The format a workbook's style names by a built-in id (0 General, 1 "0",
// 2 "0.00", 3 "#,##0", 4 "#,##0.00", 9 "0%", 10 "0.00%", 49 "@" ...).
NumberFormat builtInNumberFormat(int id);

// The format a format code gives ("0.0000", "#,##0.00", "@", "General").
NumberFormat parseNumberFormat(QStringView code);

// The text a spreadsheet shows for a number cell whose stored value is
// valueText (as a workbook stores it, e.g. "15.39" or "1.539E1"), with the
// value's 15 significant digits rounded half away from zero; valueText
// itself when it is no number.
QString displayNumber(QStringView valueText, const NumberFormat &format);

} // namespace grading
