// What tells the desktop which program a window belongs to: the program's
// icon on every window and message box, and the desktop entry's name.

#include "fixture.h"

#include "app/programidentity.h"
#include "app/programinfo.h"
#include "toolkit/deferredicon.h"
#include "toolkit/dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

using testsupport::FormFixture;

namespace {

const QList<int> IconSizes{16, 32, 48, 64, 128, 256};

// Empty when the icon is drawn as the program's at every size it ships;
// else the first size that differs.
QString differsFromProgramIcon(const QIcon &icon) {
    const QIcon expected = app::programIcon();
    for (const int size : IconSizes) {
        const QImage drawn = icon.pixmap(size).toImage();
        if (drawn.isNull() || drawn != expected.pixmap(size).toImage())
            return QStringLiteral("differs at %1 px").arg(size);
    }
    return {};
}

} // namespace

class TestProgramIdentity : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> m_fixture;

    // The icon of the message box that `show` opens for real, read while it
    // is open; it is answered with OK.
    QIcon iconOfMessageBox(const std::function<void()> &show) {
        const toolkit::MessageSink capture = toolkit::setMessageSink(nullptr);
        QIcon seen;
        bool found = false;
        QTimer::singleShot(0, &m_fixture->form(), [&] {
            found = QTest::qWaitFor(
                [] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); });
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                seen = box->windowIcon();
                box->accept();
            }
        });
        show();
        toolkit::setMessageSink(capture);
        testsupport::takeMessages();
        if (!found)
            qWarning("no message box opened");
        return seen;
    }

  private Q_SLOTS:
    void initTestCase() { app::identifyProgram(); }
    void init() { m_fixture = std::make_unique<FormFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void programIconHasEveryShippedSize() {
        const QList<QSize> sizes = app::programIcon().availableSizes();
        for (const int size : IconSizes)
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    }

    // The application's icon is decoded only when first asked for; from then
    // on it answers as the program's icon does, at shipped sizes and between
    // them, in every mode.
    void applicationIconAnswersAsTheProgramIcon_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QIcon::Mode>("mode");
        for (const int size : {16, 24, 48, 100, 256, 300}) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected})
                QTest::addRow("%d px, mode %d", size, int(mode)) << size << mode;
        }
    }
    void applicationIconAnswersAsTheProgramIcon() {
        QFETCH(int, size);
        QFETCH(QIcon::Mode, mode);
        const QIcon shown = QApplication::windowIcon();
        const QIcon expected = app::programIcon();
        QVERIFY(!shown.isNull());
        QCOMPARE(shown.availableSizes(), expected.availableSizes());
        QCOMPARE(shown.actualSize(QSize(size, size), mode),
                 expected.actualSize(QSize(size, size), mode));
        QCOMPARE(shown.pixmap(size, mode).toImage(), expected.pixmap(size, mode).toImage());
        const auto painted = [size, mode](const QIcon &icon) {
            QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            icon.paint(&painter, image.rect(), Qt::AlignCenter, mode);
            return image;
        };
        QCOMPARE(painted(shown), painted(expected));
    }

    void deferredIconIsMadeOnceWhenFirstAskedFor() {
        int made = 0;
        const QIcon icon = toolkit::deferredIcon([&made] {
            ++made;
            return app::programIcon();
        });
        const QIcon copy = icon;
        QCOMPARE(made, 0);
        QVERIFY(!copy.pixmap(32).isNull());
        QCOMPARE(icon.availableSizes().size(), IconSizes.size());
        QCOMPARE(made, 1);
    }

    void everyWindowShowsTheProgramIcon_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("main window") << QStringLiteral("main window");
        QTest::newRow("About box") << QStringLiteral("About box");
        QTest::newRow("message") << QStringLiteral("message");
        QTest::newRow("error report") << QStringLiteral("error report");
    }
    void everyWindowShowsTheProgramIcon() {
        QFETCH(QString, window);
        QIcon icon;
        if (window == QLatin1String("main window"))
            icon = m_fixture->form().windowIcon();
        else if (window == QLatin1String("About box"))
            icon = app::AboutBox->windowIcon();
        else if (window == QLatin1String("message"))
            icon = iconOfMessageBox([] { toolkit::ShowMessage(QStringLiteral("A message")); });
        else
            icon = iconOfMessageBox(
                [] { toolkit::showErrorReport(QStringLiteral("Floating point overflow")); });
        const QString difference = differsFromProgramIcon(icon);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Qt's own texts speak the program's language. A folder without the
    // translation changes nothing and says nothing; the real one makes them
    // Chinese for good, so it comes last.
    void qtTextsWithoutTheirTranslation() {
        const QTemporaryDir empty;
        QVERIFY(empty.isValid());
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QVERIFY(!app::loadQtTranslation(empty.path()));
        QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
    }

    void qtTextsAreChinese() {
        QVERIFY(app::loadQtTranslation());
        QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));

        // A reading field's context menu.
        m_fixture->choose(m_fixture->form().experimentActions[0]);
        auto *field = qobject_cast<QLineEdit *>(m_fixture->focused());
        QVERIFY(field);
        const std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
        QStringList texts;
        for (const QAction *action : menu->actions()) {
            if (!action->isSeparator())
                texts.append(action->text().section(QLatin1Char('\t'), 0, 0));
        }
        QVERIFY2(texts.contains(QStringLiteral("复制(&C)")), qPrintable(texts.join(u'|')));
        QVERIFY2(texts.contains(QStringLiteral("全选")), qPrintable(texts.join(u'|')));
    }

    void windowsBelongToTheDesktopEntry() {
        QCOMPARE(QGuiApplication::desktopFileName(),
                 QString::fromUtf8(app::DesktopId.data(), qsizetype(app::DesktopId.size())));
    }
};

DIHENG_TEST_MAIN(TestProgramIdentity)
#include "tst_programidentity.moc"
