#pragma once

#include "grading/gradedtable.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace grading {

enum class ByteOrderMark { Without, With };

// The table as CSV in UTF-8 with CRLF line ends: the headings, then a
// record a row. Every cell a spreadsheet would run as a formula is
// neutralised. With the byte-order mark, spreadsheets read it as UTF-8.
QByteArray gradedCsv(const GradedTable &table, ByteOrderMark mark);

// The same CSV written to a device a record at a time, as rows are graded,
// gathered into pieces of some kilobytes first. After the first failure
// nothing more is written and failure() says why.
class GradedCsvWriter {
  public:
    // Starts with the byte-order mark, when there is one. A failure's
    // message begins with what (the file's name, or "the output").
    GradedCsvWriter(QIODevice &device, ByteOrderMark mark, const QString &what);
    ~GradedCsvWriter();
    GradedCsvWriter(const GradedCsvWriter &) = delete;
    GradedCsvWriter &operator=(const GradedCsvWriter &) = delete;

    void writeHeadings(const QList<GradedColumn> &columns);
    void write(const StudentRow &row);
    // Writes what is gathered; true when everything was written.
    bool finish();
    // "cannot write WHAT: reason", or empty.
    QString failure() const { return m_failure; }

  private:
    void append(const QByteArray &record);
    void writeGathered();

    QIODevice &m_device;
    QString m_what;
    QByteArray m_gathered;
    QString m_failure;
};

} // namespace grading
