#pragma once

#include <QString>

#include <functional>

namespace toolkit {

// What a modal message box showed: its caption, text and whether it was the
// error report (error icon) or a plain message.
struct ShownMessage {
    enum class Kind { Message, ErrorReport };
    Kind kind = Kind::Message;
    QString caption;
    QString text;
};

// Where messages go instead of a real box. The program never sets one; tests
// do, to capture messages without blocking. Returns the previous sink.
using MessageSink = std::function<void(const ShownMessage &)>;
MessageSink setMessageSink(MessageSink sink);

// The application title that captions every message box.
QString applicationTitle();
void setApplicationTitle(const QString &title);

// A modal message box with the text as given and one OK button.
void ShowMessage(const QString &text);

// The general error report: a modal box with the error icon, showing
// numbers::errorReportText of the message.
void showErrorReport(const QString &message);

} // namespace toolkit
