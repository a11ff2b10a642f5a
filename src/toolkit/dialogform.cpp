#include "toolkit/dialogform.h"

#include "toolkit/application.h"
#include "toolkit/form.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>

namespace toolkit {

DialogForm::DialogForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setModal(true);
    setFontSpec(m_font);
}

void DialogForm::setClientSize(int width, int height) {
    setFixedSize(width, height);
}

void DialogForm::setFontSpec(const FontSpec &wanted) {
    m_font = wanted;
    setFont(makeFont(wanted));
    if (wanted.color.isValid()) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, wanted.color);
        setPalette(palette);
    }
}

void DialogForm::setModalResult(QAbstractButton *button, int result) {
    connect(button, &QAbstractButton::clicked, this, [this, result] { done(result); });
}

int DialogForm::showModal() {
    const QPointer<QWidget> previous = QApplication::activeWindow();
    const QPointer<Form> form = qobject_cast<Form *>(previous);
    const QPointer<QWidget> had = form ? form->focusedControl() : nullptr;
    if (previous && previous != this) {
        // Kept above the window it was opened from, as a dialog of it.
        winId();
        if (QWindow *window = windowHandle())
            window->setTransientParent(previous->windowHandle());
    }
    const int result = Application::execModal([this] { return exec(); });
    forgetFocusWindowLink();
    if (previous && previous->isVisible())
        previous->activateWindow();
    // The control that had the focus has it again, not the menu it was
    // opened from.
    if (form)
        form->returnFocus(had);
    return result;
}

void DialogForm::forgetFocusWindowLink() {
    // Each time a window becomes the focus window, Qt connects its
    // focusObjectChanged to the application, and disconnects it when another
    // window takes over. Closing a dialog destroys its platform window, which
    // hands the focus window on without that disconnection; the dialog's
    // QWindow outlives it, so every showing of this dialog would add one more
    // connection to walk on every focus change inside it.
    QWindow *window = windowHandle();
    if (window && QGuiApplication::focusWindow() != window)
        QObject::disconnect(window, SIGNAL(focusObjectChanged(QObject *)), qApp,
                            SLOT(_q_updateFocusObject(QObject *)));
}

void DialogForm::done(int result) {
    setResult(result);
    // Hiding ends the modal loop; closing would also destroy the platform
    // window, which Qt makes anew at the next showing, a little more left
    // behind each time.
    hide();
    if (result == Accepted)
        Q_EMIT accepted();
    else if (result == Rejected)
        Q_EMIT rejected();
    Q_EMIT finished(result);
}

void DialogForm::closeEvent(QCloseEvent *event) {
    // The close box closes it with no result, by hiding it as done() does.
    if (isVisible())
        reject();
    event->ignore();
}

void DialogForm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (const QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void DialogForm::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace toolkit
