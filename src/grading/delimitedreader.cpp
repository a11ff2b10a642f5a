#include "grading/delimitedreader.h"

namespace grading {

namespace {

// Text kept ahead of the record being read before it is dropped.
constexpr qsizetype CompactAfter = 256 * 1024;

bool isLineEnd(QChar c) {
    return c == u'\n' || c == u'\r';
}

QString faultText(const char16_t *text) {
    return QString::fromUtf16(text);
}

} // namespace

DelimitedReader::DelimitedReader(QIODevice &device, QByteArray start, const TextEncoding &encoding)
    : m_source(device, std::move(start), encoding), m_encoding(encoding) {
    m_separator = findSeparator();
}

SheetFormat DelimitedReader::format() const {
    SheetFormat format;
    format.kind = SheetFormat::DelimitedText;
    format.encoding = m_encoding.name;
    format.encodingDetected = m_encoding.detected;
    format.separator = m_separator;
    return format;
}

bool DelimitedReader::reach(qsizetype index) {
    while (index >= m_text.size()) {
        if (m_ended)
            return false;
        const QString piece = m_source.read();
        if (piece.isEmpty()) {
            m_ended = true;
            return false;
        }
        m_text += piece;
    }
    return true;
}

// The separator the first row with content uses most, outside quotes; a
// comma when it uses none.
QChar DelimitedReader::findSeparator() {
    qsizetype commas = 0;
    qsizetype semicolons = 0;
    qsizetype tabs = 0;
    bool quoted = false;
    bool content = false;
    for (qsizetype i = 0; reach(i); ++i) {
        const QChar c = m_text.at(i);
        if (c == u'"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (isLineEnd(c)) {
            if (content)
                break;
        } else if (c == u',') {
            ++commas;
        } else if (c == u';') {
            ++semicolons;
        } else if (c == u'\t') {
            ++tabs;
        }
        if (c != u' ' && !isLineEnd(c))
            content = true;
        // A header is short: a line this long with no separator is no header.
        if (i > MaximumQuotedText)
            break;
    }
    if (semicolons > commas && semicolons >= tabs)
        return u';';
    if (tabs > commas && tabs > semicolons)
        return u'\t';
    return u',';
}

bool DelimitedReader::next(SheetRow &row) {
    for (;;) {
        if (m_position > CompactAfter) {
            m_text.remove(0, m_position);
            m_position = 0;
        }
        if (!reach(m_position))
            return false;
        row = SheetRow();
        if (readRecord(row))
            return true;
    }
}

// Reads one record from m_position on; true when it has content or a
// fault. Leaves m_position and m_line at the next record.
bool DelimitedReader::readRecord(SheetRow &row) {
    row.number = m_line;
    QStringList cells;
    cells.reserve(8);
    // One buffer for every cell of the row: each cell is copied out trimmed.
    QString cell;
    cell.reserve(64);
    enum { CellStart, Unquoted, Quoted, AfterQuote } state = CellStart;
    // Where to go on when the cell's quote never closes: after the first
    // line end inside it, with that line's number; and the cell's text up
    // to that line end.
    qsizetype resumeAt = -1;
    int resumeLine = 0;
    qsizetype textBeforeLineEnd = 0;
    int line = m_line;
    const bool decodingFailed = m_source.hadError();

    const auto setFault = [&row, &cells](const QString &fault, bool aboutCell = true) {
        if (!row.fault.isEmpty())
            return;
        row.fault = fault;
        row.faultColumn = aboutCell ? int(cells.size()) : -1;
    };
    const auto endCell = [&] {
        cells.append(trimmedCell(cell));
        // Keeps the buffer's room, unlike clear().
        cell.resize(0);
        state = CellStart;
    };
    const auto unterminated = [&](qsizetype end) {
        setFault(faultText(u"引号没有闭合"));
        if (resumeAt >= 0) {
            cell.truncate(textBeforeLineEnd);
            m_position = resumeAt;
            m_line = resumeLine;
        } else {
            m_position = end;
            m_line = line;
        }
        endCell();
    };

    qsizetype i = m_position;
    for (;;) {
        if (!reach(i)) {
            if (state == Quoted) {
                unterminated(i);
            } else {
                endCell();
                m_position = i;
                m_line = line;
            }
            break;
        }
        const QChar c = m_text.at(i);
        if (c == u'\0') {
            setFault(faultText(u"含有空字符（NUL）"));
            ++i;
            continue;
        }
        if (c == QChar::ReplacementCharacter && (decodingFailed || m_source.hadError()))
            setFault(QString::fromUtf16(u"含有不能按 %1 读出的字节").arg(m_encoding.name));
        if (state == Quoted) {
            if (c == u'"') {
                if (reach(i + 1) && m_text.at(i + 1) == u'"') {
                    cell += u'"';
                    i += 2;
                } else {
                    state = AfterQuote;
                    ++i;
                }
                continue;
            }
            if (isLineEnd(c)) {
                const qsizetype end =
                    c == u'\r' && reach(i + 1) && m_text.at(i + 1) == u'\n' ? i + 2 : i + 1;
                ++line;
                if (resumeAt < 0) {
                    resumeAt = end;
                    resumeLine = line;
                    textBeforeLineEnd = cell.size();
                }
                cell += m_text.mid(i, end - i);
                i = end;
            } else {
                cell += c;
                ++i;
            }
            if (cell.size() > MaximumQuotedText) {
                unterminated(i);
                break;
            }
            continue;
        }
        if (state == CellStart && c == u'"') {
            state = Quoted;
            resumeAt = -1;
            ++i;
            continue;
        }
        if (c == m_separator) {
            endCell();
            ++i;
            continue;
        }
        if (isLineEnd(c)) {
            endCell();
            i += c == u'\r' && reach(i + 1) && m_text.at(i + 1) == u'\n' ? 2 : 1;
            m_position = i;
            ++line;
            m_line = line;
            break;
        }
        // Blanks before an opening quote or after a closing one are no text.
        if ((state == CellStart || state == AfterQuote) && (c == u' ' || c == u'\u3000')) {
            ++i;
            continue;
        }
        if (state == AfterQuote)
            setFault(faultText(u"右引号后还有文字"));
        else if (c == u'"')
            setFault(faultText(u"没有引号的单元格中有引号"));
        state = Unquoted;
        cell += c;
        ++i;
    }
    row.cells = std::move(cells);
    return dropTrailingEmptyCells(row.cells) || !row.fault.isEmpty();
}

} // namespace grading
