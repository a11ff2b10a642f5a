#include "toolkit/formstyle.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QStyleOption>
#include <QStyleOptionGroupBox>
#include <qdrawutil.h>

namespace toolkit {

namespace {

// Where the caption starts, from the box's left edge, and the gap cleared
// of the frame line on either side of its text.
constexpr int CaptionLeft = 6;
constexpr int CaptionGap = 2;

} // namespace

FormStyle::FormStyle() = default;

QRect FormStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                SubControl part, const QWidget *widget) const {
    const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (control != CC_GroupBox || !box || (box->subControls & SC_GroupBoxCheckBox))
        return QProxyStyle::subControlRect(control, option, part, widget);

    const QFontMetrics &metrics = box->fontMetrics;
    const int captionHeight = metrics.height();
    // The top line runs through the middle of the caption.
    const QRect frame = box->rect.adjusted(0, box->text.isEmpty() ? 0 : captionHeight / 2, 0, 0);
    switch (part) {
    case SC_GroupBoxFrame:
        return frame;
    case SC_GroupBoxLabel:
        if (box->text.isEmpty())
            return {};
        return {box->rect.left() + CaptionLeft, box->rect.top(),
                metrics.horizontalAdvance(box->text) + 2 * CaptionGap, captionHeight};
    case SC_GroupBoxContents:
        return box->rect.adjusted(1, std::max(captionHeight, 1), -1, -1);
    default:
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
}

void FormStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                   QPainter *painter, const QWidget *widget) const {
    const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (control != CC_GroupBox || !box || (box->subControls & SC_GroupBoxCheckBox)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    painter->save();
    if (box->subControls & SC_GroupBoxFrame) {
        // Drawn here: the styles' own group frames keep a margin of their
        // own above the line for a caption on top. An etched line, as
        // group boxes were drawn where these layouts come from.
        const QRect frame = subControlRect(CC_GroupBox, option, SC_GroupBoxFrame, widget);
        if (box->features & QStyleOptionFrame::Flat)
            qDrawShadeLine(painter, frame.topLeft(), frame.topRight(), box->palette, true,
                           box->lineWidth, box->midLineWidth);
        else
            qDrawShadeRect(painter, frame, box->palette, true, box->lineWidth, box->midLineWidth);
    }
    if ((box->subControls & SC_GroupBoxLabel) && !box->text.isEmpty()) {
        // The caption interrupts the frame line it sits on.
        const QRect caption = subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
        painter->fillRect(caption, box->palette.window());
        proxy()->drawItemText(painter, caption.adjusted(CaptionGap, 0, -CaptionGap, 0),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic, box->palette,
                              box->state & State_Enabled, box->text, QPalette::WindowText);
    }
    painter->restore();
}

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
