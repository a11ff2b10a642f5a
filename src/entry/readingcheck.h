#pragma once

#include "entry/readings.h"

#include <QString>

#include <optional>

namespace entry {

// The steps of a reading field's rules that depend on nothing but its text.
// The change and leave rules take each step from here, and so does anything
// that judges a reading without a window.

// The reading a text gives, stored as a double; none when StrToFloat refuses
// the text. A value a double cannot hold raises the floating-point error.
std::optional<double> readingValue(const QString &text);
// The text has exactly the reading's decimals after its point.
bool hasReadingDecimals(const QString &text, ReadingKind kind);
// A reading below its threshold (0.0001 g, 0.01 mL) counts as zero.
bool belowThreshold(double reading, ReadingKind kind);

QString notANumberMessage();
QString decimalsMessage(ReadingKind kind);
// What a screen reader tells of a field beyond its name: unit and decimals.
QString readingDescription(ReadingKind kind);
QString zeroMessage(ReadingKind kind);

// What the rules make of a field's whole text when it is left: empty text ->
// Empty; a text StrToFloat refuses -> Refused with "输入错误！"; a value a
// double cannot hold -> the floating-point error is raised, as when typed;
// text without exactly its decimals -> Refused with the decimals message; a
// value below the threshold -> Refused with the zero message; else Complete
// with its value.
struct ReadingVerdict {
    enum Status { Empty, Complete, Refused } status;
    double value = 0;
    QString message;
};
ReadingVerdict judgeReading(const QString &text, ReadingKind kind);

} // namespace entry
