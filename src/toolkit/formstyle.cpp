/*
 * Adds to the platform style it wraps, without replacing it: every override first lets QProxyStyle
 * do its work, then draws a focus ring over the focused line edits, scroll areas and push buttons,
 * or takes over the geometry and painting of group boxes that have no check box. The ring's colour
 * comes from focusRingColor, which compares black and white with contrastRatio against both the
 * control's fill and its parent's background. drawComplexControl asks subControlRect for the frame
 * and caption rectangles, so the painted box and the space Qt gives its children always agree.
 */
#include "toolkit/formstyle.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QStyleOptionGroupBox>
#include <qdrawutil.h>

#include <cmath>

namespace toolkit {

namespace {

// Where the caption starts, from the box's left edge, and the gap cleared
// of the frame line on either side of its text.
constexpr int CaptionLeft = 6;
constexpr int CaptionGap = 2;

// The relative luminance of a colour (sRGB).
double luminance(const QColor &color) {
    // Turns one sRGB channel in the range 0 to 1 into linear light: a straight line below 0.04045,
    // the 2.4 power curve above it.
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    // Green counts most and blue least, so pure white comes to 1 and pure black to 0.
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

// The ring along the edge of rect, inside it.
void drawFocusRing(QPainter *painter, const QRect &rect, const QColor &fill,
                   const QColor &surround) {
    const int width = FormStyle::FocusRingWidth;
    const QColor color = FormStyle::focusRingColor(fill, surround);
    painter->save();
    // Four strips, each width pixels thick, drawn inside rect and overlapping at the corners. For
    // a rect of height 20 at top 0 and width 2, the top strip covers rows 0 and 1 and the bottom
    // strip rows 18 and 19, because bottom() is 19 and 19 - 2 + 1 is 18.
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), width), color);
    painter->fillRect(QRect(rect.left(), rect.bottom() - width + 1, rect.width(), width), color);
    painter->fillRect(QRect(rect.left(), rect.top(), width, rect.height()), color);
    painter->fillRect(QRect(rect.right() - width + 1, rect.top(), width, rect.height()), color);
    painter->restore();
}

// What lies around a control: its parent's background.
QColor surroundOf(const QWidget *widget, const QStyleOption *option) {
    // The colour comes from the parent's palette, because the option carries the control's own
    // palette; a control with no parent falls back to the option's window colour.
    if (widget && widget->parentWidget())
        return widget->parentWidget()->palette().color(QPalette::Window);
    return option->palette.color(QPalette::Window);
}

} // namespace

FormStyle::FormStyle() = default;

double FormStyle::contrastRatio(const QColor &a, const QColor &b) {
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 added to both terms keeps the ratio finite when one colour is black: black on white
    // gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor FormStyle::focusRingColor(const QColor &fill, const QColor &surround) {
    const QColor black(0, 0, 0), white(255, 255, 255);
    // Each candidate is judged by the weaker of its two contrasts, and on a tie black wins.
    const double onBlack = std::min(contrastRatio(black, fill), contrastRatio(black, surround));
    const double onWhite = std::min(contrastRatio(white, fill), contrastRatio(white, surround));
    return onBlack >= onWhite ? black : white;
}

int FormStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                           const QWidget *widget) const {
    if (metric == PM_DefaultFrameWidth && qobject_cast<const QAbstractScrollArea *>(widget))
        return std::max(FocusRingWidth, QProxyStyle::pixelMetric(metric, option, widget));
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void FormStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                              QPainter *painter, const QWidget *widget) const {
    // The base style paints the panel first, so the ring lands on top of it.
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element == PE_PanelLineEdit && qobject_cast<const QLineEdit *>(widget) &&
        (option->state & State_HasFocus))
        drawFocusRing(painter, option->rect, option->palette.color(QPalette::Base),
                      surroundOf(widget, option));
}

QRect FormStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                SubControl part, const QWidget *widget) const {
    const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    // Checkable group boxes keep the base style's layout; drawComplexControl tests the same three
    // conditions, so rectangles and painting come from the same style.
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
        // Starts 6 pixels in from the left, and is as wide as the text plus 2 pixels of gap on
        // each side.
        return {box->rect.left() + CaptionLeft, box->rect.top(),
                metrics.horizontalAdvance(box->text) + 2 * CaptionGap, captionHeight};
    case SC_GroupBoxContents:
        // The contents sit below the whole caption and 1 pixel inside the frame; the max keeps
        // them at least 1 pixel below the top even when the font reports no height.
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
        // A flat box draws only its top line.
        if (box->features & QStyleOptionFrame::Flat)
            qDrawShadeLine(painter, frame.topLeft(), frame.topRight(), box->palette, true,
                           box->lineWidth, box->midLineWidth);
        else
            qDrawShadeRect(painter, frame, box->palette, true, box->lineWidth, box->midLineWidth);
    }
    if ((box->subControls & SC_GroupBoxLabel) && !box->text.isEmpty()) {
        // The caption interrupts the frame line it sits on.
        const QRect caption = subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
        // The frame is drawn first and then covered with the window colour here, which is what
        // breaks the line behind the caption.
        painter->fillRect(caption, box->palette.window());
        // Going through proxy() lets any style that wraps this one draw the text; TextHideMnemonic
        // hides the underline of a shortcut letter.
        proxy()->drawItemText(painter, caption.adjusted(CaptionGap, 0, -CaptionGap, 0),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic, box->palette,
                              box->state & State_Enabled, box->text, QPalette::WindowText);
    }
    painter->restore();
}

void FormStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (!(option->state & State_HasFocus))
        return;
    // A scroll area's ring is measured against its Base fill, a button's against its Button
    // colour.
    if (element == CE_ShapedFrame && qobject_cast<const QAbstractScrollArea *>(widget))
        drawFocusRing(painter, option->rect, option->palette.color(QPalette::Base),
                      surroundOf(widget, option));
    else if (element == CE_PushButton && qobject_cast<const QPushButton *>(widget))
        drawFocusRing(painter, option->rect, option->palette.color(QPalette::Button),
                      surroundOf(widget, option));
}

} // namespace toolkit
