// Where the focus is can be seen: a field, a button and the result box that
// have the focus show a ring at least two pixels wide whose contrast with
// what the same pixels show without the focus, and with the window around
// the control, is at least 3:1. Measured on the pixels the window draws.

#include "fixture.h"

#include "toolkit/formstyle.h"

#include <QApplication>

using testsupport::FormFixture;
using testsupport::takeMessageTexts;

namespace {

constexpr int RingWidth = 2;
constexpr double LeastContrast = 3.0;

// The pixels of a band `width` wide along the inside of the image's edge.
QList<QPoint> edgeBand(const QSize &size, int width) {
    QList<QPoint> band;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (x < width || y < width || x >= size.width() - width || y >= size.height() - width)
                band.append({x, y});
        }
    }
    return band;
}

QImage grabbed(QWidget *widget) {
    QCoreApplication::processEvents();
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The window's pixels just outside the control: a one-pixel frame around it.
QList<QColor> surroundings(QWidget *control) {
    QWidget *parent = control->parentWidget();
    const QRect around = control->geometry().adjusted(-1, -1, 1, 1);
    const QImage image = parent->grab(around).toImage().convertToFormat(QImage::Format_RGB32);
    QList<QColor> colors;
    for (const QPoint &point : edgeBand(image.size(), 1)) {
        // The corners touch the control only diagonally.
        const bool corner = (point.x() == 0 || point.x() == image.width() - 1) &&
                            (point.y() == 0 || point.y() == image.height() - 1);
        if (!corner)
            colors.append(image.pixelColor(point));
    }
    return colors;
}

} // namespace

class TestFocusRing : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> m_fixture;
    app::TForm1 &form() { return m_fixture->form(); }

    // Checks the ring of a control against its looks without the focus.
    void checkRing(QWidget *control, const QImage &without) {
        QCOMPARE(m_fixture->focused(), control);
        const QImage with = grabbed(control);
        QCOMPARE(with.size(), without.size());

        const QList<QPoint> band = edgeBand(with.size(), RingWidth);
        const QColor ring = with.pixelColor(band.first());
        double leastChange = 21, leastAround = 21;
        for (const QPoint &point : band) {
            QVERIFY2(with.pixelColor(point) == ring,
                     qPrintable(QStringLiteral("the ring is not whole at %1,%2")
                                    .arg(point.x())
                                    .arg(point.y())));
            leastChange = std::min(
                leastChange, toolkit::FormStyle::contrastRatio(ring, without.pixelColor(point)));
        }
        const QList<QColor> around = surroundings(control);
        for (const QColor &color : around)
            leastAround = std::min(leastAround, toolkit::FormStyle::contrastRatio(ring, color));
        QVERIFY2(leastChange >= LeastContrast,
                 qPrintable(QStringLiteral("against the same pixels without the focus: %1:1")
                                .arg(leastChange)));
        QVERIFY2(leastAround >= LeastContrast,
                 qPrintable(QStringLiteral("against the window around it: %1:1").arg(leastAround)));
    }

  private Q_SLOTS:
    void init() {
        m_fixture = std::make_unique<FormFixture>();
        m_fixture->choose(form().experimentActions.at(0));
    }
    void cleanup() {
        m_fixture.reset();
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(takeMessageTexts(), QStringList());
    }

    void fieldShowsItsFocus() {
        toolkit::Edit *second = m_fixture->panel().entryEdit(2);
        const QImage without = grabbed(second);
        m_fixture->type(QStringLiteral("16.5432"));
        checkRing(second, without);
    }

    void buttonShowsItsFocus() {
        const QImage without = grabbed(m_fixture->panel().CalcButton);
        m_fixture->typeReadings({"16.5432", "15.2154", "24.85", "25.10"});
        checkRing(m_fixture->panel().CalcButton, without);
    }

    void resultBoxShowsItsFocus() {
        m_fixture->typeReadings({"16.5432", "15.2154", "24.85", "25.10"});
        m_fixture->compute();
        const QImage without = grabbed(form().ResultBox);
        // From 计 算 on: 关 闭, 下一学生, then the box.
        for (int i = 0; i < 3; ++i)
            m_fixture->pressKey(Qt::Key_Tab);
        checkRing(form().ResultBox, without);
    }

    // The ring's colour stands out against any fill: black on light
    // controls and windows, white on dark ones.
    void ringColourStandsOut_data() {
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("surround");
        QTest::newRow("white field on grey") << QColor(Qt::white) << QColor(239, 239, 239);
        QTest::newRow("lime box") << QColor(0, 255, 0) << QColor(239, 239, 239);
        QTest::newRow("dark theme") << QColor(30, 30, 30) << QColor(50, 50, 50);
        QTest::newRow("blue button") << QColor(48, 140, 198) << QColor(239, 239, 239);
    }

    void ringColourStandsOut() {
        QFETCH(QColor, fill);
        QFETCH(QColor, surround);
        const QColor ring = toolkit::FormStyle::focusRingColor(fill, surround);
        QVERIFY(toolkit::FormStyle::contrastRatio(ring, fill) >= LeastContrast);
        QVERIFY(toolkit::FormStyle::contrastRatio(ring, surround) >= LeastContrast);
    }

    void contrastRatioIsTheGuidelines() {
        QCOMPARE(toolkit::FormStyle::contrastRatio(Qt::black, Qt::white), 21.0);
        QCOMPARE(toolkit::FormStyle::contrastRatio(Qt::red, Qt::red), 1.0);
        // #777777 on white is the well-known 4.48:1.
        QCOMPARE(
            qRound(100 * toolkit::FormStyle::contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white)),
            448);
    }
};

DIHENG_TEST_MAIN(TestFocusRing)
#include "tst_focusring.moc"
