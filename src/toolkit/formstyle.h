#pragma once

#include <QProxyStyle>

namespace toolkit {

// The application's style: the platform's own, with what the forms were
// laid out for.
//  - A group box draws its caption on the top line of its frame, which runs
//    through the middle of the caption; its children, placed relative to the
//    box's top left corner, lie inside the frame.
//  - A push button, a single-line edit and a box of text that has the focus
//    show it with a ring two pixels wide along their edge, black or white,
//    whichever stands out more against both the control and the window
//    around it: at least 3:1 in contrast wherever the styles' own focus
//    frames fade into grey or blue (the platform styles draw none on a box
//    of text at all). A box of text has a frame as wide as the ring, so
//    that its text does not cover the ring.
class FormStyle : public QProxyStyle {
    Q_OBJECT
  public:
    FormStyle();

    // The width of the focus ring, in pixels.
    static constexpr int FocusRingWidth = 2;
    // The ring's colour on a control filled with `fill` on a window of
    // colour `surround`.
    static QColor focusRingColor(const QColor &fill, const QColor &surround);
    // The contrast ratio of two colours, from 1 (the same) to 21 (black
    // and white), as the web's accessibility guidelines define it.
    static double contrastRatio(const QColor &a, const QColor &b);

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};

} // namespace toolkit
