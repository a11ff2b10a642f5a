#include "toolkit/jpegimage.h"

#include "toolkit/application.h"

namespace toolkit {

JpegImage::JpegImage(Form *owner) : Image(owner) {}

JpegImage::~JpegImage() = default;

void JpegImage::setJpeg(QByteArray data) {
    m_jpeg = std::make_unique<JpegPicture>(std::move(data));
    setPicture(QImage());
}

void JpegImage::paintEvent(QPaintEvent *event) {
    if (m_jpeg && !m_jpeg->isDecoded()) {
        try {
            setPicture(m_jpeg->image());
        } catch (const JpegError &) {
            // Reported from the event loop, not from inside the paint: a
            // message box must not open while the window is being drawn.
            QMetaObject::invokeMethod(
                this,
                [error = std::current_exception()] {
                    Application::runHandler([error] { std::rethrow_exception(error); });
                },
                Qt::QueuedConnection);
        }
    }
    Image::paintEvent(event);
}

} // namespace toolkit
