/*
 * Writes a graded table as CSV: gradedCsv builds the whole text in memory, while GradedCsvWriter
 * takes the headings and then each row in turn and gathers their records into a buffer that goes
 * to the device whenever it reaches PieceSize. A writer is used in order: construct,
 * writeHeadings, write each row, then finish to write the last gathered piece. Once one device
 * write falls short, the message is kept in m_failure and every later record is dropped.
 */
#include "grading/gradedcsv.h"

#include "grading/csv.h"

namespace grading {

QByteArray gradedCsv(const GradedTable &table, ByteOrderMark mark) {
    QByteArray csv;
    if (mark == ByteOrderMark::With)
        csv += "\xEF\xBB\xBF";
    QStringList headings;
    for (const GradedColumn &column : table.columns)
        headings.append(column.heading);
    csv += csvRecord(headings);
    for (const StudentRow &row : table.rows)
        csv += csvRecord(row.cells);
    return csv;
}

namespace {

// Records are gathered into pieces of this size before they are written.
constexpr qsizetype PieceSize = 1 << 16;

} // namespace

GradedCsvWriter::GradedCsvWriter(QIODevice &device, ByteOrderMark mark, const QString &what)
    : m_device(device), m_what(what) {
    // A quarter of a piece to spare, so the record that carries the buffer past PieceSize usually
    // fits without growing it.
    m_gathered.reserve(PieceSize + PieceSize / 4);
    if (mark == ByteOrderMark::With)
        m_gathered += "\xEF\xBB\xBF";
}

GradedCsvWriter::~GradedCsvWriter() = default;

void GradedCsvWriter::writeHeadings(const QList<GradedColumn> &columns) {
    QStringList headings;
    for (const GradedColumn &column : columns)
        headings.append(column.heading);
    append(csvRecord(headings));
}

void GradedCsvWriter::write(const StudentRow &row) {
    append(csvRecord(row.cells));
}

bool GradedCsvWriter::finish() {
    writeGathered();
    return m_failure.isEmpty();
}

void GradedCsvWriter::append(const QByteArray &record) {
    if (!m_failure.isEmpty())
        return;
    m_gathered += record;
    // The piece goes out as soon as it holds at least 65,536 bytes, so one piece can be a little
    // larger than that.
    if (m_gathered.size() >= PieceSize)
        writeGathered();
}

void GradedCsvWriter::writeGathered() {
    if (m_failure.isEmpty() && !m_gathered.isEmpty() &&
        m_device.write(m_gathered) != m_gathered.size())
        m_failure = QStringLiteral("cannot write %1: %2").arg(m_what, m_device.errorString());
    // Emptied even after a failure, so what was gathered then is discarded.
    m_gathered.resize(0);
}

} // namespace grading
