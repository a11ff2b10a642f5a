#include "grading/textdecoding.h"

#include <algorithm>

namespace grading {

namespace {

constexpr qsizetype PieceSize = 64 * 1024;
// The bytes judged for UTF-16 without a byte-order mark.
constexpr qsizetype Utf16Sample = 4096;

constexpr QByteArrayView Utf8Mark("\xEF\xBB\xBF");
constexpr QByteArrayView Utf16LittleMark("\xFF\xFE");
constexpr QByteArrayView Utf16BigMark("\xFE\xFF");

// UTF-16 without a mark: in text that is mostly ASCII, every other byte
// is zero, the odd ones in little-endian order and the even ones in
// big-endian.
QString utf16WithoutMark(QByteArrayView start) {
    const qsizetype size = std::min(start.size(), Utf16Sample) & ~qsizetype(1);
    if (size < 2)
        return {};
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i < size; i += 2) {
        evenZeros += start[i] == '\0';
        oddZeros += start[i + 1] == '\0';
    }
    const qsizetype pairs = size / 2;
    // Most of one kind and hardly any of the other.
    if (oddZeros * 2 > pairs && evenZeros * 8 < pairs)
        return QStringLiteral("UTF-16LE");
    if (evenZeros * 2 > pairs && oddZeros * 8 < pairs)
        return QStringLiteral("UTF-16BE");
    return {};
}

} // namespace

bool isKnownEncoding(const QString &name) {
    return !name.isEmpty() && QStringDecoder(name.toLatin1().constData()).isValid();
}

TextEncoding detectEncoding(QByteArrayView start, bool restIsUtf8) {
    if (start.startsWith(Utf8Mark))
        return {QStringLiteral("UTF-8")};
    if (start.startsWith(Utf16LittleMark))
        return {QStringLiteral("UTF-16LE")};
    if (start.startsWith(Utf16BigMark))
        return {QStringLiteral("UTF-16BE")};
    if (const QString utf16 = utf16WithoutMark(start); !utf16.isEmpty())
        return {utf16};
    // A sample cut inside a character still counts as UTF-8: the decoder
    // keeps the cut sequence as its state, not as an error.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString ignored = decoder(start);
    if (!decoder.hasError() && restIsUtf8)
        return {QStringLiteral("UTF-8")};
    return {QStringLiteral("GB18030")};
}

bool readsAsUtf8(QIODevice &device) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QByteArray piece(PieceSize, Qt::Uninitialized);
    for (;;) {
        const qint64 read = device.read(piece.data(), PieceSize);
        if (read <= 0)
            break;
        const QString ignored = decoder(QByteArrayView(piece.constData(), read));
        if (decoder.hasError())
            return false;
    }
    return true;
}

TextSource::TextSource(QIODevice &device, QByteArray start, const TextEncoding &encoding)
    : m_device(device), m_start(std::move(start)), m_decoder(encoding.name.toLatin1().constData()) {
}

QString TextSource::read() {
    if (!m_start.isEmpty()) {
        const QByteArray start = std::exchange(m_start, QByteArray());
        QString text = m_decoder(start);
        if (!text.isEmpty())
            return text;
    }
    while (!m_ended) {
        QByteArray piece(PieceSize, Qt::Uninitialized);
        const qint64 read = m_device.read(piece.data(), PieceSize);
        if (read <= 0) {
            m_ended = true;
            break;
        }
        piece.truncate(read);
        QString text = m_decoder(piece);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

} // namespace grading
