#pragma once

#include <QTemporaryFile>

namespace grading {

// A temporary file read and written without Qt's buffer, for what the
// grading keeps beyond its memory budgets: it writes in large pieces of its
// own, reads exactly what it needs, and a write that fails says so at once
// rather than at a later flush.
class UnbufferedTemporaryFile : public QTemporaryFile {
  public:
    using QTemporaryFile::QTemporaryFile;
    bool openUnbuffered() {
        return QTemporaryFile::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    }
};

} // namespace grading
