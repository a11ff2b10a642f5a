#pragma once

#include "grading/gradedtable.h"
#include "grading/summary.h"

#include <QList>
#include <QString>

#include <xlsxwriter.h>

#include <memory>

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

class XlsxBook;

// The same workbook written a row at a time, as rows are graded: in
// libxlsxwriter's constant-memory mode each row goes to a temporary file
// once the next begins (texts are written inline), so memory stays flat
// whatever the rows. The columns' widths and the summary, known once every
// row is in, are set by saveTo; nothing reaches path before.
class GradedWorkbookWriter {
  public:
    explicit GradedWorkbookWriter(const QList<GradedColumn> &columns);
    ~GradedWorkbookWriter();
    GradedWorkbookWriter(const GradedWorkbookWriter &) = delete;
    GradedWorkbookWriter &operator=(const GradedWorkbookWriter &) = delete;

    // The next row of sheet 成绩.
    void write(const StudentRow &row);
    // Sheet 统计 from summary, then the workbook saved whole to path; the
    // message says why it failed, empty when it did not.
    QString saveTo(const Summary &summary, const QString &path);

  private:
    std::unique_ptr<XlsxBook> m_book;
    lxw_worksheet *m_grades = nullptr;
    lxw_worksheet *m_summary = nullptr;
    QList<GradedColumn> m_columns;
    // Each column's widest text so far.
    QList<int> m_widths;
    int m_line = 1;
};

} // namespace grading
