#pragma once

#include "toolkit/controls.h"
#include "toolkit/jpegpicture.h"

#include <memory>

namespace toolkit {

// A picture control whose picture is JPEG data. The header is read when the
// data is set; the pixels are decoded when the control is first painted and
// reused by every later paint. Data the library refuses leaves the control
// empty, and its error goes once to the general error report.
class JpegImage : public Image {
    Q_OBJECT
  public:
    explicit JpegImage(Form *owner);
    ~JpegImage() override;

    void setJpeg(QByteArray data);
    // The data set last, or nullptr.
    const JpegPicture *jpeg() const { return m_jpeg.get(); }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    std::unique_ptr<JpegPicture> m_jpeg;
};

} // namespace toolkit
