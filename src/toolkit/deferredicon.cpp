#include "toolkit/deferredicon.h"

#include <QIconEngine>
#include <QPainter>

#include <memory>
#include <utility>

namespace toolkit {

namespace {

// Everything is handed to the made icon, asking it at a device pixel ratio
// of 1: the sizes this engine is asked for are already in device pixels.
// Copies of the engine share what is made, so that it is made once.
class DeferredIconEngine : public QIconEngine {
  public:
    explicit DeferredIconEngine(std::function<QIcon()> make)
        : m_made(std::make_shared<Made>(Made{std::move(make), {}})) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        // The made icon's own answer would be scaled by the application's
        // device pixel ratio; its pixmap has the size it would answer.
        return pixmap(size, mode, state).size();
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }

  private:
    struct Made {
        std::function<QIcon()> make;
        QIcon icon;
    };

    const QIcon &icon() {
        if (m_made->make)
            m_made->icon = std::exchange(m_made->make, {})();
        return m_made->icon;
    }

    std::shared_ptr<Made> m_made;
};

} // namespace

QIcon deferredIcon(std::function<QIcon()> make) {
    return QIcon(new DeferredIconEngine(std::move(make)));
}

} // namespace toolkit
