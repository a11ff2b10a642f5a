#pragma once

#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace grading {

class UnbufferedTemporaryFile;

// How much of a workbook's shared strings is held where.
struct SharedStringLimits {
    // The memory the first strings may take, their text and where each
    // ends; the strings after them go to temporary files.
    qsizetype memoryBudget = 2 * 1024 * 1024;
    // The most the strings may take in all, memory and files: more is taken
    // for a broken or hostile workbook (a zip bomb) rather than a class
    // sheet, which would otherwise fill the temporary folder.
    qint64 maximumBytes = qint64(1) << 30;
};

// A workbook's shared strings, added once in order and then looked up by
// their index as the rows refer to them. Every text cell of a sheet (each
// student's id, each name) is a shared string, so their number grows with
// the sheet: the first ones are kept in memory up to a budget, the rest
// written to two temporary files, removed with the store: their text one
// after the other (UTF-16, as QString holds it), and the end of each in
// the text, a fixed-width record a string, so that the index does not grow
// in memory either. Spreadsheets number their shared strings in the order
// the cells first use them, so rows mostly read them in order, a column or
// two at a time: a lookup reads the block of strings around the one asked
// for and keeps the last few blocks; a lookup that jumps far from the last
// ones reads only its own string. Nothing is memory-mapped: mapped pages
// count in the resident size.
class SharedStrings {
  public:
    explicit SharedStrings(const SharedStringLimits &limits = {});
    ~SharedStrings();
    SharedStrings(const SharedStrings &) = delete;
    SharedStrings &operator=(const SharedStrings &) = delete;

    enum class Added { Kept, TooLarge, Failed };
    // Adds the next string. TooLarge: the strings would take more than the
    // limit; Failed: a temporary file could not be written (failure()).
    Added append(QStringView text);
    // Writes out what is still waiting for the files; false when that
    // fails (failure()). Lookups come after it.
    bool finish();

    qsizetype size() const { return m_memoryEnds.size() + m_fileCount; }
    // The string at index, 0 <= index < size(); none when the files cannot
    // be read back (failure() names the file).
    std::optional<QString> at(qsizetype index);
    QString failure() const { return m_failure; }

    // The temporary files, text and ends, empty names while nothing was
    // written to them: for the tests, which damage them.
    QString textFileName() const;
    QString endsFileName() const;

  private:
    // A run of strings in the files: where each begins in the text file
    // and where the last ends (one more bound than strings), and their
    // text when it is short enough to keep.
    struct Block {
        qint64 number = -1;
        QList<quint64> bounds;
        QString text;
        bool hasText = false;
        quint64 lastUse = 0;
    };
    using File = UnbufferedTemporaryFile;

    bool openFiles();
    bool flushPending();
    Block *cachedBlock(qint64 number);
    bool jumpsFar(qint64 number);
    Block *loadBlock(qint64 number);
    bool readBounds(qint64 first, qint64 count, quint64 *bounds);
    std::optional<QString> readText(quint64 begin, quint64 end);
    bool readFully(File &file, qint64 offset, char *data, qint64 size);
    bool fail(const File &file, const QString &what);

    SharedStringLimits m_limits;
    // The strings held in memory one after the other, and where each ends.
    QString m_memoryText;
    QList<qsizetype> m_memoryEnds;
    // Whether the budget is spent: every later string goes to the files.
    bool m_spilling = false;
    // Bytes the strings take so far, memory and files, for the limit.
    qint64 m_bytes = 0;

    std::unique_ptr<File> m_textFile;
    std::unique_ptr<File> m_endsFile;
    // Strings in the files, and characters of text in them.
    qint64 m_fileCount = 0;
    quint64 m_fileText = 0;
    // What is to be written to the files next, in pieces.
    QByteArray m_pendingText;
    QByteArray m_pendingEnds;

    // The blocks read last, and the blocks of the last lookups that missed
    // them: a lookup near one of those starts reading its block whole.
    std::array<Block, 4> m_blocks;
    std::array<qint64, 4> m_recentMisses;
    qsizetype m_nextMiss = 0;
    quint64 m_lookups = 0;

    QString m_failure;
};

} // namespace grading
