#pragma once

#include "numbers/errors.h"

#include <QByteArray>
#include <QImage>

#include <memory>

namespace toolkit {

// A JPEG stream the library refused. The message is the library's own, so
// that the report says what is wrong with the data.
class JpegError : public numbers::Error {
  public:
    explicit JpegError(const QString &libraryMessage)
        : numbers::Error(QStringLiteral("JPEG error: ") + libraryMessage) {}
};

// The library's decompressor, known only where the library is used.
struct JpegDecoder;

// What the header of a JPEG stream says.
struct JpegHeader {
    int width = 0;
    int height = 0;
    int components = 0;
    bool jfif = false;
    bool progressive = false;
};

// JPEG data decoded with libjpeg in two steps, as a picture shown on screen
// needs it: the header is read when the picture is made, the pixels only
// when they are first asked for, and kept from then on.
//
// The library's warnings (corrupt entropy data, a stream that ends early)
// count as errors: a picture is either whole or absent.
class JpegPicture {
  public:
    explicit JpegPicture(QByteArray data);
    ~JpegPicture();
    JpegPicture(const JpegPicture &) = delete;
    JpegPicture &operator=(const JpegPicture &) = delete;

    // Valid once the header has been read; all zero if it could not be.
    const JpegHeader &header() const { return m_header; }
    // True once the pixels have been asked for, whether they could be
    // decoded or not.
    bool isDecoded() const { return m_decoded; }

    // The pixels, decoded on the first call. Throws JpegError if the header
    // or the pixels could not be read, on that call and on every later one.
    QImage image();

  private:
    // The stream the decoder reads from, kept until the pixels are read.
    QByteArray m_data;
    // The library's state from the header to the pixels.
    std::unique_ptr<JpegDecoder> m_decoder;
    JpegHeader m_header;
    QImage m_image;
    QString m_error;
    bool m_decoded = false;
};

} // namespace toolkit
