#pragma once

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#else
#include <cstdint>
#endif

namespace testsupport {

#ifdef Q_OS_UNIX
// Files this process writes are limited to a size while the limit lives, as
// on a full disk: a write beyond it fails, also for root, whom a read-only
// folder does not stop.
class FileSizeLimit {
  public:
    static constexpr bool Available = true;

    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

  private:
    rlimit m_saved = {};
    void (*m_savedHandler)(int) = nullptr;
};
#else
// Windows has no per-process file-size limit (nor read-only folders that
// stop a write): the tests that need one skip.
class FileSizeLimit {
  public:
    static constexpr bool Available = false;

    explicit FileSizeLimit(std::uint64_t) {}
};
#endif

} // namespace testsupport
