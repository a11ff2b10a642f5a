#pragma once

#include <QProxyStyle>

namespace toolkit {

// The application's style: the platform's own, with what the forms were
// laid out for.
//  - A group box draws its caption on the top line of its frame, which runs
//    through the middle of the caption; its children, placed relative to the
//    box's top left corner, lie inside the frame.
//  - A box of text that has the focus shows it, as buttons and edits do.
class FormStyle : public QProxyStyle {
    Q_OBJECT
  public:
    FormStyle();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};

} // namespace toolkit
