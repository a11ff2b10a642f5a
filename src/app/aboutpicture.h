#pragma once

#include <QByteArray>

#include <cstddef>

namespace app {

// The About box picture, a flying bird on a pale pink ground: the JPEG file
// resources/aboutbird.jpg, built into the program as it stands.
extern const unsigned char AboutPictureData[];
extern const std::size_t AboutPictureSize;

inline QByteArray aboutPicture() {
    return QByteArray::fromRawData(reinterpret_cast<const char *>(AboutPictureData),
                                   qsizetype(AboutPictureSize));
}

} // namespace app
