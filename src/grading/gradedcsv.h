#pragma once

#include "grading/gradedtable.h"

#include <QByteArray>

namespace grading {

enum class ByteOrderMark { Without, With };

// The table as CSV in UTF-8 with CRLF line ends: the headings, then a
// record a row. Every cell a spreadsheet would run as a formula is
// neutralised. With the byte-order mark, spreadsheets read it as UTF-8.
QByteArray gradedCsv(const GradedTable &table, ByteOrderMark mark);

} // namespace grading
