#pragma once

#include <QProxyStyle>

namespace toolkit {

// The application's style: the platform's own, with what the forms were
// laid out for.
//  - A box of text that has the focus shows it, as buttons and edits do.
class FormStyle : public QProxyStyle {
    Q_OBJECT
  public:
    FormStyle();

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};

} // namespace toolkit
