/*
 * Paints the one-pixel frames of Panel and Bevel. Each keeps its cut in fields and repaints
 * through update() when a setter changes it. Both pass tooltip events to the shared hint handling
 * before Qt's own. A panel draws its outer bevel on its full rect and its inner bevel one pixel
 * inside it; a bevel draws a single frame and lets the mouse pass through.
 */
#include "toolkit/bevels.h"

#include <QPainter>

namespace toolkit {

namespace {

// Draws a one-pixel bevel along the edge of rect.
void drawBevel(QPainter &painter, const QRect &rect, BevelCut cut, const QPalette &palette) {
    if (cut == BevelCut::None)
        return;
    const QColor shadow = palette.color(QPalette::Dark);
    const QColor light = palette.color(QPalette::Light);
    const QColor &topLeft = cut == BevelCut::Lowered ? shadow : light;
    const QColor &bottomRight = cut == BevelCut::Lowered ? light : shadow;
    painter.setPen(topLeft);
    // The top and left lines stop one pixel short, so the bottom-right colour owns both far
    // corners. For a 10x10 rect the top line spans x 0..8, and the right line takes x 9 from y 0
    // to 9.
    painter.drawLine(rect.left(), rect.top(), rect.right() - 1, rect.top());
    painter.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom() - 1);
    painter.setPen(bottomRight);
    painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
}

} // namespace

Panel::Panel(Form *owner) : QWidget(), Control(this, owner) {
    setAutoFillBackground(true);
}

void Panel::setBevels(BevelCut outer, BevelCut inner) {
    m_outer = outer;
    m_inner = inner;
    update();
}

bool Panel::event(QEvent *event) {
    return handleToolTip(event) || QWidget::event(event);
}

void Panel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    QRect edge = rect();
    drawBevel(painter, edge, m_outer, palette());
    // The inner bevel moves in only when an outer one was drawn, so with the outer set to None the
    // inner bevel takes the edge itself.
    if (m_outer != BevelCut::None)
        edge.adjust(1, 1, -1, -1);
    drawBevel(painter, edge, m_inner, palette());
}

Bevel::Bevel(Form *owner) : QWidget(), Control(this, owner) {
    // A frame only: what lies beneath shows through and takes the mouse.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Bevel::setCut(BevelCut cut) {
    m_cut = cut;
    update();
}

bool Bevel::event(QEvent *event) {
    return handleToolTip(event) || QWidget::event(event);
}

void Bevel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    drawBevel(painter, rect(), m_cut, palette());
}

} // namespace toolkit
