#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

namespace grading {

// One record of a CSV text: its cells, and the line it starts on (1-based),
// so that a message about it can name the line.
struct CsvRecord {
    int line = 0;
    QStringList cells;
};

// Why a text is no CSV, and the line where the fault lies.
struct CsvError {
    int line = 0;
    QString reason;
    // "line N: reason".
    QString message() const;
};

// Reads CSV as RFC 4180 describes it: UTF-8 with an optional byte-order
// mark, comma-separated cells, quoted cells with "" for a quote (commas and
// line ends allowed inside), records ended by CRLF or LF, the last one
// with or without a line end. Lines with nothing on them are skipped. Refused,
// with the line: a NUL byte, bytes that are no UTF-8, a quote inside an
// unquoted cell, text after a closing quote, a carriage return without its
// line feed outside quotes, a quote that never closes (named by the line it
// opens on).
std::variant<QList<CsvRecord>, CsvError> readCsv(QByteArrayView data);

// A cell as a spreadsheet should read it back: a text a spreadsheet would
// run as a formula (one that starts with =, +, -, @, a tab or a carriage
// return and is not a plain number) gets a leading apostrophe; a cell with a
// comma, a quote, a line end, or a blank at either end is quoted.
QString csvCell(const QString &text);

// A whole record: the cells as csvCell gives them, separated by commas and
// ended by CRLF, in UTF-8.
QByteArray csvRecord(const QStringList &cells);

} // namespace grading
