/*
 * Implements the shared Control base and the concrete controls built on Qt widgets. Control holds
 * its own widget and a guarded owner form, and every control class sends its event() through
 * handleToolTip first. GroupBox, Edit, Button and Memo override setVisible to call
 * visibilityApplied, so a hidden control gives up the focus. User events fired by Qt go through
 * Application::runHandler, and program calls that make Qt fire them (Edit::setText, Button::click)
 * call rethrowPending once Qt returns. A control uses the font of its nearest parent control or
 * form until it is given its own.
 */
#include "toolkit/controls.h"

#include "toolkit/application.h"
#include "toolkit/form.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>

namespace toolkit {

namespace {

// The frame and inner margins of a single-line edit around its font's height.
constexpr int EditFrameHeight = 8;

QString shownHint(QString text) {
    // Lone carriage returns break the hint's lines; the tooltip wants newlines.
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

Control::Control(QWidget *self, Form *owner) : m_self(self), m_owner(owner) {
    // With an owner, the widget sits in the form's client area at once; without one it stays
    // parentless until setParentControl.
    if (owner)
        m_self->setParent(owner->client());
    // Controls start hidden; setParentControl is where they become visible.
    m_self->hide();
    m_self->setProperty("hint", QString());
    m_self->setProperty("showHint", false);
}

// Null for any widget that is not one of these controls, such as the form itself.
Control *Control::of(QWidget *widget) {
    return dynamic_cast<Control *>(widget);
}

Form *Control::owner() const {
    return m_owner;
}

void Control::setParentControl(QWidget *parent) {
    if (auto *form = qobject_cast<Form *>(parent))
        parent = form->client();
    // The position is read before the reparenting and applied again after it, so the control keeps
    // its pixel position in the new parent.
    const QPoint position = m_self->pos();
    m_self->setParent(parent);
    m_self->move(position);
    // A control that follows its parent's font may now follow a different one, so controls sized
    // by their font refit.
    if (!m_ownFont)
        fontApplied();
    m_self->show();
}

void Control::setLeft(int left) {
    m_self->move(left, m_self->y());
}

void Control::setTop(int top) {
    m_self->move(m_self->x(), top);
}

void Control::setWidth(int width) {
    m_self->resize(width, m_self->height());
}

void Control::setHeight(int height) {
    m_self->resize(m_self->width(), height);
}

void Control::setBounds(int left, int top, int width, int height) {
    m_self->setGeometry(left, top, width, height);
}

FontSpec Control::fontSpec() const {
    if (m_ownFont)
        return m_font;
    // Takes the first ancestor that is a Control, whose answer repeats this walk, or else the
    // first Form. A label in a panel with no font of its own gets the panel's spec, and through it
    // the form's.
    for (QWidget *w = m_self->parentWidget(); w; w = w->parentWidget()) {
        if (Control *parent = Control::of(w))
            return parent->fontSpec();
        if (auto *form = qobject_cast<Form *>(w))
            return form->fontSpec();
    }
    // With no such ancestor, the owner's spec is used; with no owner, a default FontSpec.
    return m_owner ? m_owner->fontSpec() : FontSpec{};
}

void Control::setFontSpec(const FontSpec &wanted) {
    m_font = wanted;
    // From here on, fontSpec returns this spec and no longer follows the parent.
    m_ownFont = true;
    m_self->setFont(makeFont(wanted));
    // An invalid colour leaves the palette's text colours as they were.
    if (wanted.color.isValid()) {
        QPalette palette = m_self->palette();
        palette.setColor(QPalette::WindowText, wanted.color);
        palette.setColor(QPalette::ButtonText, wanted.color);
        palette.setColor(QPalette::Text, wanted.color);
        m_self->setPalette(palette);
    }
    m_self->setProperty("fontName", wanted.name);
    m_self->setProperty("fontCharset", wanted.charset);
    m_self->setProperty("fontHeight", wanted.height);
    fontApplied();
}

void Control::setFontHeight(int height) {
    // Starts from the spec in effect, inherited or own, so changing one field fixes the others as
    // the control shows them now.
    FontSpec wanted = fontSpec();
    wanted.height = height;
    setFontSpec(wanted);
}

void Control::setFontCharset(int charset) {
    FontSpec wanted = fontSpec();
    wanted.charset = charset;
    setFontSpec(wanted);
}

void Control::setFontColor(const QColor &color) {
    FontSpec wanted = fontSpec();
    wanted.color = color;
    setFontSpec(wanted);
}

void Control::setHint(const QString &text) {
    m_hint = text;
    m_self->setProperty("hint", text);
}

void Control::setShowHint(bool on) {
    m_showHint = on;
    m_self->setProperty("showHint", on);
    // Hides any tooltip on screen, not only this control's.
    if (!on && QToolTip::isVisible())
        QToolTip::hideText();
}

void Control::setFocus() {
    // Without an owner form the call does nothing.
    if (m_owner)
        m_owner->focusControl(m_self);
}

void Control::visibilityApplied() {
    QWidget *holder = QApplication::focusWidget();
    // Acts only when the control is now hidden and the focus is on it or inside it. Hiding a group
    // box whose edit has the focus passes that edit to the owner's handFocusOn; with no owner, the
    // focus is cleared.
    if (m_self->isVisible() || !holder || (holder != m_self && !m_self->isAncestorOf(holder)))
        return;
    if (m_owner)
        m_owner->handFocusOn(holder);
    else
        holder->clearFocus();
}

bool Control::handleToolTip(QEvent *event) {
    if (event->type() != QEvent::ToolTip)
        return false;
    if (m_showHint && !m_hint.isEmpty())
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), shownHint(m_hint),
                           m_self);
    else
        QToolTip::hideText();
    // Every ToolTip event is consumed, shown or hidden, so the widget's own tooltip handling never
    // runs; other events return false and fall through to Qt.
    return true;
}

GroupBox::GroupBox(Form *owner) : QGroupBox(), Control(this, owner) {}

void GroupBox::setVisible(bool visible) {
    QGroupBox::setVisible(visible);
    visibilityApplied();
}

bool GroupBox::event(QEvent *event) {
    return handleToolTip(event) || QGroupBox::event(event);
}

Label::Label(Form *owner) : QLabel(), Control(this, owner) {
    // Plain text, so characters in a caption are never read as markup.
    setTextFormat(Qt::PlainText);
}

void Label::setCaption(const QString &caption) {
    m_caption = caption;
    // A break at the very end closes the last line rather than opening an
    // empty one below it.
    QString shown = caption;
    if (shown.endsWith(QLatin1Char('\r')))
        shown.chop(1);
    // A caption of "A\rB\r" shows as two lines, A and B, while caption() still returns "A\rB\r".
    setText(shown.replace(QLatin1Char('\r'), QLatin1Char('\n')));
    adjustSize();
}

bool Label::event(QEvent *event) {
    if (handleToolTip(event))
        return true;
    const bool result = QLabel::event(event);
    // Once Qt has applied a new font, the label resizes to its text in that font.
    if (event->type() == QEvent::FontChange)
        adjustSize();
    return result;
}

Edit::Edit(Form *owner) : QLineEdit(), Control(this, owner) {
    // Text dropped onto a field that does not have the focus would complete
    // it without its leave rule ever running: a reading only arrives through
    // the focused field.
    setAcceptDrops(false);
    // runHandler takes onChange by value, so the copy it runs survives a handler that re-binds
    // onChange while it runs.
    connect(this, &QLineEdit::textChanged, this, [this] { Application::runHandler(onChange); });
}

void Edit::setText(const QString &text) {
    QLineEdit::setText(text);
    // QLineEdit::setText emits textChanged before it returns; the error that onChange parked is
    // thrown here to the caller.
    Application::rethrowPending();
}

void Edit::setVisible(bool visible) {
    QLineEdit::setVisible(visible);
    visibilityApplied();
}

bool Edit::event(QEvent *event) {
    return handleToolTip(event) || QLineEdit::event(event);
}

void Edit::fontApplied() {
    // A face 13 pixels high makes the edit 21 pixels high.
    setHeight(QFontMetrics(font()).height() + EditFrameHeight);
}

Button::Button(Form *owner) : QPushButton(), Control(this, owner) {
    setFocusPolicy(Qt::StrongFocus);
    // With auto-default off, a focused button does not become the dialog's default button.
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] { Application::runHandler(onClick); });
}

void Button::setCaption(const QString &caption) {
    setText(caption);
    setAccessibleName(QString(caption).remove(QLatin1Char(' ')));
}

void Button::click() {
    QPushButton::click();
    Application::rethrowPending();
}

void Button::setVisible(bool visible) {
    QPushButton::setVisible(visible);
    visibilityApplied();
}

bool Button::event(QEvent *event) {
    return handleToolTip(event) || QPushButton::event(event);
}

void Button::keyPressEvent(QKeyEvent *event) {
    // Auto-repeated presses go to Qt's own handling, so holding the key does not click over and
    // over.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        // Calls the base click rather than Button::click; the parked error is left for
        // Application::notify to report when the key event is done.
        QPushButton::click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

Memo::Memo(Form *owner) : QTextEdit(), Control(this, owner) {
    setAcceptRichText(false);
    // Its lines come only from the program: there is nothing to undo.
    setUndoRedoEnabled(false);
    setReadOnly(true);
    // Read like a text: a caret the arrow keys move, so that a screen
    // reader reads it line by line.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Tab leaves the box instead of being typed into it.
    setTabChangesFocus(true);
    setFocusPolicy(Qt::StrongFocus);
    // Tooltip events reach the viewport, not the text edit itself, so the filter catches them
    // there.
    viewport()->installEventFilter(this);
}

void Memo::appendLine(const QString &line) {
    m_lines.append(line);
    render();
}

void Memo::appendLines(const QStringList &lines) {
    m_lines.append(lines);
    render();
}

void Memo::clearLines() {
    m_lines.clear();
    render();
}

void Memo::render() {
    // Rebuilds the whole text from m_lines each time, so every append lays out all the lines
    // again.
    setPlainText(m_lines.join(QLatin1Char('\n')));
    // A line height of 0 or less keeps the face's own spacing.
    if (m_lineHeight <= 0)
        return;
    QTextBlockFormat spacing;
    // setPlainText makes new blocks, so the fixed height is merged in again on every render. A
    // value of 18 puts 18 pixels between one line and the next.
    spacing.setLineHeight(m_lineHeight, QTextBlockFormat::FixedHeight);
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(spacing);
}

void Memo::setLineHeight(int pixels) {
    m_lineHeight = pixels;
    render();
}

void Memo::setVisible(bool visible) {
    // A font held back while the box was hidden reaches the document before the box is shown.
    if (visible && m_fontPending) {
        m_fontPending = false;
        document()->setDefaultFont(font());
    }
    QTextEdit::setVisible(visible);
    visibilityApplied();
}

void Memo::changeEvent(QEvent *event) {
    // A font given while the box is hidden reaches its text when the box is
    // first shown: laying out even the empty text loads the face, which a
    // window that starts with the box hidden need not pay for at start.
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) &&
        !isVisible()) {
        m_fontPending = true;
        // Goes past QTextEdit to QAbstractScrollArea, skipping QTextEdit's own handling of the
        // change; m_fontPending records the change for setVisible.
        QAbstractScrollArea::changeEvent(event);
        return;
    }
    QTextEdit::changeEvent(event);
}

bool Memo::event(QEvent *event) {
    return handleToolTip(event) || QTextEdit::event(event);
}

bool Memo::eventFilter(QObject *watched, QEvent *event) {
    if (watched == viewport() && handleToolTip(event))
        return true;
    return QTextEdit::eventFilter(watched, event);
}

void Memo::mouseDoubleClickEvent(QMouseEvent *event) {
    QTextEdit::mouseDoubleClickEvent(event);
    // The user's event runs after Qt's own double-click handling, with its error parked.
    Application::runHandler(onDblClick);
}

Image::Image(Form *owner) : QWidget(), Control(this, owner) {}

void Image::setPicture(const QImage &picture) {
    m_picture = picture;
    update();
}

void Image::setStretch(bool on) {
    m_stretch = on;
    update();
}

bool Image::event(QEvent *event) {
    return handleToolTip(event) || QWidget::event(event);
}

void Image::paintEvent(QPaintEvent *) {
    // An empty picture paints nothing.
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    // When stretched, the picture is scaled to fill the whole control; otherwise it is drawn at
    // its own size from the top-left corner.
    if (m_stretch)
        painter.drawImage(rect(), m_picture);
    else
        painter.drawImage(QPoint(0, 0), m_picture);
}

} // namespace toolkit
