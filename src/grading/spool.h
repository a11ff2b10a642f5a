#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QTemporaryFile;

namespace grading {

// Lines of text kept for later, in memory up to a budget and beyond it in a
// temporary file, so that a sheet of a million refused rows costs disk, not
// memory. Should the file fail, the lines stay in memory: none is lost.
class SpooledLines {
  public:
    static constexpr qsizetype DefaultBytesInMemory = 1024 * 1024;

    explicit SpooledLines(qsizetype bytesInMemory = DefaultBytesInMemory);
    ~SpooledLines();
    SpooledLines(const SpooledLines &) = delete;
    SpooledLines &operator=(const SpooledLines &) = delete;

    // A line, without its line feed.
    void append(const QString &line);
    // The lines in the order they came, each ended by a line feed, a piece
    // at a time, each piece whole lines. False when the file could not be
    // read back (the pieces before were handed on).
    bool read(const std::function<void(const QString &)> &take) const;

  private:
    void spill();

    qsizetype m_budget;
    QByteArray m_memory;
    std::unique_ptr<QTemporaryFile> m_file;
    bool m_fileFailed = false;
};

// Pairs of a key and a value handed back in the order of their keys (equal
// keys by their values): in memory up to a budget of pairs, beyond it in
// sorted runs in a temporary file, merged when they are read, so that
// memory stays the same for any number of pairs. Should the file fail, the
// pairs stay in memory: none is lost.
class SortedPairs {
  public:
    explicit SortedPairs(std::size_t pairsInMemory);
    ~SortedPairs();
    SortedPairs(const SortedPairs &) = delete;
    SortedPairs &operator=(const SortedPairs &) = delete;

    void add(quint64 key, qint32 value);
    // Every pair, in order. False when the temporary file could not be read
    // back: the pairs before were handed on, some after may be missing.
    bool read(const std::function<void(quint64 key, qint32 value)> &take);

  private:
    struct Pair {
        quint64 key;
        qint32 value;
        friend bool operator<(const Pair &a, const Pair &b) {
            return a.key != b.key ? a.key < b.key : a.value < b.value;
        }
    };
    void spill();

    std::size_t m_budget;
    std::vector<Pair> m_pairs;
    std::unique_ptr<QTemporaryFile> m_file;
    // Where each sorted run in the file ends, in pairs.
    std::vector<qint64> m_runEnds;
    bool m_fileFailed = false;
};

// The lines of a sheet whose first id column repeats an id of a line above
// it, found from 64-bit fingerprints of the ids kept with their lines.
class RepeatedIds {
  public:
    static constexpr std::size_t DefaultPairsInMemory = 64 * 1024;

    explicit RepeatedIds(std::size_t pairsInMemory = DefaultPairsInMemory);

    // The rows' ids in the order of their lines; empty ids are not kept.
    void add(const QString &id, int line);
    // Calls repeat(line, earlierLine) for each line whose id an earlier line
    // has, with the nearest such line, in the order of the lines. False when
    // a temporary file could not be read back: some may be missing.
    bool forEachRepeat(const std::function<void(int line, int earlierLine)> &repeat);

  private:
    std::size_t m_budget;
    SortedPairs m_ids;
};

} // namespace grading
