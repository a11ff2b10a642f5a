#include "toolkit/formstyle.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QStyleOption>

namespace toolkit {

FormStyle::FormStyle() = default;

void FormStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    // The styles draw no focus on a box of text; the result box shows it
    // the way a button does.
    if (element == CE_ShapedFrame && qobject_cast<const QAbstractScrollArea *>(widget) &&
        (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange)) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(*option);
        focus.backgroundColor = option->palette.base().color();
        proxy()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
}

} // namespace toolkit
