#pragma once

#include "grading/sheet.h"
#include "grading/textdecoding.h"

#include <QIODevice>

namespace grading {

// Rows of delimited text as RFC 4180 describes it, in pieces: cells
// separated by the separator the header row uses most (comma, semicolon or
// tab), quoted cells with "" for a quote (separators and line ends allowed
// inside), lines ended by CRLF, LF or CR.
//
// A fault in one row is that row's fault and the reading goes on: a quote
// inside an unquoted cell or text after a closing quote is kept as text up
// to the next separator; a NUL character or bytes of another encoding are
// left out. A quote that does not close before the end of the file (or
// within MaximumQuotedText characters) ends its row at the line end where
// it would have run on, and reading goes on at the next line, so that a
// stray opening quote costs its own row only.
class DelimitedReader final : public SheetReader {
  public:
    // The longest quoted cell: a longer one is taken for a quote that never
    // closes.
    static constexpr qsizetype MaximumQuotedText = 16 * 1024;

    // start: the bytes already read from the device, read first.
    DelimitedReader(QIODevice &device, QByteArray start, const TextEncoding &encoding);
    bool next(SheetRow &row) override;
    QString failure() const override { return {}; }
    SheetFormat format() const override;

  private:
    // Makes the character at index available; false at the end of the text.
    bool reach(qsizetype index);
    QChar findSeparator();
    bool readRecord(SheetRow &row);

    TextSource m_source;
    TextEncoding m_encoding;
    QString m_text;
    // Where the next record starts in m_text, and its line.
    qsizetype m_position = 0;
    int m_line = 1;
    bool m_ended = false;
    QChar m_separator = u',';
};

} // namespace grading
