// The About box, opened from the menu as a user opens it, and the JPEG
// picture it shows.

#include "fixture.h"

#include "app/aboutpicture.h"
#include "toolkit/jpegimage.h"
#include "toolkit/jpegpicture.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QWindow>

using testsupport::FormFixture;
using testsupport::takeErrorReports;
using testsupport::takeMessageTexts;

namespace {

// How far a decoded colour may stray from the colour it was drawn with.
constexpr int ColourTolerance = 12;

// Compares only the red, green and blue channels and ignores alpha, so an opaque decoded pixel can
// match a colour given as plain RGB; each channel may differ by up to ColourTolerance because JPEG
// decoding is lossy.
bool near(const QColor &actual, const QColor &expected) {
    return std::abs(actual.red() - expected.red()) <= ColourTolerance &&
           std::abs(actual.green() - expected.green()) <= ColourTolerance &&
           std::abs(actual.blue() - expected.blue()) <= ColourTolerance;
}

// Reference colours for the embedded picture: its background and the middle of the bird, checked
// both in the raw decoded image and in the stretched on-screen copy.
const QColor PalePink(247, 220, 226);
const QColor BirdColour(61, 53, 80);

// Where the scan data of a JPEG stream starts: just after its SOS segment.
qsizetype scanStart(const QByteArray &jpeg) {
    // Starts at offset 2 to skip the two-byte SOI marker that opens every JPEG stream.
    qsizetype at = 2;
    // Stepping assumes the segments follow one another with no padding bytes between them; the
    // loop needs four bytes (the marker pair and the length) before it reads a segment.
    while (at + 4 <= jpeg.size()) {
        const auto marker = quint8(jpeg[at + 1]);
        // The segment length is big-endian and counts its own two length bytes but not the marker,
        // so the next marker lies at at + 2 + length; for example, an APP0 at offset 2 with length
        // 16 puts the next segment at 20.
        const int length = quint8(jpeg[at + 2]) * 256 + quint8(jpeg[at + 3]);
        // For SOS, the same sum lands just past the scan header, on the first byte of
        // entropy-coded data.
        if (marker == 0xDA)
            return at + 2 + length;
        at += 2 + length;
    }
    // Gives -1 when no SOS is found before the data runs out; the data function checks that the
    // result is positive.
    return -1;
}

// The offset of the SOF0 segment's component count.
qsizetype frameComponentsAt(const QByteArray &jpeg) {
    // Counts from the start of the FF C0 marker: marker (2), length (2), precision (1), height (2)
    // and width (2) add up to 9, which is the byte that holds the component count.
    return jpeg.indexOf(QByteArray("\xFF\xC0", 2)) + 9;
}

} // namespace

// Each test gets a fresh FormFixture from init(), and the About box is reached through the global
// app::AboutBox pointer rather than through the fixture.
class TestAboutBox : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> m_fixture;

    // These accessors forward to the fixture, so they are valid only between init() and cleanup().
    app::TForm1 &form() { return m_fixture->form(); }
    const app::PanelControls &panel() { return m_fixture->panel(); }
    app::PanelSession &session() { return m_fixture->session(); }
    app::TAboutBox *about() const { return app::AboutBox; }

    // Returns an empty name when nothing has focus, so the comparisons below fail with a readable
    // value.
    QString focusName() const {
        return m_fixture->focused() ? m_fixture->focused()->objectName() : QString();
    }

    // Chooses "关 于" and runs `inside` within the dialog's modal loop once
    // the dialog is shown and active. A dialog that `inside` leaves open is
    // closed afterwards and fails the test.
    bool chooseAbout(const std::function<void()> &inside) {
        // The flags are written from inside the queued lambda and read after processEvents
        // returns; the lambda captures them by reference, so they must live on this stack frame.
        bool ran = false;
        bool modal = false;
        bool leftOpen = false;
        // Both calls are queued in this order, so the trigger runs first; if it opens the box
        // modally, the second call is handled inside that modal loop.
        QMetaObject::invokeMethod(form().N8, &QAction::trigger, Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            &form(),
            [&] {
                ran = true;
                // When the box is not the active modal widget, the lambda is running outside the
                // box's loop, so it must not run `inside`.
                modal = QApplication::activeModalWidget() == about();
                if (!modal)
                    return;
                // Activation arrives asynchronously after showing, so this waits for it; keys sent
                // before then could go to the main window.
                if (QTest::qWaitFor([this] { return QApplication::activeWindow() == about(); }))
                    inside();
                else
                    qWarning("the About box did not become active");
                // Closing a box that `inside` left open ends its modal loop, so the test cannot
                // hang, and the closing is still reported as a failure.
                if (about()->isVisible()) {
                    leftOpen = true;
                    about()->done(QDialog::Rejected);
                }
            },
            Qt::QueuedConnection);
        // A single call is enough: it handles the trigger, which runs the box's modal loop, and
        // returns only after that loop ends.
        QCoreApplication::processEvents();
        if (!ran || !modal)
            qWarning("the About box did not open modally");
        if (leftOpen)
            qWarning("the About box was left open");
        // A QVERIFY inside `inside` returns only from the lambda, so currentTestFailed() is what
        // carries such failures back to the caller's QVERIFY.
        return ran && modal && !leftOpen && !QTest::currentTestFailed();
    }

    // Sends the key to whichever widget has focus, as a user's key press would go; if nothing has
    // focus, the key goes to the box itself.
    void pressInAbout(Qt::Key key) {
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : about(), key);
    }

    bool isCentred() const {
        const QPoint screenCentre = about()->screen()->availableGeometry().center();
        const QPoint offset = about()->frameGeometry().center() - screenCentre;
        // Two pixels of Manhattan distance allow for rounding in the centring: an offset of (1,1)
        // passes, while (2,1) fails.
        return offset.manhattanLength() <= 2;
    }

  private Q_SLOTS:
    // A new fixture for each test function and data row means the box's state never carries over
    // from one test to the next.
    void init() { m_fixture = std::make_unique<FormFixture>(); }

    void cleanup() {
        m_fixture.reset();
        // Drains any error reports left over, so a later test that expects none is not tripped by
        // this one's reports.
        takeErrorReports();
    }

    // The program makes the box the first time it is chosen, keeps that one
    // for every later showing, and lets it go with the window.
    void madeWhenFirstChosenThenKept() {
        // Drops the fixture's window so that no box exists yet, letting this test watch the box's
        // whole life from creation.
        m_fixture.reset();
        QVERIFY(!about());
        {
            app::TForm1 form;
            form.show();
            QApplication::setActiveWindow(&form);
            QVERIFY(QTest::qWaitForWindowActive(&form));
            QVERIFY(!about());

            // A QPointer becomes null if the box is deleted, so a box destroyed and rebuilt
            // between showings cannot match by chance at a reused address.
            QPointer<app::TAboutBox> first;
            for (int showing = 0; showing < 2; ++showing) {
                bool shown = false;
                QMetaObject::invokeMethod(form.N8, &QAction::trigger, Qt::QueuedConnection);
                QMetaObject::invokeMethod(
                    &form,
                    [&] {
                        // Runs inside the box's modal loop as in chooseAbout, and closes the box
                        // with Accepted so that the loop ends.
                        shown = about() && QApplication::activeModalWidget() == about();
                        if (about())
                            about()->done(QDialog::Accepted);
                    },
                    Qt::QueuedConnection);
                QCoreApplication::processEvents();
                QVERIFY(shown);
                if (showing == 0)
                    first = about();
                // On the second showing this shows that the same object was shown again rather
                // than a new one.
                QCOMPARE(about(), first.data());
                QVERIFY(!about()->isVisible());
            }
        }
        // Once the local form is out of scope, a null global pointer and an empty list of
        // top-level widgets show the box went away together with its window.
        QVERIFY(!about());
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        // Puts a fixture back so the state matches what cleanup() expects after every test.
        m_fixture = std::make_unique<FormFixture>();
    }

    void createdHiddenAsAFixedDialog() {
        QVERIFY(about());
        QVERIFY(!about()->isVisible());
        QCOMPARE(about()->windowTitle(), QStringLiteral("关于"));
        // Equal minimum and maximum sizes make the dialog fixed at 368 by 255, which the window
        // flags below back up by leaving out a maximize button.
        QCOMPARE(about()->minimumSize(), QSize(368, 255));
        QCOMPARE(about()->maximumSize(), QSize(368, 255));
        const Qt::WindowFlags flags = about()->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
        QCOMPARE(about()->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(about()->font().pixelSize(), 14);
    }

    void layout_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        // Zero for the labels, which take the size of their text.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");

        // Positions are relative to the parent named in the second column: the panel, picture,
        // labels and bevel sit in Panel1, while the panel itself and the OK button sit directly in
        // the dialog.
        QTest::newRow("panel") << "Panel1"
                               << "AboutBox" << 2 << 10 << 364 << 183;
        QTest::newRow("picture") << "ProgramIcon"
                                 << "Panel1" << 10 << 48 << 63 << 113;
        QTest::newRow("title") << "Label1"
                               << "Panel1" << 8 << 9 << 0 << 0;
        QTest::newRow("first line") << "Label2"
                                    << "Panel1" << 90 << 49 << 0 << 0;
        QTest::newRow("second line") << "Label4"
                                     << "Panel1" << 87 << 99 << 0 << 0;
        QTest::newRow("third line") << "Label3"
                                    << "Panel1" << 88 << 119 << 0 << 0;
        QTest::newRow("fourth line") << "Label5"
                                     << "Panel1" << 88 << 138 << 0 << 0;
        QTest::newRow("bevel") << "Bevel1"
                               << "Panel1" << 80 << 92 << 261 << 69;
        QTest::newRow("ok button") << "OKButton"
                                   << "AboutBox" << 136 << 216 << 92 << 30;
    }

    void layout() {
        QFETCH(QString, control);
        QFETCH(QString, parent);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);

        // Controls are looked up by object name, so renaming any control in the form breaks its
        // row here.
        auto *widget = about()->findChild<QWidget *>(control);
        QVERIFY(widget);
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        QCOMPARE(widget->pos(), QPoint(left, top));
        QVERIFY(widget->isVisibleTo(about()));
        // A row with zero width stands for an auto-sized label, whose size must then equal its
        // size hint.
        if (width > 0)
            QCOMPARE(widget->size(), QSize(width, height));
        else
            QCOMPARE(widget->size(), widget->sizeHint());
    }

    void texts_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        // Invalid for the dialog's window-text colour.
        QTest::addColumn<QColor>("colour");

        const QString songTi = QStringLiteral("宋体");
        const QString dialogFont = QStringLiteral("MS Sans Serif");
        QTest::newRow("title") << "Label1"
                               << "滴衡2.3版"
                               << "隶书" << 23 << QColor(0, 255, 0);
        QTest::newRow("purpose") << "Label2"
                                 << "定量化学分析实验数据处理程序" << songTi << 15 << QColor();
        QTest::newRow("version") << "Label4"
                                 << "版本：2.3（实验教学用）" << songTi << 13 << QColor();
        QTest::newRow("where used")
            << "Label3"
            << "适用于高等学校分析化学实验教学" << dialogFont << 14 << QColor();
        QTest::newRow("contact") << "Label5"
                                 << "联系：化学实验教学中心" << dialogFont << 14 << QColor();
        QTest::newRow("ok button") << "OKButton"
                                   << "确 定" << songTi << 18 << QColor();
    }

    void texts() {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(QColor, colour);

        auto *widget = about()->findChild<QWidget *>(control);
        QVERIFY(widget);
        QCOMPARE(widget->property("text").toString(), text);
        QCOMPARE(widget->font().family(), family);
        QCOMPARE(widget->font().pixelSize(), pixelSize);
        // Buttons draw their text with ButtonText and labels with WindowText, so the colour is
        // read from the role each one actually uses.
        const QPalette::ColorRole role =
            qobject_cast<QAbstractButton *>(widget) ? QPalette::ButtonText : QPalette::WindowText;
        // An invalid colour in the data means the control only inherits the dialog's own colour
        // for that role; the title row is the only one with a colour of its own.
        const QColor expected = colour.isValid() ? colour : about()->palette().color(role);
        QCOMPARE(widget->palette().color(role), expected);
    }

    // A screen reader reads the dialog's description as it opens: its texts.
    void describedByItsTexts() {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(about());
        QVERIFY(face);
        QStringList lines;
        // The order follows the labels' heights in the layout data (tops 9, 49, 99, 119, 138), not
        // the numbers in their names.
        for (const char *name : {"Label1", "Label2", "Label4", "Label3", "Label5"})
            lines.append(about()->findChild<QLabel *>(QLatin1String(name))->text());
        QCOMPARE(face->text(QAccessible::Description), lines.join(QLatin1Char('\n')));
        QVERIFY(face->text(QAccessible::Description).contains(QStringLiteral("滴衡2.3版")));
    }

    void informationLinesStandBesideThePicture() {
        const QRect picture = about()->ProgramIcon->geometry();
        const QRect first = about()->Label2->geometry();
        // With the picture at x 10 and 63 wide, its right edge is at 72, so the first line (x 90)
        // and the bevel (x 80) both lie clear of it.
        QVERIFY(first.left() > picture.right());
        // The picture spans y 48 to 160, so its centre is at 104; the first line must begin in the
        // picture's upper half.
        QVERIFY(first.top() >= picture.top() && first.bottom() < picture.center().y());
        QVERIFY(about()->Panel1->rect().contains(first));

        const QRect bevel = about()->Bevel1->geometry();
        QVERIFY(bevel.left() > picture.right());
        for (const toolkit::Label *line : {about()->Label4, about()->Label3, about()->Label5})
            QVERIFY2(bevel.contains(line->geometry()), qPrintable(line->objectName()));
        // The title sits above the picture, which starts at y 48, and the OK button sits below the
        // panel, whose last row is 192, since its top is 10 and its height 183.
        QVERIFY(about()->Label1->geometry().bottom() < picture.top());
        QVERIFY(about()->OKButton->geometry().top() > about()->Panel1->geometry().bottom());
    }

    void panelAndBevelAreEdged() {
        QVERIFY(chooseAbout([this] {
            // The panel's own pixmap is taken, so pixel coordinates are panel-local; the bevel
            // geometry can be used on it directly because Bevel1's parent is Panel1.
            const QImage panel = about()->Panel1->grab().toImage();
            const QRgb shadow = about()->palette().color(QPalette::Dark).rgb();
            const QRgb light = about()->palette().color(QPalette::Light).rgb();
            const int right = panel.width() - 1;
            const int bottom = panel.height() - 1;
            // Outer bevel lowered, inner bevel raised.
            QCOMPARE(panel.pixel(0, 0), shadow);
            QCOMPARE(panel.pixel(right, bottom), light);
            QCOMPARE(panel.pixel(1, 1), light);
            QCOMPARE(panel.pixel(right - 1, bottom - 1), shadow);
            // The bevel's box is lowered too.
            const QRect bevel = about()->Bevel1->geometry();
            // A dark top-left corner with a light bottom-right corner marks a lowered edge,
            // matching the panel's outer border.
            QCOMPARE(panel.pixel(bevel.topLeft()), shadow);
            QCOMPARE(panel.pixel(bevel.bottomRight()), light);
            pressInAbout(Qt::Key_Return);
        }));
    }

    void opensCentredAndModalWithFocusOnOk() {
        QVERIFY(chooseAbout([this] {
            QVERIFY(about()->isVisible());
            QCOMPARE(QApplication::activeModalWidget(), about());
            // The box must give the focus to OK on opening, and OK must be the default button, so
            // that Return reaches it.
            QCOMPARE(focusName(), QStringLiteral("OKButton"));
            QVERIFY(about()->OKButton->isDefault());
            QVERIFY(isCentred());
            pressInAbout(Qt::Key_Return);
        }));
        QVERIFY(!about()->isVisible());
        // Activation passes back to the main window asynchronously after closing, hence the
        // retrying comparison.
        QTRY_COMPARE(QApplication::activeWindow(), &form());
        QVERIFY(takeMessageTexts().isEmpty());
        QVERIFY(takeErrorReports().isEmpty());
    }

    void closingKeysAndButtons_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("result");

        QTest::newRow("enter closes") << "enter" << true << int(QDialog::Accepted);
        QTest::newRow("keypad enter closes") << "keypad enter" << true << int(QDialog::Accepted);
        QTest::newRow("click on ok closes") << "click" << true << int(QDialog::Accepted);
        QTest::newRow("close box closes") << "close box" << true << int(QDialog::Rejected);
        QTest::newRow("escape leaves it open") << "escape" << false << 0;
    }

    void closingKeysAndButtons() {
        QFETCH(QString, action);
        QFETCH(bool, closes);
        QFETCH(int, result);

        bool openAfterAction = false;
        QVERIFY(chooseAbout([&] {
            // Both Enter keys close the box through the default OK button, the close box goes
            // through close(), and Escape is expected to do nothing.
            if (action == QLatin1String("enter"))
                pressInAbout(Qt::Key_Return);
            else if (action == QLatin1String("keypad enter"))
                pressInAbout(Qt::Key_Enter);
            else if (action == QLatin1String("escape"))
                pressInAbout(Qt::Key_Escape);
            else if (action == QLatin1String("click"))
                m_fixture->click(about()->OKButton);
            else if (action == QLatin1String("close box"))
                about()->close();
            // Lets any deferred handling of the key or the close run before visibility is read.
            QCoreApplication::processEvents();
            openAfterAction = about()->isVisible();
            // A box still open after Escape must keep the focus on OK; Return then closes it, so
            // chooseAbout does not count it as left open.
            if (openAfterAction) {
                QCOMPARE(focusName(), QStringLiteral("OKButton"));
                pressInAbout(Qt::Key_Return);
            }
        }));
        // The result is checked only when the action closed the box; the zero in the Escape row is
        // never read.
        QCOMPARE(openAfterAction, !closes);
        if (closes)
            QCOMPARE(about()->result(), result);
        QVERIFY(takeMessageTexts().isEmpty());
    }

    void reopensUnchangedAndCentredAgain() {
        QStringList textsBefore;
        qint64 pictureBefore = 0;
        // Encodes each label as name=text@x,y, so a change of text or position on reopening shows
        // up as a different string; findChildren returns the same objects each time, so the order
        // matches.
        const auto texts = [this] {
            QStringList all;
            for (const toolkit::Label *label : about()->findChildren<toolkit::Label *>())
                all << label->objectName() + QLatin1Char('=') + label->text() + QLatin1Char('@') +
                           QString::number(label->x()) + QLatin1Char(',') +
                           QString::number(label->y());
            return all;
        };
        QVERIFY(chooseAbout([&] {
            // Decoding happens on painting rather than at creation, so this waits for it before
            // taking the image's cache key.
            QTRY_VERIFY(about()->ProgramIcon->jpeg()->isDecoded());
            textsBefore = texts();
            // An equal cacheKey on the second opening shows the same decoded image was kept rather
            // than decoded again.
            pictureBefore = about()->ProgramIcon->picture().cacheKey();
            // Moved away while open: the next opening centres it again.
            about()->move(0, 0);
            pressInAbout(Qt::Key_Return);
        }));
        QVERIFY(chooseAbout([&] {
            QVERIFY(isCentred());
            QCOMPARE(focusName(), QStringLiteral("OKButton"));
            QCOMPARE(texts(), textsBefore);
            QCOMPARE(about()->ProgramIcon->picture().cacheKey(), pictureBefore);
            pressInAbout(Qt::Key_Return);
        }));
    }

    // Every showing makes the box's window Qt's focus window for a while; once
    // it is closed, nothing of that may stay connected to it, or a box opened
    // many times makes each later focus change inside it slower.
    void closingLeavesNoFocusLinkBehind_data() {
        QTest::addColumn<QString>("closedBy");
        QTest::newRow("enter") << "enter";
        QTest::newRow("close box") << "close box";
    }

    void closingLeavesNoFocusLinkBehind() {
        QFETCH(QString, closedBy);
        WId made = 0;
        // Three rounds show that the state after a close stays the same across repeated showings.
        for (int round = 0; round < 3; ++round) {
            QVERIFY(chooseAbout([&] {
                if (closedBy == QLatin1String("enter"))
                    pressInAbout(Qt::Key_Return);
                else
                    about()->close();
            }));
            QWindow *window = about()->windowHandle();
            QVERIFY(window);
            // Hidden, not destroyed: the next showing reuses its window.
            QVERIFY(window->handle());
            if (round == 0)
                made = window->winId();
            // An unchanged native window id shows each showing reuses the window made the first
            // time.
            QCOMPARE(window->winId(), made);
            // Focus must return to the main window before the check below, since the box's window
            // is focus window while it is open.
            QTRY_COMPARE(QGuiApplication::focusWindow(), form().windowHandle());
            // disconnect() tells whether a connection was there to undo.
            QVERIFY(!QObject::disconnect(window, SIGNAL(focusObjectChanged(QObject *)), qApp,
                                         SLOT(_q_updateFocusObject(QObject *))));
        }
    }

    void pictureHeaderAtCreationPixelsAtFirstPaint() {
        toolkit::JpegImage *icon = about()->ProgramIcon;
        // Stretch is what scales the 99 by 142 picture into the 63 by 113 control.
        QVERIFY(icon->stretch());
        QVERIFY(icon->jpeg());
        const toolkit::JpegHeader header = icon->jpeg()->header();
        QCOMPARE(header.width, 99);
        QCOMPARE(header.height, 142);
        QCOMPARE(header.components, 3);
        // The header is read when the control is created, but the pixels are decoded only once it
        // is painted.
        QVERIFY(!icon->jpeg()->isDecoded());
        QVERIFY(icon->picture().isNull());

        QVERIFY(chooseAbout([&] {
            QTRY_VERIFY(icon->jpeg()->isDecoded());
            const QImage picture = icon->picture();
            QCOMPARE(picture.size(), QSize(99, 142));
            // Later paints draw the same decoded image.
            icon->repaint();
            QCOMPARE(icon->picture().cacheKey(), picture.cacheKey());

            // Drawn stretched: pale pink ground, the bird's body in the middle.
            const QImage shown = icon->grab().toImage();
            // A stretched picture fills the control exactly, so the grab has the control's size;
            // pixels (1,1) and (61,111) sit just inside its corners and (32,56) near its centre.
            QCOMPARE(shown.size(), QSize(63, 113));
            QVERIFY(near(shown.pixelColor(1, 1), PalePink));
            QVERIFY(near(shown.pixelColor(61, 111), PalePink));
            QVERIFY(near(shown.pixelColor(32, 56), BirdColour));
            pressInAbout(Qt::Key_Return);
        }));
        QVERIFY(takeErrorReports().isEmpty());
    }

    void embeddedPictureIsASmallBaselineJfif() {
        const QByteArray data = app::aboutPicture();
        // The size limits are loose bounds on the embedded stream; a stream replaced by a much
        // larger or smaller one fails here first.
        QVERIFY(data.size() > 1000 && data.size() < 2000);
        QVERIFY(data.startsWith(QByteArray("\xFF\xD8\xFF\xE0", 4)));
        // FF D8 is the start-of-image marker and FF E0 the APP0 marker; bytes 4 and 5 hold the
        // APP0 length, so the JFIF identifier with its trailing zero occupies bytes 6 to 10.
        QCOMPARE(data.mid(6, 5), QByteArray("JFIF\0", 5));

        toolkit::JpegPicture jpeg(data);
        QVERIFY(jpeg.header().jfif);
        QVERIFY(!jpeg.header().progressive);
        QCOMPARE(jpeg.header().components, 3);
        const QImage image = jpeg.image();
        QCOMPARE(image.size(), QSize(99, 142));
        QVERIFY(near(image.pixelColor(0, 0), PalePink));
        QVERIFY(near(image.pixelColor(50, 70), BirdColour));
    }

    void damagedStreamIsRefused_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("headerRead");
        QTest::addColumn<QString>("message");

        const QByteArray whole = app::aboutPicture();
        // Each damaged variant below is derived from the real stream, so the offsets stay valid if
        // the embedded picture changes, as long as the stream keeps its overall structure.
        const qsizetype scan = scanStart(whole);
        QVERIFY(scan > 0);

        QTest::newRow("empty stream") << QByteArray() << false << "Empty input file";
        QByteArray notJpeg = whole;
        // The first byte should be FF; zeroing it makes the stream start with 00 D8, which the
        // expected message quotes.
        notJpeg[0] = '\0';
        QTest::newRow("no start marker")
            << notJpeg << false << "Not a JPEG file: starts with 0x00 0xd8";
        QTest::newRow("cut in the header")
            << whole.left(120) << false << "Premature end of JPEG file";
        QByteArray noComponents = whole;
        // A component count of zero in the frame header gives the empty-image error while the
        // header is being read.
        noComponents[frameComponentsAt(whole)] = '\0';
        QTest::newRow("frame without components")
            << noComponents << false << "Empty JPEG image (DNL not supported)";
        // Rows marked true cut or damage the stream past the start of the scan, so the header is
        // complete and has a non-zero width.
        QTest::newRow("cut in the scan")
            << whole.left(scan + 300) << true << "Premature end of JPEG file";
        QByteArray scrambled = whole;
        // Overwrites 60 bytes starting 200 bytes into the scan data with FF, which corrupts the
        // entropy-coded segment.
        for (qsizetype i = scan + 200; i < scan + 260; ++i)
            scrambled[i] = char(0xFF);
        QTest::newRow("scrambled scan data")
            << scrambled << true << "Corrupt JPEG data: premature end of data segment";
    }

    void damagedStreamIsRefused() {
        QFETCH(QByteArray, data);
        QFETCH(bool, headerRead);
        QFETCH(QString, message);

        toolkit::JpegPicture jpeg(data);
        // A width above zero is used as the sign that the header was parsed when the picture was
        // constructed.
        QCOMPARE(jpeg.header().width > 0, headerRead);
        QVERIFY(!jpeg.isDecoded());
        // Two calls show the failure is reported again, with the same message, on each request for
        // the image.
        for (int call = 0; call < 2; ++call) {
            try {
                jpeg.image();
                QFAIL("the damaged stream was decoded");
            } catch (const toolkit::JpegError &error) {
                QCOMPARE(error.message(), QStringLiteral("JPEG error: ") + message);
            }
        }
        // After a failed decode, isDecoded() is true, so it tells that decoding has been
        // attempted, not that it succeeded.
        QVERIFY(jpeg.isDecoded());
    }

    void damagedPictureLeavesAnEmptyFrame() {
        QByteArray damaged = app::aboutPicture();
        // Chopping everything past the scan start plus 300 bytes gives the same cut as the "cut in
        // the scan" row.
        damaged.chop(damaged.size() - scanStart(damaged) - 300);
        QWidget host;
        host.resize(100, 150);
        auto *image = new toolkit::JpegImage(nullptr);
        image->setParentControl(&host);
        image->setBounds(10, 20, 63, 113);
        image->setStretch(true);
        image->setJpeg(damaged);
        QVERIFY(image->jpeg()->header().width == 99);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        QTRY_VERIFY(image->jpeg()->isDecoded());
        QStringList reports;
        // takeErrorReports drains the reports, so each retry adds what it took; otherwise a report
        // taken by an earlier try would be lost.
        QTRY_VERIFY(!(reports += takeErrorReports()).isEmpty());
        // The report must appear exactly once and ends with a full stop, unlike the message of the
        // thrown JpegError.
        QCOMPARE(reports, QStringList{QStringLiteral("JPEG error: Premature end of JPEG file.")});
        QVERIFY(image->picture().isNull());
        // The frame stays empty and later paints report nothing more.
        const QImage shown = image->grab().toImage();
        // The host is grabbed over the image's own rectangle, so both grabs cover the same area,
        // and their middle pixels are compared.
        const QImage background = host.grab(image->geometry()).toImage();
        QCOMPARE(shown.pixelColor(31, 56), background.pixelColor(31, 56));
        QCoreApplication::processEvents();
        QVERIFY(takeErrorReports().isEmpty());
    }

    void openingOverAPanelKeepsItsFieldsAndFocus_data() {
        QTest::addColumn<QString>("closing");
        QTest::newRow("closed by enter") << "enter";
        QTest::newRow("closed by the close box") << "close box";
    }

    void openingOverAPanelKeepsItsFieldsAndFocus() {
        QFETCH(QString, closing);
        // Choosing the first experiment opens its panel; the first mass is typed in full, which
        // leaves the focus in the second field.
        m_fixture->choose(form().experimentActions[0]);
        m_fixture->type(QStringLiteral("16.5432"));
        // Half typed: leaving it now would refuse it.
        m_fixture->type(QStringLiteral("15.21"));
        // The half-typed value is still in the second field, which must not be validated while the
        // box takes the focus.
        QCOMPARE(focusName(), QStringLiteral("EntryEdit2"));

        QVERIFY(chooseAbout([&] {
            QCOMPARE(focusName(), QStringLiteral("OKButton"));
            if (closing == QLatin1String("enter"))
                pressInAbout(Qt::Key_Return);
            else
                about()->close();
        }));
        // After closing, the focus has to return to the same field without leaving it, since
        // leaving it would refuse the half-typed value and raise a message.
        QTRY_COMPARE(QApplication::activeWindow(), &form());
        QCOMPARE(focusName(), QStringLiteral("EntryEdit2"));
        QCOMPARE(form().focusedControl(), panel().EntryEdit2.data());
        QVERIFY(takeMessageTexts().isEmpty());
        // Only the first mass counts as accepted; the second field keeps its partial text
        // unvalidated, and the menu item N1 stays disabled.
        QCOMPARE(panel().EntryEdit1->text(), QStringLiteral("16.5432"));
        QCOMPARE(panel().EntryEdit2->text(), QStringLiteral("15.21"));
        QVERIFY(session().MassAOk);
        QVERIFY(!session().MassBOk);
        QVERIFY(!form().N1->isEnabled());
        QCOMPARE(form().windowTitle(), QStringLiteral("滴衡 - 中和法测定氢氧化钠浓度"));

        // The field goes on where it stopped.
        m_fixture->type(QStringLiteral("54"));
        // Typing resumes in the same field; completing it moves the focus to the third field and
        // sets MassABOk, still without any message.
        QCOMPARE(focusName(), QStringLiteral("EntryEdit3"));
        QVERIFY(session().MassABOk);
        QVERIFY(takeMessageTexts().isEmpty());
    }
};

// DIHENG_TEST_MAIN provides the program's entry point for this test class, and the moc include
// supplies the meta-object code that Q_OBJECT needs.
DIHENG_TEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
