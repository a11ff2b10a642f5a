// Group boxes as the panels are laid out: the caption on the frame's top
// line, every control of a group inside its frame.

#include "fixture.h"

#include <QApplication>

using testsupport::FormFixture;

namespace {

// The first row, from the top, where something is drawn in the column x.
int firstDrawnRow(const QImage &image, int x, const QColor &background) {
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixelColor(x, y) != background)
            return y;
    }
    return -1;
}

} // namespace

class TestGroupBoxes : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> m_fixture;
    app::TForm1 &form() { return m_fixture->form(); }

  private Q_SLOTS:
    void init() { m_fixture = std::make_unique<FormFixture>(); }
    void cleanup() {
        m_fixture.reset();
        QVERIFY(!QApplication::activeModalWidget());
    }

    void controlsLieInsideTheirFrames_data() {
        QTest::addColumn<QString>("item");
        QTest::newRow("experiment 1") << "N2";
        QTest::newRow("experiment 2") << "N3";
        QTest::newRow("experiment 3") << "N4";
        QTest::newRow("experiment 4") << "N5";
        QTest::newRow("experiment 5") << "N6";
        QTest::newRow("experiment 6") << "N7";
    }

    void controlsLieInsideTheirFrames() {
        QFETCH(QString, item);
        m_fixture->choose(form().findChild<QAction *>(item));

        const QList<toolkit::GroupBox *> groups =
            form().client()->findChildren<toolkit::GroupBox *>();
        QVERIFY(!groups.isEmpty());
        for (toolkit::GroupBox *group : groups) {
            const QString name = group->objectName();
            const QImage drawn = group->grab().toImage();
            const QColor background = group->palette().color(QPalette::Window);
            const int captionHeight = QFontMetrics(group->font()).height();

            // Right of the caption, nothing is drawn above the frame's top
            // line, and that line runs through the middle of the caption.
            const int topLine = firstDrawnRow(drawn, drawn.width() - 12, background);
            QVERIFY2(
                qAbs(topLine - captionHeight / 2) <= 1,
                qPrintable(name + QStringLiteral(": top line at ") + QString::number(topLine)));
            // The caption itself is drawn above that line, on the frame.
            int inkAbove = 0;
            for (int y = 0; y < topLine; ++y)
                for (int x = 0; x < drawn.width() / 2; ++x)
                    inkAbove += drawn.pixelColor(x, y) != background;
            QVERIFY2(inkAbove > 0, qPrintable(name));

            const QRect inside = QRect(QPoint(0, topLine), group->size()).adjusted(1, 1, -1, -1);
            const QList<QWidget *> children =
                group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
            for (const QWidget *child : children) {
                if (qobject_cast<const QLineEdit *>(child) ||
                    qobject_cast<const QPushButton *>(child))
                    QVERIFY2(inside.contains(child->geometry()),
                             qPrintable(name + QLatin1Char(' ') + child->objectName()));
            }
        }
    }
};

DIHENG_TEST_MAIN(TestGroupBoxes)
#include "tst_groupboxes.moc"
