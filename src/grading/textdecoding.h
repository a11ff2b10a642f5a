#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringDecoder>

#include <memory>

namespace grading {

// How the bytes of a text file are read as text.
struct TextEncoding {
    // A name QStringDecoder or the system's decoder knows: "UTF-8",
    // "UTF-16LE", "UTF-16BE", "GB18030" or the one given.
    QString name;
    // Found from the bytes rather than given.
    bool detected = true;
};

// Whether QStringDecoder, or where it cannot the system, reads this encoding
// ("GBK", "UTF-16LE", ...).
bool isKnownEncoding(const QString &name);

// The encoding the bytes at the start of a file are written in: a
// byte-order mark names UTF-8 or UTF-16 (LE or BE); text whose every other
// byte is zero is UTF-16 without one; bytes that are UTF-8 are UTF-8
// (plain ASCII included); anything else is GB18030, which holds GBK and
// GB2312, what spreadsheets on Chinese Windows save as CSV. restIsUtf8 says
// whether the bytes after the sample are UTF-8 as well.
TextEncoding detectEncoding(QByteArrayView start, bool restIsUtf8 = true);

// Whether every byte from here to the end is UTF-8; reads in pieces, so
// that a file of any size needs little memory.
bool readsAsUtf8(QIODevice &device);

// Text from a device in pieces, decoded as the encoding says; a byte-order
// mark at the start is skipped. Bytes that cannot be decoded become U+FFFD,
// and hadError() says so.
class TextSource {
  public:
    TextSource(QIODevice &device, QByteArray start, const TextEncoding &encoding);
    ~TextSource();
    // The next piece of text; empty at the end.
    QString read();
    bool hadError() const;

    // The system's decoder, where Qt has none for the encoding: Qt built
    // without ICU (on Windows) knows no GB18030.
    class SystemDecoder;

  private:
    QString decoded(QByteArrayView bytes);

    QIODevice &m_device;
    // Bytes read before decoding started, decoded first.
    QByteArray m_start;
    QStringDecoder m_decoder;
    std::unique_ptr<SystemDecoder> m_system;
    bool m_ended = false;
};

} // namespace grading
