#include "toolkit/jpegpicture.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace toolkit {

// The library's decompressor with an error manager that jumps back to the
// step that called the library, instead of ending the program.
struct JpegDecoder {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf errorReturn{};
    char message[JMSG_LENGTH_MAX]{};

    JpegDecoder() {
        info.err = jpeg_std_error(&errors);
        info.client_data = this;
        errors.error_exit = exitWithMessage;
        errors.emit_message = emitMessage;
    }
    ~JpegDecoder() { jpeg_destroy_decompress(&info); }
    JpegDecoder(const JpegDecoder &) = delete;
    JpegDecoder &operator=(const JpegDecoder &) = delete;

    [[noreturn]] static void exitWithMessage(j_common_ptr common) {
        auto *decoder = static_cast<JpegDecoder *>(common->client_data);
        (*common->err->format_message)(common, decoder->message);
        std::longjmp(decoder->errorReturn, 1);
    }

    // Level -1 is a warning about damaged data, which the library would
    // paper over with grey; the trace levels stay silent.
    static void emitMessage(j_common_ptr common, int level) {
        if (level < 0)
            exitWithMessage(common);
    }
};

namespace {

// The two steps that run the library. Each sets the jump target for its own
// calls; only the decoder and plain pointers live in these frames, so a jump
// skips no destructor.

bool readHeader(JpegDecoder *decoder, const unsigned char *data, unsigned long size) {
    if (setjmp(decoder->errorReturn))
        return false;
    jpeg_create_decompress(&decoder->info);
    jpeg_mem_src(&decoder->info, data, size);
    jpeg_read_header(&decoder->info, TRUE);
    return true;
}

bool readPixels(JpegDecoder *decoder, unsigned char *pixels, qsizetype bytesPerLine) {
    if (setjmp(decoder->errorReturn))
        return false;
    decoder->info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decoder->info);
    while (decoder->info.output_scanline < decoder->info.output_height) {
        JSAMPROW row = pixels + qsizetype(decoder->info.output_scanline) * bytesPerLine;
        jpeg_read_scanlines(&decoder->info, &row, 1);
    }
    jpeg_finish_decompress(&decoder->info);
    return true;
}

} // namespace

JpegPicture::JpegPicture(QByteArray data)
    : m_data(std::move(data)), m_decoder(std::make_unique<JpegDecoder>()) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(m_data.constData());
    if (!readHeader(m_decoder.get(), bytes, static_cast<unsigned long>(m_data.size()))) {
        m_error = QString::fromLocal8Bit(m_decoder->message);
        m_decoder.reset();
        m_data.clear();
        return;
    }
    const jpeg_decompress_struct &info = m_decoder->info;
    m_header.width = int(info.image_width);
    m_header.height = int(info.image_height);
    m_header.components = info.num_components;
    m_header.jfif = info.saw_JFIF_marker;
    m_header.progressive = info.progressive_mode;
}

JpegPicture::~JpegPicture() = default;

QImage JpegPicture::image() {
    if (!m_decoded) {
        m_decoded = true;
        if (m_decoder) {
            // No scaling is asked for, so the output has the header's size.
            QImage pixels(m_header.width, m_header.height, QImage::Format_RGB888);
            if (pixels.isNull())
                m_error = QStringLiteral("Insufficient memory");
            else if (readPixels(m_decoder.get(), pixels.bits(), pixels.bytesPerLine()))
                m_image = pixels;
            else
                m_error = QString::fromLocal8Bit(m_decoder->message);
            m_decoder.reset();
            m_data.clear();
        }
    }
    if (!m_error.isEmpty())
        throw JpegError(m_error);
    return m_image;
}

} // namespace toolkit
