#include "toolkit/form.h"

#include "toolkit/application.h"
#include "toolkit/controls.h"

#include <QLayout>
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
    m_focused = target;
    target->setFocus(Qt::OtherFocusReason);
    Application::rethrowPending();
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
    // m_focused first, the user's passed the leave rule already.
    if (now && now->window() == this && now != m_focused)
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
