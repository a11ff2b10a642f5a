#include "grading/sharedstrings.h"

#include "grading/temporaryfile.h"

#include <QDir>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace grading {

namespace {

// What waits for the files is written in pieces of this size.
constexpr qsizetype PieceBytes = 64 * 1024;
// Strings whose ends are read from the file at a time (8 kB of records).
constexpr qint64 BlockStrings = 1024;
// A block's text is read with it up to this many characters (128 kB), else
// each string on its own: ids and names are short, and a block of them is
// a few tens of kilobytes.
constexpr quint64 BlockTextCharacters = 64 * 1024;
// A string in memory takes its characters and where it ends.
constexpr qint64 EndBytes = sizeof(qsizetype);

qint64 bytesOf(QStringView text) {
    return qint64(text.size()) * qint64(sizeof(QChar)) + EndBytes;
}

} // namespace

SharedStrings::SharedStrings(const SharedStringLimits &limits) : m_limits(limits) {
    m_recentMisses.fill(-1);
}

SharedStrings::~SharedStrings() = default;

SharedStrings::Added SharedStrings::append(QStringView text) {
    const qint64 bytes = bytesOf(text);
    if (m_bytes + bytes > m_limits.maximumBytes)
        return Added::TooLarge;
    m_bytes += bytes;
    if (!m_spilling) {
        const qint64 held = qint64(m_memoryText.size()) * qint64(sizeof(QChar)) +
                            qint64(m_memoryEnds.size()) * EndBytes;
        if (held + bytes <= m_limits.memoryBudget) {
            m_memoryText += text;
            m_memoryEnds.append(m_memoryText.size());
            return Added::Kept;
        }
        // The strings in memory are all there will be: no room for growth.
        m_spilling = true;
        m_memoryText.squeeze();
        m_memoryEnds.squeeze();
        if (!openFiles())
            return Added::Failed;
    }
    m_pendingText.append(reinterpret_cast<const char *>(text.utf16()),
                         text.size() * qsizetype(sizeof(QChar)));
    m_fileText += quint64(text.size());
    const quint64 end = m_fileText;
    m_pendingEnds.append(reinterpret_cast<const char *>(&end), sizeof end);
    ++m_fileCount;
    if (m_pendingText.size() >= PieceBytes || m_pendingEnds.size() >= PieceBytes)
        return flushPending() ? Added::Kept : Added::Failed;
    return Added::Kept;
}

bool SharedStrings::finish() {
    m_memoryText.squeeze();
    m_memoryEnds.squeeze();
    if (!m_spilling)
        return true;
    if (!flushPending())
        return false;
    m_pendingText = QByteArray();
    m_pendingEnds = QByteArray();
    return true;
}

QString SharedStrings::textFileName() const {
    return m_textFile ? m_textFile->fileName() : QString();
}

QString SharedStrings::endsFileName() const {
    return m_endsFile ? m_endsFile->fileName() : QString();
}

bool SharedStrings::openFiles() {
    const QDir temporary(QDir::tempPath());
    m_textFile =
        std::make_unique<File>(temporary.filePath(QStringLiteral("diheng-strings-XXXXXX")));
    m_endsFile =
        std::make_unique<File>(temporary.filePath(QStringLiteral("diheng-string-ends-XXXXXX")));
    for (File *file : {m_textFile.get(), m_endsFile.get()}) {
        if (!file->openUnbuffered()) {
            m_failure = QString::fromUtf16(u"共享字符串的临时文件在 %1 中建不起来：%2")
                            .arg(QDir::toNativeSeparators(temporary.path()), file->errorString());
            return false;
        }
    }
    return true;
}

bool SharedStrings::flushPending() {
    const auto write = [this](File &file, QByteArray &pending) {
        if (file.write(pending) != pending.size())
            return fail(file, QString::fromUtf16(u"写不进：%1").arg(file.errorString()));
        pending.resize(0);
        return true;
    };
    return write(*m_textFile, m_pendingText) && write(*m_endsFile, m_pendingEnds);
}

bool SharedStrings::fail(const File &file, const QString &what) {
    m_failure = QString::fromUtf16(u"共享字符串的临时文件 %1 %2")
                    .arg(QDir::toNativeSeparators(file.fileName()), what);
    for (Block &block : m_blocks)
        block = Block();
    return false;
}

bool SharedStrings::readFully(File &file, qint64 offset, char *data, qint64 size) {
#ifdef Q_OS_UNIX
    // One call a read, where seeking and reading are two: a sheet whose rows
    // use the strings out of order reads one string a lookup.
    while (size > 0) {
        const ssize_t read = ::pread(file.handle(), data, size_t(size), off_t(offset));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return fail(file, QString::fromUtf16(u"读不出：%1").arg(qt_error_string(errno)));
        if (read == 0)
            return fail(file, QString::fromUtf16(u"读不出：比写进去的短"));
        data += read;
        offset += read;
        size -= read;
    }
#else
    if (!file.seek(offset))
        return fail(file, QString::fromUtf16(u"读不出：%1").arg(file.errorString()));
    while (size > 0) {
        const qint64 read = file.read(data, size);
        if (read < 0)
            return fail(file, QString::fromUtf16(u"读不出：%1").arg(file.errorString()));
        if (read == 0)
            return fail(file, QString::fromUtf16(u"读不出：比写进去的短"));
        data += read;
        size -= read;
    }
#endif
    return true;
}

// Where count strings of the files from first on begin, and where the last
// ends: the end of the string before first, then the ends of the count.
bool SharedStrings::readBounds(qint64 first, qint64 count, quint64 *bounds) {
    constexpr qint64 Record = sizeof(quint64);
    const bool read =
        first == 0 ? (bounds[0] = 0, readFully(*m_endsFile, 0, reinterpret_cast<char *>(bounds + 1),
                                               count * Record))
                   : readFully(*m_endsFile, (first - 1) * Record, reinterpret_cast<char *>(bounds),
                               (count + 1) * Record);
    if (!read)
        return false;
    // Records changed behind the store's back must not make it read
    // anywhere: ends only grow, and stay within the text written.
    for (qint64 i = 1; i <= count; ++i) {
        if (bounds[i] < bounds[i - 1] || bounds[i] > m_fileText)
            return fail(*m_endsFile, QString::fromUtf16(u"读出来与写进去的不同"));
    }
    return true;
}

std::optional<QString> SharedStrings::readText(quint64 begin, quint64 end) {
    QString text(qsizetype(end - begin), Qt::Uninitialized);
    if (!readFully(*m_textFile, qint64(begin * sizeof(QChar)),
                   reinterpret_cast<char *>(text.data()),
                   qint64(end - begin) * qint64(sizeof(QChar))))
        return std::nullopt;
    return text;
}

SharedStrings::Block *SharedStrings::cachedBlock(qint64 number) {
    for (Block &block : m_blocks) {
        if (block.number == number)
            return &block;
    }
    return nullptr;
}

// Whether a lookup in block number is far from where the last lookups
// that missed the blocks kept were: then it reads only its own string.
// Otherwise the rows are reading on in order, and its block is read whole.
bool SharedStrings::jumpsFar(qint64 number) {
    const bool near = std::any_of(m_recentMisses.begin(), m_recentMisses.end(),
                                  [number](qint64 missed) {
                                      return missed >= 0 && std::abs(missed - number) <= 1;
                                  }) ||
                      std::any_of(m_blocks.begin(), m_blocks.end(), [number](const Block &block) {
                          return block.number >= 0 && std::abs(block.number - number) <= 1;
                      });
    m_recentMisses[m_nextMiss] = number;
    m_nextMiss = (m_nextMiss + 1) % qsizetype(m_recentMisses.size());
    return !near;
}

SharedStrings::Block *SharedStrings::loadBlock(qint64 number) {
    Block *block =
        std::min_element(m_blocks.begin(), m_blocks.end(),
                         [](const Block &a, const Block &b) { return a.lastUse < b.lastUse; });
    *block = Block();
    const qint64 first = number * BlockStrings;
    const qint64 count = std::min(BlockStrings, m_fileCount - first);
    block->bounds.resize(count + 1);
    if (!readBounds(first, count, block->bounds.data()))
        return nullptr;
    const quint64 begin = block->bounds.constFirst();
    const quint64 end = block->bounds.constLast();
    if (end - begin <= BlockTextCharacters) {
        std::optional<QString> text = readText(begin, end);
        if (!text)
            return nullptr;
        block->text = std::move(*text);
        block->hasText = true;
    }
    block->number = number;
    return block;
}

std::optional<QString> SharedStrings::at(qsizetype index) {
    Q_ASSERT(index >= 0 && index < size());
    if (index < m_memoryEnds.size()) {
        const qsizetype begin = index == 0 ? 0 : m_memoryEnds.at(index - 1);
        return m_memoryText.sliced(begin, m_memoryEnds.at(index) - begin);
    }
    const qint64 inFiles = index - m_memoryEnds.size();
    const qint64 number = inFiles / BlockStrings;
    Block *block = cachedBlock(number);
    if (!block && jumpsFar(number)) {
        quint64 bounds[2];
        if (!readBounds(inFiles, 1, bounds))
            return std::nullopt;
        return bounds[0] == bounds[1] ? QString() : readText(bounds[0], bounds[1]);
    }
    if (!block && !(block = loadBlock(number)))
        return std::nullopt;
    block->lastUse = ++m_lookups;
    const qsizetype inBlock = qsizetype(inFiles - number * BlockStrings);
    const quint64 begin = block->bounds.at(inBlock);
    const quint64 end = block->bounds.at(inBlock + 1);
    if (begin == end)
        return QString();
    if (!block->hasText)
        return readText(begin, end);
    const quint64 blockBegin = block->bounds.constFirst();
    return block->text.sliced(qsizetype(begin - blockBegin), qsizetype(end - begin));
}

} // namespace grading
