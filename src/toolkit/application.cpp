/*
 * Every event passes through notify(), which keeps the focus on a form control that refuses to be
 * left on Tab or click, turns a plain F10 into the form's menu navigation, and reports any
 * exception escaping an event at the event loop. Handlers run through runHandler(), which counts
 * their nesting in m_handlerDepth and parks the first exception in m_pending. notify() rethrows
 * that exception once its delivery ends. execModal() sets both aside while a nested loop runs and
 * restores them after. The static s_instance lets the static members reach the application.
 */
#include "toolkit/application.h"

#include "numbers/errors.h"
#include "toolkit/controls.h"
#include "toolkit/dialogs.h"
#include "toolkit/fonts.h"
#include "toolkit/form.h"
#include "toolkit/formstyle.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWidget>

namespace toolkit {

namespace {

// Set by the constructor and cleared by the destructor; while it is null, runHandler() and
// execModal() call what they are given directly, and rethrowPending() does nothing.
Application *s_instance = nullptr;

// The control that a press on `widget` would give the focus to, as Qt
// chooses it: the nearest enabled ancestor that takes focus by click.
QWidget *clickFocusTarget(QWidget *widget) {
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
            QWidget *target = w;
            // Follows the focus proxies to the widget that would really get the focus, so that a
            // click on a proxy of the focused control is not taken as leaving it.
            while (target->focusProxy())
                target = target->focusProxy();
            return target;
        }
        // The search ends at the window, so the widgets around a dialog are never its click
        // target.
        if (w->isWindow())
            break;
    }
    return nullptr;
}

QString messageOf(std::exception_ptr error) {
    try {
        // Rethrown only to sort it by type: the library's own errors give their message, other
        // exceptions their what() text.
        std::rethrow_exception(error);
    } catch (const numbers::Error &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

// A picture control is a graphic to a screen reader, not an empty pane.
QAccessibleInterface *accessibleControl(const QString &, QObject *object) {
    if (auto *image = qobject_cast<Image *>(object))
        return new QAccessibleWidget(image, QAccessible::Graphic);
    return nullptr;
}

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {
    s_instance = this;
    installFontSubstitutes();
    setStyle(new FormStyle);
    // A function-local static, so the factory is installed once per process however many
    // applications are made.
    static const bool accessibleControlsInstalled = [] {
        QAccessible::installFactory(accessibleControl);
        return true;
    }();
    Q_UNUSED(accessibleControlsInstalled);
}

Application::~Application() {
    s_instance = nullptr;
}

Application *Application::instance() {
    return s_instance;
}

bool Application::notify(QObject *receiver, QEvent *event) {
    try {
        // Answering true marks the event as handled, so Qt delivers it no further and the focus
        // stays where it is.
        if (isSwallowedFocusMove(receiver, event) || isMenuKey(receiver, event))
            return true;
        const bool result = QApplication::notify(receiver, event);
        // An error that a handler parked during this delivery leaves here, into the catch below.
        rethrowPending();
        return result;
    } catch (...) {
        // An event sent synchronously from inside a handler belongs to that
        // handler: it ends there too.
        if (m_handlerDepth > 0) {
            if (!m_pending)
                m_pending = std::current_exception();
            return true;
        }
        reportAtLoop(std::current_exception());
        return true;
    }
}

bool Application::isSwallowedFocusMove(QObject *receiver, QEvent *event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress &&
        type != QEvent::MouseButtonDblClick)
        return false;
    if (!receiver->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(receiver);
    Form *form = Form::of(widget);
    if (!form || !form->focusedControl())
        return false;

    if (type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        // Ctrl+Tab and Alt+Tab pass through; only Tab and Shift+Tab count as moves.
        if (!tab || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        return !form->allowUserLeave();
    }
    QWidget *target = clickFocusTarget(widget);
    // A click on the focused control itself, or on nothing that takes focus, is no focus move.
    if (!target || target == form->focusedControl())
        return false;
    return !form->allowUserLeave();
}

bool Application::isMenuKey(QObject *receiver, QEvent *event) {
    if (event->type() != QEvent::KeyPress || !receiver->isWidgetType())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::NoModifier)
        return false;
    Form *form = Form::of(static_cast<QWidget *>(receiver));
    if (!form)
        return false;
    form->switchMenuNavigation();
    return true;
}

void Application::reportAtLoop(std::exception_ptr error) {
    showErrorReport(messageOf(error));
}

void Application::runHandler(std::function<void()> handler) {
    if (!handler)
        return;
    Application *app = s_instance;
    if (!app) {
        handler();
        return;
    }
    // Once an error is on its way out, nothing else of the chain runs.
    if (app->m_pending)
        return;
    // The depth tells notify() that an exception from an event sent synchronously now belongs to
    // this handler.
    ++app->m_handlerDepth;
    try {
        handler();
    } catch (...) {
        if (!app->m_pending)
            app->m_pending = std::current_exception();
    }
    // Also reached after an exception, since the catch keeps it from leaving here.
    --app->m_handlerDepth;
}

void Application::rethrowPending() {
    Application *app = s_instance;
    if (!app || !app->m_pending)
        return;
    // Cleared before rethrowing, so the same error is never thrown twice.
    std::exception_ptr error = std::exchange(app->m_pending, nullptr);
    std::rethrow_exception(error);
}

int Application::execModal(const std::function<int()> &loop) {
    Application *app = s_instance;
    if (!app)
        return loop();
    // At depth zero the modal loop's own errors are reported inside it rather than parked. An
    // error pending outside stays hidden until the loop returns.
    const int depth = std::exchange(app->m_handlerDepth, 0);
    std::exception_ptr parked = std::exchange(app->m_pending, nullptr);
    const int result = loop();
    app->m_handlerDepth = depth;
    app->m_pending = parked;
    return result;
}

} // namespace toolkit
