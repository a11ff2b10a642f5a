#include "toolkit/announcer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QWidget>

namespace toolkit {

namespace {

// The announcer to a screen reader: a notification, a child of its window,
// named by the last text announced. It has no children and nothing to do.
class AccessibleAnnouncer : public QAccessibleObject {
  public:
    explicit AccessibleAnnouncer(Announcer *announcer) : QAccessibleObject(announcer) {}

    QAccessibleInterface *parent() const override {
        return QAccessible::queryAccessibleInterface(announcer()->window());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        // Shown and visible while it holds a text: a screen reader leaves
        // aside a notification without states.
        QAccessible::State state;
        state.invisible = announcer()->text().isEmpty();
        return state;
    }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? announcer()->text() : QString();
    }

  private:
    Announcer *announcer() const { return static_cast<Announcer *>(object()); }
};

QAccessibleInterface *accessibleAnnouncer(const QString &, QObject *object) {
    if (auto *announcer = qobject_cast<Announcer *>(object))
        return new AccessibleAnnouncer(announcer);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget *window) : QObject(window) {
    setObjectName(QStringLiteral("announcer"));
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleAnnouncer);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
}

QWidget *Announcer::window() const {
    return static_cast<QWidget *>(parent());
}

Announcer *Announcer::of(QWidget *window) {
    if (auto *announcer = window->findChild<Announcer *>(QString(), Qt::FindDirectChildrenOnly))
        return announcer;
    return new Announcer(window);
}

void Announcer::announce(const QString &text) {
    m_pending = text;
    if (m_posted)
        return;
    m_posted = true;
    QMetaObject::invokeMethod(this, &Announcer::send, Qt::QueuedConnection);
}

void Announcer::send() {
    m_posted = false;
    m_text = m_pending;
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    // Shown anew for every text: each showing is one announcement.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    Q_EMIT announced(m_text);
}

void announce(QWidget *window, const QString &text) {
    Announcer::of(window)->announce(text);
}

} // namespace toolkit
