#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QString>

namespace grading {

// Writes data to path whole or not at all: into a temporary file in the
// same folder, renamed over path once complete. On any failure path is as
// it was, the temporary file is gone, and the message says why; empty when
// the file was written.
QString saveWhole(const QString &path, QByteArrayView data);

// The same with the bytes of an open file, copied a piece at a time, so
// that a large file is never held in memory whole.
QString saveWholeFrom(const QString &path, QIODevice &source);

// Whether a file name asks for a workbook: it ends in ".xlsx", in any case.
bool isWorkbookName(const QString &path);

} // namespace grading
