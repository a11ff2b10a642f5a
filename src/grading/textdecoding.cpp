#include "grading/textdecoding.h"

#include <algorithm>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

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

#ifdef Q_OS_WIN
// GB18030 (or GBK, its older part) through the system's code pages: 54936
// is GB18030; where it is missing (Wine), 936 is GBK. A piece may end
// inside a character; its bytes wait for the next piece.
class TextSource::SystemDecoder {
  public:
    static std::unique_ptr<SystemDecoder> forEncoding(const QString &name) {
        const QString upper = name.toUpper();
        if (upper != u"GB18030" && upper != u"GBK" && upper != u"GB2312" && upper != u"CP936")
            return {};
        for (const UINT codePage : {54936U, 936U}) {
            if (IsValidCodePage(codePage))
                return std::make_unique<SystemDecoder>(codePage);
        }
        return {};
    }

    explicit SystemDecoder(UINT codePage) : m_codePage(codePage) {}

    // The characters of the bytes so far; at the end, the bytes left over.
    QString operator()(QByteArrayView bytes, bool last) {
        m_pending.append(bytes.data(), bytes.size());
        const qsizetype whole = last ? m_pending.size() : wholeCharacters(m_pending);
        QString text = convert(QByteArrayView(m_pending.constData(), whole));
        m_pending.remove(0, whole);
        return text;
    }

    bool hasError() const { return m_error; }

  private:
    // The length of the bytes that end with a whole character: one byte
    // below 0x80, two from a lead byte 0x81-0xFE, four when the second is
    // a digit.
    static qsizetype wholeCharacters(QByteArrayView bytes) {
        qsizetype i = 0;
        const qsizetype size = bytes.size();
        while (i < size) {
            const auto lead = static_cast<unsigned char>(bytes[i]);
            if (lead < 0x80 || lead == 0x80 || lead == 0xFF) {
                ++i;
                continue;
            }
            if (i + 1 >= size)
                break;
            const auto second = static_cast<unsigned char>(bytes[i + 1]);
            const qsizetype length = second >= '0' && second <= '9' ? 4 : 2;
            if (i + length > size)
                break;
            i += length;
        }
        return i;
    }

    QString convert(QByteArrayView bytes) {
        if (bytes.isEmpty())
            return {};
        const int size = int(bytes.size());
        const int strict =
            MultiByteToWideChar(m_codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
        const DWORD flags = strict > 0 ? MB_ERR_INVALID_CHARS : 0;
        if (strict <= 0)
            m_error = true;
        const int length = MultiByteToWideChar(m_codePage, flags, bytes.data(), size, nullptr, 0);
        QString text(length, Qt::Uninitialized);
        MultiByteToWideChar(m_codePage, flags, bytes.data(), size,
                            reinterpret_cast<wchar_t *>(text.data()), length);
        return text;
    }

    UINT m_codePage;
    QByteArray m_pending;
    bool m_error = false;
};
#else
class TextSource::SystemDecoder {
  public:
    static std::unique_ptr<SystemDecoder> forEncoding(const QString &) { return {}; }
    QString operator()(QByteArrayView, bool) { return {}; }
    bool hasError() const { return false; }
};
#endif

bool isKnownEncoding(const QString &name) {
    return !name.isEmpty() && (QStringDecoder(name.toLatin1().constData()).isValid() ||
                               TextSource::SystemDecoder::forEncoding(name));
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
    if (!m_decoder.isValid())
        m_system = SystemDecoder::forEncoding(encoding.name);
}

TextSource::~TextSource() = default;

bool TextSource::hadError() const {
    return m_system ? m_system->hasError() : m_decoder.hasError();
}

QString TextSource::decoded(QByteArrayView bytes) {
    return m_system ? (*m_system)(bytes, false) : m_decoder(bytes);
}

QString TextSource::read() {
    if (!m_start.isEmpty()) {
        const QByteArray start = std::exchange(m_start, QByteArray());
        QString text = decoded(start);
        if (!text.isEmpty())
            return text;
    }
    while (!m_ended) {
        QByteArray piece(PieceSize, Qt::Uninitialized);
        const qint64 read = m_device.read(piece.data(), PieceSize);
        if (read <= 0) {
            m_ended = true;
            // Bytes of a character cut off by the end of the file.
            if (m_system)
                return (*m_system)({}, true);
            break;
        }
        piece.truncate(read);
        QString text = decoded(piece);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

} // namespace grading
