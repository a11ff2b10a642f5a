#pragma once

#include "grading/gradedtable.h"
#include "grading/summary.h"

#include <QString>

namespace grading {

// The names of the workbook's sheets.
QString gradesSheetName();
QString summarySheetName();

// Writes the table as an XLSX workbook to path, whole or not at all. Sheet
// 成绩: the headings in bold, frozen above the rows; copied columns, readings
// and messages as text; results and relative errors as numbers whose format
// shows exactly the digits shown; marks as whole numbers; a refused row
// highlighted. Sheet 统计: the summary. The message says why it failed,
// empty when it did not.
QString writeGradedWorkbook(const GradedTable &table, const Summary &summary, const QString &path);

} // namespace grading
