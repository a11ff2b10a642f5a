/*
 * Shows plain messages and error reports, titled with the application title. When a sink is set,
 * every message goes to it and no box appears. Otherwise a modal message box opens over the active
 * window inside Application::execModal. Afterwards that window is activated again, and the focused
 * control of a form gets the focus back.
 */
#include "toolkit/dialogs.h"

#include "numbers/errors.h"
#include "toolkit/application.h"
#include "toolkit/form.h"

#include <QMessageBox>
#include <QPointer>

namespace toolkit {

namespace {

MessageSink &sink() {
    static MessageSink s_sink;
    return s_sink;
}

void show(ShownMessage::Kind kind, const QString &text) {
    const ShownMessage message{kind, applicationTitle(), text};
    if (sink()) {
        sink()(message);
        return;
    }
    const QPointer<QWidget> owner = QApplication::activeWindow();
    const QPointer<Form> form = qobject_cast<Form *>(owner);
    // The focused control is read before the box opens and takes the focus.
    const QPointer<QWidget> had = form ? form->focusedControl() : nullptr;
    QMessageBox box(kind == ShownMessage::Kind::ErrorReport ? QMessageBox::Critical
                                                            : QMessageBox::NoIcon,
                    message.caption, message.text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    Application::execModal([&box] { return box.exec(); });
    // The focus comes back to where it was, even where no window manager
    // hands the activation back.
    if (owner && owner->isVisible())
        owner->activateWindow();
    if (form)
        form->returnFocus(had);
}

} // namespace

MessageSink setMessageSink(MessageSink newSink) {
    // Returns the sink it replaces, so a caller can put it back later; an empty sink brings back
    // the message boxes.
    return std::exchange(sink(), std::move(newSink));
}

static QString &title() {
    static QString s_title;
    return s_title;
}

QString applicationTitle() {
    // An empty title falls back to the Qt application name.
    return title().isEmpty() ? QCoreApplication::applicationName() : title();
}

void setApplicationTitle(const QString &newTitle) {
    title() = newTitle;
}

void ShowMessage(const QString &text) {
    show(ShownMessage::Kind::Message, text);
}

void showErrorReport(const QString &message) {
    show(ShownMessage::Kind::ErrorReport, numbers::errorReportText(message));
}

} // namespace toolkit
