/*
 * Keeps data that may outgrow memory in temporary files. SpooledLines gathers lines as UTF-8 and,
 * once past its byte budget, moves them to a file; it hands them back from the file first, then
 * from memory. SortedPairs sorts each full batch of pairs and writes it to the file as a run of
 * fixed-size records; when read, it merges all runs and the pairs still in memory through a heap.
 * RepeatedIds feeds id fingerprints with their lines into one SortedPairs, then feeds the repeats
 * it finds into a second one ordered by line. When a file cannot be written, the data stays in
 * memory and no further spill is tried.
 */
#include "grading/spool.h"

#include "grading/temporaryfile.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <optional>
#include <queue>

namespace grading {

namespace {

// One record in the file is the 8-byte key followed by the 4-byte value, with no padding.
constexpr qint64 PairBytes = 12;
constexpr qint64 ReadPieceBytes = 64 * 1024;

std::unique_ptr<QTemporaryFile> openedTemporaryFile() {
    auto file = std::make_unique<UnbufferedTemporaryFile>();
    if (!file->openUnbuffered())
        return nullptr;
    return file;
}

} // namespace

SpooledLines::SpooledLines(qsizetype bytesInMemory) : m_budget(bytesInMemory) {}

SpooledLines::~SpooledLines() = default;

void SpooledLines::append(const QString &line) {
    m_memory += line.toUtf8();
    m_memory += '\n';
    // Once a write has failed, lines only gather in memory and the budget no longer applies.
    if (m_memory.size() > m_budget && !m_fileFailed)
        spill();
}

void SpooledLines::spill() {
    if (!m_file)
        m_file = openedTemporaryFile();
    const qint64 before = m_file ? m_file->size() : 0;
    if (!m_file || m_file->write(m_memory) != m_memory.size() || !m_file->flush()) {
        // Kept in memory from here on, the file cut back to the whole lines
        // it took before.
        if (m_file)
            m_file->resize(before);
        m_fileFailed = true;
        return;
    }
    m_memory.clear();
}

bool SpooledLines::read(const std::function<void(const QString &)> &take) const {
    if (m_file) {
        if (!m_file->seek(0))
            return false;
        // One decoder serves all pieces, so a character whose bytes fall on both sides of a piece
        // boundary still decodes whole.
        QStringDecoder decoder(QStringDecoder::Utf8);
        while (!m_file->atEnd()) {
            const QByteArray piece = m_file->read(ReadPieceBytes);
            if (piece.isEmpty())
                return false;
            take(decoder.decode(piece));
        }
    }
    // The lines in memory come after those in the file, which keeps the order they were appended
    // in.
    if (!m_memory.isEmpty())
        take(QString::fromUtf8(m_memory));
    return true;
}

SortedPairs::SortedPairs(std::size_t pairsInMemory)
    : m_budget(std::max<std::size_t>(pairsInMemory, 1)) {}

SortedPairs::~SortedPairs() = default;

void SortedPairs::add(quint64 key, qint32 value) {
    m_pairs.push_back({key, value});
    if (m_pairs.size() >= m_budget && !m_fileFailed)
        spill();
}

void SortedPairs::spill() {
    std::sort(m_pairs.begin(), m_pairs.end());
    if (!m_file)
        m_file = openedTemporaryFile();
    // A run starts where the last whole run ends, so any bytes left by a failed write are
    // overwritten.
    const qint64 start = m_runEnds.empty() ? 0 : m_runEnds.back();
    bool written = m_file && m_file->seek(start * PairBytes);
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min<std::size_t>(m_pairs.size(), 4096)) * PairBytes);
    for (std::size_t i = 0; written && i < m_pairs.size(); ++i) {
        char record[PairBytes];
        std::memcpy(record, &m_pairs[i].key, 8);
        std::memcpy(record + 8, &m_pairs[i].value, 4);
        bytes.append(record, PairBytes);
        if (bytes.size() >= ReadPieceBytes || i + 1 == m_pairs.size()) {
            written = m_file->write(bytes) == bytes.size();
            bytes.clear();
        }
    }
    if (!written || !m_file->flush()) {
        // The pairs stay in memory from here on; the runs before are whole.
        m_fileFailed = true;
        return;
    }
    m_runEnds.push_back(start + qint64(m_pairs.size()));
    m_pairs.clear();
}

bool SortedPairs::read(const std::function<void(quint64, qint32)> &take) {
    std::sort(m_pairs.begin(), m_pairs.end());
    bool whole = true;

    // Each sorted run read a piece at a time: the file's runs and, last,
    // the pairs still in memory.
    struct Run {
        qint64 next = 0;
        qint64 end = 0;
        std::vector<Pair> piece;
        std::size_t at = 0;
        bool inMemory = false;
    };
    std::vector<Run> runs;
    qint64 begin = 0;
    for (const qint64 end : m_runEnds) {
        runs.push_back({begin, end, {}, 0, false});
        begin = end;
    }
    runs.push_back({0, 0, {}, 0, true});
    // Each file run reads at most this many pairs at a time. For example, a budget of 65536 with
    // two file runs plus the memory run gives 21845.
    const qint64 piecePairs = std::max<qint64>(256, qint64(m_budget) / qint64(runs.size()));

    // The run's next pair, reading its next piece when the last is used up.
    const auto current = [&](Run &run) -> const Pair * {
        if (run.inMemory)
            return run.at < m_pairs.size() ? &m_pairs[run.at] : nullptr;
        if (run.at < run.piece.size())
            return &run.piece[run.at];
        if (run.next >= run.end)
            return nullptr;
        const qint64 count = std::min(piecePairs, run.end - run.next);
        QByteArray bytes;
        if (m_file->seek(run.next * PairBytes))
            bytes = m_file->read(count * PairBytes);
        // A short or failed read ends this run and makes read() return false; the other runs carry
        // on.
        if (bytes.size() != count * PairBytes) {
            whole = false;
            run.next = run.end;
            return nullptr;
        }
        run.piece.resize(std::size_t(count));
        for (qint64 i = 0; i < count; ++i) {
            std::memcpy(&run.piece[std::size_t(i)].key, bytes.constData() + i * PairBytes, 8);
            std::memcpy(&run.piece[std::size_t(i)].value, bytes.constData() + i * PairBytes + 8, 4);
        }
        run.next += count;
        run.at = 0;
        return &run.piece[0];
    };

    using Head = std::pair<Pair, std::size_t>;
    // priority_queue keeps its greatest element on top, so the inverted comparison keeps the
    // smallest pair there.
    const auto later = [](const Head &a, const Head &b) { return b.first < a.first; };
    std::priority_queue<Head, std::vector<Head>, decltype(later)> heads(later);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (const Pair *record = current(runs[i]))
            heads.push({*record, i});
    }
    while (!heads.empty()) {
        const auto [pair, index] = heads.top();
        heads.pop();
        take(pair.key, pair.value);
        ++runs[index].at;
        if (const Pair *next = current(runs[index]))
            heads.push({*next, index});
    }
    return whole;
}

RepeatedIds::RepeatedIds(std::size_t pairsInMemory)
    : m_budget(pairsInMemory), m_ids(pairsInMemory) {}

void RepeatedIds::add(const QString &id, int line) {
    if (!id.isEmpty())
        m_ids.add(qHash(id, 0) ^ (quint64(qHash(id, 1)) << 32), line);
}

bool RepeatedIds::forEachRepeat(const std::function<void(int, int)> &repeat) {
    // The ids in the order of their fingerprints put each id's lines side
    // by side; the repeats found there are put in the order of the lines.
    SortedPairs repeats(m_budget);
    // The key is empty before the first pair, so no key, zero included, can match a line that does
    // not exist.
    std::optional<quint64> previousKey;
    qint32 previousLine = 0;
    bool whole = m_ids.read([&](quint64 key, qint32 line) {
        if (previousKey == key)
            repeats.add(quint64(line), previousLine);
        previousKey = key;
        previousLine = line;
    });
    // The second read is on the left of &&, so it runs even when the first was not whole.
    whole = repeats.read([&repeat](quint64 line, qint32 earlier) { repeat(int(line), earlier); }) &&
            whole;
    return whole;
}

} // namespace grading
