/*
 * Writes a file whole or not at all through QSaveFile, either from a buffer in memory or streamed
 * from an open device. Each returns an empty string on success and otherwise a message naming the
 * path. Every failure after open ends with the writing cancelled or uncommitted, so the target is
 * not replaced.
 */
#include "grading/savedfile.h"

#include <QSaveFile>

namespace grading {

QString saveWhole(const QString &path, QByteArrayView data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    // A short write counts as a failure. The message is taken before cancelWriting, so the error
    // string is still the one from the write.
    if (file.write(data.data(), data.size()) != data.size()) {
        const QString message = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        file.cancelWriting();
        return message;
    }
    if (!file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return {};
}

QString saveWholeFrom(const QString &path, QIODevice &source) {
    // A piece small beside any file worth streaming, large beside a disk's
    // block.
    constexpr qint64 PieceSize = 1 << 16;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    // One buffer is reused for every piece; it is left uninitialised because only the bytes that
    // read fills are written.
    QByteArray piece(PieceSize, Qt::Uninitialized);
    for (;;) {
        const qint64 read = source.read(piece.data(), PieceSize);
        // A negative read is the source's error, so the message uses source.errorString; zero
        // means the source has no more data.
        if (read < 0) {
            file.cancelWriting();
            return QStringLiteral("cannot write %1: %2").arg(path, source.errorString());
        }
        if (read == 0)
            break;
        if (file.write(piece.constData(), read) != read) {
            const QString message =
                QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
            file.cancelWriting();
            return message;
        }
    }
    // commit renames the temporary file over path; if it is never reached, QSaveFile discards the
    // temporary file when it is destroyed.
    if (!file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return {};
}

// "Book.XLSX" counts as a workbook name; "book.xlsx.bak" does not.
bool isWorkbookName(const QString &path) {
    return path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
}

} // namespace grading
