#include "toolkit/form.h"

#include "toolkit/application.h"
#include "toolkit/controls.h"

#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>

namespace toolkit {

Form::Form(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint) {
    // Created here, not in the initialiser list: the child's construction
    // already sends this window events, which read the members.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setFontSpec(m_font);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { followQtFocus(now); });
}

Form::~Form() {
    // Destroying the window moves Qt's focus; by then this is no Form any more.
    QObject::disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

Form *Form::of(QWidget *widget) {
    return widget ? qobject_cast<Form *>(widget->window()) : nullptr;
}

void Form::setClientSize(int width, int height) {
    m_client->setFixedSize(width, height);
}

void Form::setFontSpec(const FontSpec &wanted) {
    m_font = wanted;
    m_client->setFont(makeFont(wanted));
}

void Form::focusControl(QWidget *target) {
    const quint64 ticket = ++m_moveSerial;
    QWidget *leaving = m_focused;
    if (leaving && leaving != target) {
        runLeaveRule(leaving);
        if (m_moveSerial != ticket)
            return;
    }
    if (!target || !target->isEnabled() || !target->isVisibleTo(this))
        return;
    giveFocus(target);
    Application::rethrowPending();
}

void Form::giveFocus(QWidget *target) {
    m_focused = target;
    // Qt's styles draw the focus only after a move by the keyboard; a
    // move the program makes for the user is one too, and shows where
    // the next key goes.
    setAttribute(Qt::WA_KeyboardFocusChange);
    target->setFocus(Qt::OtherFocusReason);
}

bool Form::canTakeFocus(const QWidget *control) const {
    return control && control->window() == this && control->isVisible() && control->isEnabled() &&
           control->focusPolicy() != Qt::NoFocus && !qobject_cast<const QMenuBar *>(control);
}

QWidget *Form::firstField() const {
    for (QWidget *w = m_client->nextInFocusChain(); w && w != m_client; w = w->nextInFocusChain()) {
        if (qobject_cast<QLineEdit *>(w) && canTakeFocus(w))
            return w;
    }
    return nullptr;
}

void Form::returnFocus(QWidget *had) {
    QWidget *target = canTakeFocus(had) ? had : firstField();
    if (target) {
        giveFocus(target);
        return;
    }
    restFocus();
}

void Form::handFocusOn(QWidget *gone) {
    if (m_focused == gone)
        m_focused = nullptr;
    if (QWidget *target = firstField())
        giveFocus(target);
    else
        restFocus();
}

void Form::restFocus() {
    m_focused = nullptr;
    // The area below the menu takes it: a visible part of the window that
    // Tab and clicks never give the focus to.
    m_client->setFocus(Qt::OtherFocusReason);
}

void Form::switchMenuNavigation() {
    if (!menuBar()->isVisible())
        return;
    // Qt enters menu navigation, or leaves it, when Alt is released after
    // it was pressed alone: the same two events do it here.
    QKeyEvent pressed(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &pressed);
    QKeyEvent released(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &released);
}

bool Form::allowUserLeave() {
    QWidget *leaving = m_focused;
    if (!leaving)
        return true;
    const quint64 ticket = ++m_moveSerial;
    runLeaveRule(leaving);
    return m_moveSerial == ticket;
}

void Form::runLeaveRule(QWidget *leaving) {
    Control *control = Control::of(leaving);
    if (!control || !control->onExit || leaving == m_leaving)
        return;
    const QPointer<QWidget> outer = m_leaving;
    m_leaving = leaving;
    const auto restore = qScopeGuard([this, outer] { m_leaving = outer; });
    const std::function<void()> rule = control->onExit;
    rule();
}

void Form::followQtFocus(QWidget *now) {
    // Only moves Qt made on its own reach here with a new control: ours set
    // m_focused first, the user's passed the leave rule already. The menu
    // bar only borrows the focus while the menu is used.
    if (now && now->window() == this && now != m_focused && !qobject_cast<QMenuBar *>(now))
        m_focused = now;
}

void Form::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    if (const QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

} // namespace toolkit
