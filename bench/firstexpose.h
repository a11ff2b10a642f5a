#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWindow>

namespace bench {

// Ends the event loop right after the first window is exposed. Installed on
// the application object, it sees every event and changes none: the expose
// itself still reaches its window and is painted, and the quit is posted, so
// it also works when the platform exposes the window before the loop runs.
class QuitAtFirstExpose : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (!m_seen && event->type() == QEvent::Expose && watched->isWindowType() &&
            static_cast<QWindow *>(watched)->isExposed()) {
            m_seen = true;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
                Qt::QueuedConnection);
        }
        return false;
    }

  private:
    bool m_seen = false;
};

} // namespace bench
