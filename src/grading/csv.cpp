/*
 * Reads CSV bytes into records and writes cells back as CSV. Reading strips a leading UTF-8 byte
 * order mark, decodes the whole input, refuses NUL bytes and bytes that are not UTF-8 with the
 * line of the first one, then walks the text one character at a time through a cell state machine,
 * giving each record the 1-based line it starts on. Writing quotes a cell only where needed, marks
 * cells a spreadsheet would take for a formula with a leading apostrophe, and ends each record in
 * CRLF.
 */
#include "grading/csv.h"

#include <QStringDecoder>

namespace grading {

namespace {

constexpr QByteArrayView ByteOrderMark("\xEF\xBB\xBF");

// The line (1-based) that holds the byte at offset.
int lineAt(QByteArrayView data, qsizetype offset) {
    // Counts line feeds before offset: an offset on the first line gives 1, one after two line
    // feeds gives 3.
    return int(data.first(offset).count('\n')) + 1;
}

// The first line whose bytes are no UTF-8. Line feeds never occur inside a
// UTF-8 sequence, so each line is judged on its own.
int firstInvalidLine(QByteArrayView data) {
    int line = 1;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        // The last line may lack a line feed; it then runs to the end of the data.
        if (end < 0)
            end = data.size() - 1;
        // A fresh decoder for each line keeps one line's error from reaching the next.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString ignored = decoder(data.sliced(start, end - start + 1));
        if (decoder.hasError())
            return line;
        start = end + 1;
        ++line;
    }
    return line;
}

// The text of the whole input, or the first line whose bytes are refused.
std::variant<QString, CsvError> decode(QByteArrayView data) {
    // A NUL byte is valid UTF-8, so it is looked for apart from decoding.
    if (const qsizetype nul = data.indexOf('\0'); nul >= 0) {
        // A bad byte on an earlier line is reported first.
        const int line = lineAt(data, nul);
        // With no bad byte before the NUL this returns one past the lines it saw, never below the
        // NUL's line, so the NUL is reported.
        const int invalid = firstInvalidLine(data.first(nul));
        if (invalid < line)
            return CsvError{invalid, QStringLiteral("invalid UTF-8")};
        return CsvError{line, QStringLiteral("NUL byte")};
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(data);
    if (decoder.hasError())
        return CsvError{firstInvalidLine(data), QStringLiteral("invalid UTF-8")};
    return text;
}

} // namespace

QString CsvError::message() const {
    return QStringLiteral("line %1: %2").arg(line).arg(reason);
}

std::variant<QList<CsvRecord>, CsvError> readCsv(QByteArrayView data) {
    // Stripped before decoding, so the mark never becomes part of the first cell.
    if (data.startsWith(ByteOrderMark))
        data = data.sliced(ByteOrderMark.size());
    std::variant<QString, CsvError> decoded = decode(data);
    if (auto *error = std::get_if<CsvError>(&decoded))
        return *error;
    const QString &text = std::get<QString>(decoded);

    QList<CsvRecord> records;
    CsvRecord record;
    QString cell;
    int line = 1;
    // The line an open quote began on, so an unterminated quote is reported there rather than at
    // the end of the input.
    int quoteLine = 0;
    // Where the reader stands within a cell.
    enum { CellStart, Unquoted, Quoted, AfterQuote } state = CellStart;
    // False between records: blank lines are skipped and record.line is the line of the record's
    // first character.
    bool recordStarted = false;

    const auto endCell = [&] {
        record.cells.append(cell);
        cell.clear();
        state = CellStart;
    };
    // endRecord closes the last cell, so a,b gives two cells and a, gives a and an empty cell.
    const auto endRecord = [&] {
        // A line with nothing on it is no record.
        if (recordStarted) {
            endCell();
            records.append(std::move(record));
        }
        record = CsvRecord();
        recordStarted = false;
        state = CellStart;
    };

    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (!recordStarted) {
            if (c == u'\n') {
                ++line;
                continue;
            }
            // A CR before an LF on an otherwise empty line is skipped too; a lone CR starts a
            // record and is refused below.
            if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
                continue;
            recordStarted = true;
            record.line = line;
        }
        switch (state) {
        case Quoted:
            if (c == u'"') {
                // A doubled quote inside quotes is one literal quote: "a""b" gives a"b.
                if (i + 1 < size && text.at(i + 1) == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    state = AfterQuote;
                }
            } else {
                // A line feed inside quotes belongs to the cell but still counts toward later line
                // numbers.
                if (c == u'\n')
                    ++line;
                cell += c;
            }
            continue;
        case CellStart:
            if (c == u'"') {
                state = Quoted;
                quoteLine = line;
                continue;
            }
            break;
        case AfterQuote:
            // After a closing quote only a comma or a line end may follow: "ab"c is refused.
            if (c != u',' && c != u'\r' && c != u'\n')
                return CsvError{line, QStringLiteral("text after a closing quote")};
            break;
        case Unquoted:
            if (c == u'"')
                return CsvError{line, QStringLiteral("quote inside an unquoted cell")};
            break;
        }
        // Outside quotes.
        if (c == u',') {
            endCell();
        } else if (c == u'\n') {
            endRecord();
            ++line;
        } else if (c == u'\r') {
            // A CR followed by an LF is dropped; the LF then ends the record.
            if (i + 1 >= size || text.at(i + 1) != u'\n')
                return CsvError{line, QStringLiteral("carriage return without a line feed")};
        } else {
            cell += c;
            state = Unquoted;
        }
    }
    if (state == Quoted)
        return CsvError{quoteLine, QStringLiteral("unterminated quote")};
    // Keeps a last record that has no final line feed; after a final line feed recordStarted is
    // false and nothing is added.
    endRecord();
    return records;
}

namespace {

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// A signed number a spreadsheet reads as a number, not as a formula: an
// optional sign, digits, a point or comma with digits, an exponent.
bool isPlainNumber(const QString &cell) {
    // Examples: -1.5e3 and +3. are plain numbers; -, 1e and -A1 are not.
    const qsizetype size = cell.size();
    qsizetype i = 0;
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < size && isAsciiDigit(cell.at(i)))
            ++i;
        return i - start;
    };
    if (i < size && (cell.at(i) == u'+' || cell.at(i) == u'-'))
        ++i;
    if (digits() == 0)
        return false;
    if (i < size && (cell.at(i) == u'.' || cell.at(i) == u',')) {
        ++i;
        digits();
    }
    if (i < size && (cell.at(i) == u'e' || cell.at(i) == u'E')) {
        ++i;
        if (i < size && (cell.at(i) == u'+' || cell.at(i) == u'-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == size;
}

} // namespace

QString csvCell(const QString &text) {
    QString cell = text;
    if (!cell.isEmpty()) {
        const QChar first = cell.front();
        // A formula-like cell that is not a plain number gets a leading apostrophe: -12.5 stays as
        // it is, -A1 becomes '-A1.
        const bool formulaStart = first == u'=' || first == u'+' || first == u'-' ||
                                  first == u'@' || first == u'\t' || first == u'\r';
        if (formulaStart && !isPlainNumber(cell))
            cell.prepend(u'\'');
    }
    // Checked after the apostrophe is added; leading and trailing spaces are quoted as well so
    // that readers keep them.
    const bool needsQuotes = cell.contains(u',') || cell.contains(u'"') || cell.contains(u'\n') ||
                             cell.contains(u'\r') || cell.startsWith(u' ') || cell.endsWith(u' ');
    if (!needsQuotes)
        return cell;
    // Inner quotes are doubled: a"b is written "a""b".
    cell.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + cell + u'"';
}

QByteArray csvRecord(const QStringList &cells) {
    QString line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += u',';
        line += csvCell(cells.at(i));
    }
    // Every record ends in CRLF and is encoded as UTF-8, with no byte order mark added here.
    line += QStringLiteral("\r\n");
    return line.toUtf8();
}

} // namespace grading
