#include "toolkit/dialogs.h"

#include "toolkit/application.h"

#include <QMessageBox>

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
    QMessageBox box(kind == ShownMessage::Kind::ErrorReport ? QMessageBox::Critical
                                                            : QMessageBox::NoIcon,
                    message.caption, message.text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    Application::execModal([&box] { return box.exec(); });
}

} // namespace

MessageSink setMessageSink(MessageSink newSink) {
    return std::exchange(sink(), std::move(newSink));
}

static QString &title() {
    static QString s_title;
    return s_title;
}

QString applicationTitle() {
    return title().isEmpty() ? QCoreApplication::applicationName() : title();
}

void setApplicationTitle(const QString &newTitle) {
    title() = newTitle;
}

void ShowMessage(const QString &text) {
    show(ShownMessage::Kind::Message, text);
}

void showErrorReport(const QString &message) {
    QString text = message;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    show(ShownMessage::Kind::ErrorReport, text);
}

} // namespace toolkit
