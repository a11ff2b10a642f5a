#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace toolkit {

// Tells a screen reader what a handler did where no focus move tells it: a
// report written into a box that does not have the focus, values stored by a
// screen that closed.
//
// Nothing on the screen changes. The announcer is an accessible notification
// of its window without a widget: announcing names it with the text and
// shows it to the accessibility bus, and AT-SPI screen readers (Orca) speak a
// notification that shows, wherever the focus is. (Qt 6.4 has no announcement
// event, and its AT-SPI bridge sends no text with a name or description
// change, so a change on the focused control is not heard.)
class Announcer : public QObject {
    Q_OBJECT
  public:
    explicit Announcer(QWidget *window);

    QWidget *window() const;
    // The last text announced; what a screen reader reads as its name.
    QString text() const { return m_text; }

    // Announces text once the handler running now has made its focus moves:
    // a screen reader presents a focus move by breaking off what it says,
    // so the text comes after the move, not before it.
    void announce(const QString &text);

    // The window's announcer, made the first time the window needs one.
    static Announcer *of(QWidget *window);

  Q_SIGNALS:
    // The text went to the accessibility bus.
    void announced(const QString &text);

  private:
    void send();

    QString m_text;
    QString m_pending;
    bool m_posted = false;
};

// Announces text for window (see Announcer).
void announce(QWidget *window, const QString &text);

} // namespace toolkit
