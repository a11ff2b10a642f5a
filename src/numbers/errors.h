#pragma once

#include <QString>

#include <exception>

namespace numbers {

// Base of every error the program raises itself. The message is the text the
// general error report shows.
class Error : public std::exception {
  public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

  private:
    QString m_message;
    QByteArray m_utf8;
};

// A text that is no number of the reading grammar. Kept apart from every other
// error so that the field rules can handle it and nothing else.
class ConvertError : public Error {
  public:
    using Error::Error;
};

// The three floating-point errors, raised instead of infinities or NaNs.
class FloatError : public Error {
  public:
    using Error::Error;
};

class OverflowError : public FloatError {
  public:
    OverflowError() : FloatError(QStringLiteral("Floating point overflow")) {}
};

class ZeroDivideError : public FloatError {
  public:
    ZeroDivideError() : FloatError(QStringLiteral("Floating point division by zero")) {}
};

class InvalidOpError : public FloatError {
  public:
    InvalidOpError() : FloatError(QStringLiteral("Invalid floating point operation")) {}
};

// The text the general error report shows for an error's message: a full
// stop is appended to a message that does not end in one.
inline QString errorReportText(const QString &message) {
    QString text = message;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

} // namespace numbers
