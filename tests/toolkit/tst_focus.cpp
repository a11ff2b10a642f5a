// The platform behaviour the reading fields rely on: focus moves that run
// the leave rule first, events bound at run time, message boxes, the
// general error report, hints and fonts.

#include "fixture.h"

#include "numbers/errors.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QGlyphRun>
#include <QHelpEvent>
#include <QMessageBox>
#include <QRawFont>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>

using testsupport::takeErrorReports;
using testsupport::takeMessageTexts;

namespace {

// Counts the focus-in events a widget receives.
class FocusInCounter : public QObject {
  public:
    // The number of focus-in events seen since the filter was installed.
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::FocusIn)
            ++count;
        // Returns false, so the event still reaches the widget.
        return false;
    }
};

// The ink of one character: the pixels its glyph covers at least half, as
// the font engine rasterises it at the font's size with its hinting (the
// face and glyph that drawing the character uses, fallback included), in
// black on white, cropped to them. The coverage is taken, not the pixels a
// painter blends onto a background: Qt blends grey text with a gamma of its
// own for each platform (2.31 on Windows, the font smoothing gamma
// elsewhere), which lightens a half-covered pixel more on one than on the
// other, while the glyph is the same.
QImage glyphInk(const QFont &font, QChar c) {
    // Lays out the single character with the font, so the font engine chooses the face and glyph,
    // fallback included, just as it would when drawing it.
    QTextLayout layout(QString(c), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // A character that shapes to more than one glyph, or to none, gives an empty image.
    if (runs.size() != 1 || runs.first().glyphIndexes().size() != 1)
        return {};
    const QGlyphRun &run = runs.first();
    const QImage coverage =
        run.rawFont().alphaMapForGlyph(run.glyphIndexes().first(), QRawFont::PixelAntialiasing);
    // Anything other than an 8-bit alpha map, such as a subpixel map, also gives an empty image.
    if (coverage.format() != QImage::Format_Alpha8)
        return {};
    QImage image(coverage.size(), QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QRect ink;
    for (int y = 0; y < coverage.height(); ++y)
        for (int x = 0; x < coverage.width(); ++x)
            if (qAlpha(coverage.pixel(x, y)) >= 128) {
                image.setPixel(x, y, qRgb(0, 0, 0));
                ink |= QRect(x, y, 1, 1);
            }
    // Crops to the bounding rectangle of the inked pixels, so both glyphs being compared start at
    // their top-left ink.
    return image.copy(ink);
}

// Pixels inked in one of two glyphs and not in the other, both laid at
// the top left corner.
int differingInk(const QImage &a, const QImage &b) {
    int count = 0;
    for (int y = 0; y < std::max(a.height(), b.height()); ++y)
        for (int x = 0; x < std::max(a.width(), b.width()); ++x) {
            // A pixel outside an image's bounds counts as not inked. For example, a glyph that
            // differs from another only by one extra column five pixels tall gives a count of 5,
            // which is below the threshold, so the two read as one.
            const bool inA = a.valid(x, y) && qGray(a.pixel(x, y)) < 128;
            const bool inB = b.valid(x, y) && qGray(b.pixel(x, y)) < 128;
            count += inA != inB;
        }
    return count;
}

// Fewer differing pixels than this, and two glyphs read as one.
constexpr int MinimumDifferingPixels = 6;

} // namespace

// init builds a fresh form for each test with two edits and a button, in that tab order. m_log
// records the first edit's leave handler and the button's click handler in the order they run.
class TestFocus : public QObject {
    Q_OBJECT

    std::unique_ptr<toolkit::Form> m_form;
    toolkit::Edit *m_first = nullptr;
    toolkit::Edit *m_second = nullptr;
    toolkit::Button *m_button = nullptr;
    QStringList m_log;
    // When set, the first edit's leave handler puts the focus back on that edit, which the tests
    // read as a refused move.
    bool m_refuseFirstLeave = false;

    // Every control gets the same 80 by 25 size. Each is a child of the form, so resetting m_form
    // destroys it.
    template <typename T> T *add(const char *name, int left, int top) {
        auto *control = new T(m_form.get());
        control->setObjectName(QLatin1String(name));
        control->setParentControl(m_form.get());
        control->setBounds(left, top, 80, 25);
        return control;
    }

  private Q_SLOTS:
    // Runs before each test function and each of its data rows. The focus starts on the first
    // edit, so every move tested is a move away from it.
    void init() {
        testsupport::filterPlatformWarnings();
        m_form = std::make_unique<toolkit::Form>();
        m_form->setClientSize(300, 200);
        m_first = add<toolkit::Edit>("first", 10, 10);
        m_second = add<toolkit::Edit>("second", 10, 50);
        m_button = add<toolkit::Button>("button", 10, 90);
        m_log.clear();
        m_refuseFirstLeave = false;
        // Logs which control has the focus while the leave rule runs. "focus on first" shows that
        // the rule runs before the focus leaves.
        m_first->onExit = [this] {
            m_log.append(QStringLiteral("leave first, focus on ") +
                         QApplication::focusWidget()->objectName());
            if (m_refuseFirstLeave)
                m_first->setFocus();
        };
        m_button->onClick = [this] { m_log.append(QStringLiteral("click")); };
        m_form->show();
        QApplication::setActiveWindow(m_form.get());
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        m_first->setFocus();
        QCOMPARE(QApplication::focusWidget(), m_first);
    }

    // The form goes first, then any messages left over are discarded, so none leak into the next
    // test.
    void cleanup() {
        m_form.reset();
        takeMessageTexts();
        QVERIFY(!QApplication::activeModalWidget());
    }

    void programMoveRunsLeaveRuleBeforeReturning() {
        m_second->setFocus();
        // The leave rule has already run when setFocus returns, and both the application and the
        // form report the new control.
        QCOMPARE(m_log, QStringList{QStringLiteral("leave first, focus on first")});
        QCOMPARE(QApplication::focusWidget(), m_second);
        QCOMPARE(m_form->focusedControl(), m_second);
    }

    void refusedLeaveAbandonsMove() {
        FocusInCounter entered;
        m_second->installEventFilter(&entered);
        m_refuseFirstLeave = true;
        m_second->setFocus();
        QCOMPARE(m_log.size(), 1);
        // A refused move gives the second edit no focus-in at all, not one followed by a return to
        // the first edit.
        QCOMPARE(entered.count, 0);
        QCOMPARE(QApplication::focusWidget(), m_first);
        QCOMPARE(m_form->focusedControl(), m_first);
    }

    void userMovesRunLeaveRuleOnce_data() {
        QTest::addColumn<QString>("move");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<bool>("clicked");

        QTest::newRow("tab allowed") << "tab" << false << "second" << false;
        QTest::newRow("tab refused") << "tab" << true << "first" << false;
        // Backtab from the first control wraps round to the button, the last control in the tab
        // order.
        QTest::newRow("backtab allowed") << "backtab" << false << "button" << false;
        QTest::newRow("backtab refused") << "backtab" << true << "first" << false;
        QTest::newRow("click on edit allowed") << "click second" << false << "second" << false;
        QTest::newRow("click on edit refused") << "click second" << true << "first" << false;
        QTest::newRow("click on button allowed") << "click button" << false << "button" << true;
        // A refused click on the button also swallows the click itself.
        QTest::newRow("click on button refused") << "click button" << true << "first" << false;
    }

    void userMovesRunLeaveRuleOnce() {
        QFETCH(QString, move);
        QFETCH(bool, refuse);
        QFETCH(QString, focusAfter);
        QFETCH(bool, clicked);

        m_refuseFirstLeave = refuse;
        if (move == QLatin1String("tab"))
            QTest::keyClick(m_first, Qt::Key_Tab);
        else if (move == QLatin1String("backtab"))
            QTest::keyClick(m_first, Qt::Key_Backtab, Qt::ShiftModifier);
        else if (move == QLatin1String("click second"))
            QTest::mouseClick(m_second, Qt::LeftButton);
        else
            QTest::mouseClick(m_button, Qt::LeftButton);

        // Each kind of move runs the leave rule exactly once, whether the move is allowed or
        // refused.
        QCOMPARE(m_log.count(QStringLiteral("leave first, focus on first")), 1);
        QCOMPARE(m_log.contains(QStringLiteral("click")), clicked);
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        QCOMPARE(m_form->focusedControl()->objectName(), focusAfter);
    }

    void clickOnFocusedOrUnfocusableControlIsNoLeave() {
        QTest::mouseClick(m_first, Qt::LeftButton);
        // Neither a click on the edit that already has the focus nor a click on the client area,
        // which takes no focus, counts as leaving.
        QTest::mouseClick(m_form->client(), Qt::LeftButton);
        QVERIFY(m_log.isEmpty());
        QCOMPARE(QApplication::focusWidget(), m_first);
    }

    // The program's own box, answered by a timer: the focus goes to the box
    // and comes back without a leave.
    void messageBoxRoundTripIsNoLeave() {
        // Clearing the sink lets a real QMessageBox open. The previous sink is kept and put back
        // right after ShowMessage returns.
        const toolkit::MessageSink capture = toolkit::setMessageSink({});
        QString caption, text;
        int buttons = 0;
        // A zero timer fires inside the box's modal loop, because ShowMessage does not return
        // until the box is answered. A QVERIFY failure here returns from the lambda only.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            caption = box->windowTitle();
            text = box->text();
            buttons = int(box->buttons().size());
            box->button(QMessageBox::Ok)->click();
        });
        toolkit::ShowMessage(QStringLiteral("输入错误！"));
        toolkit::setMessageSink(capture);

        QCOMPARE(caption, app::ProgramTitle);
        QCOMPARE(text, QStringLiteral("输入错误！"));
        QCOMPARE(buttons, 1);
        QVERIFY(m_log.isEmpty());
        // QTRY_COMPARE, because the focus may come back only after the box has closed.
        QTRY_COMPARE(QApplication::focusWidget(), m_first);
        QCOMPARE(m_form->focusedControl(), m_first);
    }

    void goneFocusedControlRunsNoLeave_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("destroyed") << "destroyed";
        QTest::newRow("disabled") << "disabled";
        QTest::newRow("hidden") << "hidden";
    }

    void goneFocusedControlRunsNoLeave() {
        QFETCH(QString, how);
        // Kept only to compare addresses against: after the delete it is never dereferenced.
        const QWidget *gone = m_first;
        if (how == QLatin1String("destroyed")) {
            delete m_first;
            // Nulled so that no test code uses the deleted edit. The form no longer holds it as a
            // child, so resetting the form later does not delete it twice.
            m_first = nullptr;
        } else if (how == QLatin1String("disabled")) {
            m_first->setEnabled(false);
        } else {
            m_first->hide();
        }
        QVERIFY(m_log.isEmpty());
        QVERIFY(m_form->focusedControl() != gone);

        // A later move away from where the focus went runs no leave rule either.
        m_button->setFocus();
        QVERIFY(m_log.isEmpty());
        QCOMPARE(QApplication::focusWidget(), m_button);
    }

    // Only the focused field takes text: a drop elsewhere would skip that
    // field's leave rule.
    void editsTakeNoDroppedText() {
        QVERIFY(!m_first->acceptDrops());
        QVERIFY(!m_second->acceptDrops());
    }

    void focusedButtonIsPressedByKeys_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("keypad enter") << int(Qt::Key_Enter);
        QTest::newRow("space") << int(Qt::Key_Space);
    }

    void focusedButtonIsPressedByKeys() {
        QFETCH(int, key);
        m_button->setFocus();
        // Cleared because the setFocus above ran the first edit's leave handler, which logged.
        m_log.clear();
        QTest::keyClick(m_button, Qt::Key(key));
        QCOMPARE(m_log, QStringList{QStringLiteral("click")});
    }

    void changeEventRunsForEveryKindOfChange() {
        QStringList seen;
        m_first->onChange = [&] { seen.append(m_first->text()); };
        QTest::keyClicks(m_first, QStringLiteral("12"));
        QGuiApplication::clipboard()->setText(QStringLiteral("3"));
        QTest::keyClick(m_first, Qt::Key_V, Qt::ControlModifier);
        m_first->setText(QString());
        // Typed keys, a paste and setText each fire onChange once, and the handler sees the text
        // as it is after each change.
        QCOMPARE(seen, (QStringList{"1", "12", "123", ""}));

        // Re-bound while it runs: the new handler serves the next change.
        m_first->onChange = [&] {
            // Rebinding inside the handler: the setText to "a" runs the old handler, which
            // installs the new one, and the setText to "b" runs the new one.
            m_first->onChange = [&] { seen.append(QStringLiteral("new")); };
        };
        m_first->setText(QStringLiteral("a"));
        m_first->setText(QStringLiteral("b"));
        QCOMPARE(seen.last(), QStringLiteral("new"));
    }

    void escapingErrorEndsEveryNestedHandler_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // The report adds a full stop unless the message already ends with one.
        QTest::newRow("full stop appended") << "Floating point overflow"
                                            << "Floating point overflow.";
        QTest::newRow("full stop kept") << "Already a sentence."
                                        << "Already a sentence.";
    }

    void escapingErrorEndsEveryNestedHandler() {
        QFETCH(QString, message);
        QFETCH(QString, shown);

        m_second->onChange = [&] {
            if (!m_second->text().isEmpty())
                throw numbers::Error(message);
        };
        m_button->onClick = [this] {
            m_log.append(QStringLiteral("click starts"));
            m_second->setText(QStringLiteral("x"));
            m_log.append(QStringLiteral("click goes on"));
        };
        m_button->setFocus();
        m_log.clear();
        QTest::keyClick(m_button, Qt::Key_Space);
        QCOMPARE(takeErrorReports(), QStringList{shown});
        // The error ends the click handler too: "click goes on" is never logged, and exactly one
        // report is shown.
        QCOMPARE(m_log, QStringList{QStringLiteral("click starts")});
        // What ran before the error stays done, and the program goes on.
        QCOMPARE(m_second->text(), QStringLiteral("x"));
        m_second->setText(QString());
        // The same press raises the same error again, which shows the program keeps working after
        // an error.
        QTest::keyClick(m_button, Qt::Key_Space);
        QCOMPARE(takeErrorReports(), QStringList{shown});
    }

    void errorInLeaveRuleOfUserMoveIsReported() {
        m_first->onExit = [] { throw numbers::OverflowError(); };
        QTest::keyClick(m_first, Qt::Key_Tab);
        QCOMPARE(takeErrorReports(), QStringList{QStringLiteral("Floating point overflow.")});
        // An error in the leave rule of a Tab move is reported, and the focus stays on the first
        // edit.
        QCOMPARE(QApplication::focusWidget(), m_first);
    }

    void hintShowsOnlyWhenOnAndNotEmpty_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("tooltip");

        QTest::newRow("on with text") << true << "结果相对误差千分之：2.27"
                                      << "结果相对误差千分之：2.27";
        // A hint that is on but empty shows no tooltip.
        QTest::newRow("on, empty text") << true << ""
                                        << "";
        QTest::newRow("off with text") << false << "结果相对误差千分之：2.27"
                                       << "";
        // A carriage return in the hint becomes a line feed in the tooltip.
        QTest::newRow("carriage return breaks the line")
            << true << QStringLiteral("总量\r钙量") << QStringLiteral("总量\n钙量");
    }

    void hintShowsOnlyWhenOnAndNotEmpty() {
        QFETCH(bool, on);
        QFETCH(QString, hint);
        QFETCH(QString, tooltip);

        auto *memo = add<toolkit::Memo>("memo", 120, 10);
        memo->setHint(hint);
        memo->setShowHint(on);
        // The hint and the show flag are also readable as the properties "hint" and "showHint".
        QCOMPARE(memo->property("hint").toString(), hint);
        QCOMPARE(memo->property("showHint").toBool(), on);

        // Hidden before and after, so a tooltip left from an earlier row cannot count for this
        // one.
        QToolTip::hideText();
        QWidget *area = memo->viewport();
        const QPoint at(5, 5);
        // Sent straight to the viewport, the widget that receives a scroll area's help events, at
        // a point inside it.
        QHelpEvent help(QEvent::ToolTip, at, area->mapToGlobal(at));
        QApplication::sendEvent(area, &help);
        QCOMPARE(QToolTip::isVisible(), !tooltip.isEmpty());
        if (!tooltip.isEmpty())
            QCOMPARE(QToolTip::text(), tooltip);
        QToolTip::hideText();
    }

    void memoHoldsLines() {
        auto *memo = add<toolkit::Memo>("memo", 120, 10);
        memo->appendLine(QString());
        memo->appendLine(QStringLiteral("碳酸钠的浓度(mol/L)"));
        memo->appendLine(QStringLiteral("    0.050110"));
        QCOMPARE(memo->lines(), (QStringList{"", "碳酸钠的浓度(mol/L)", "    0.050110"}));
        // An empty first line shows up as a leading line feed in the plain text.
        QCOMPARE(memo->toPlainText(), QStringLiteral("\n碳酸钠的浓度(mol/L)\n    0.050110"));
        // Several lines at once follow the ones there, empty lines included.
        memo->appendLines({QString(), QString(), QStringLiteral("结果")});
        QCOMPARE(memo->lines(),
                 (QStringList{"", "碳酸钠的浓度(mol/L)", "    0.050110", "", "", "结果"}));
        QCOMPARE(memo->toPlainText(),
                 QStringLiteral("\n碳酸钠的浓度(mol/L)\n    0.050110\n\n\n结果"));
        memo->clearLines();
        QVERIFY(memo->lines().isEmpty());
        // A memo cannot be edited by the user.
        QVERIFY(memo->isReadOnly());
    }

    void fontsMapToInstalledFamilies_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("charset");
        QTest::addColumn<QString>("installed");

        QTest::newRow("song") << "宋体" << toolkit::GB2312Charset << "Noto Serif CJK SC";
        QTest::newRow("li") << "隶书" << toolkit::GB2312Charset << "AR PL UKai CN";
        // A Latin family asked for with the Chinese charset maps to the same face as the Song
        // family.
        QTest::newRow("latin family asking for Chinese")
            << "MS Sans Serif" << toolkit::GB2312Charset << "Noto Serif CJK SC";
    }

    void fontsMapToInstalledFamilies() {
        QFETCH(QString, name);
        QFETCH(int, charset);
        QFETCH(QString, installed);
        const QFont font = toolkit::makeFont({name, charset, -13, {}});
        QCOMPARE(QFontInfo(font).family(), installed);
    }

    void fontHeightSignTellsCharacterFromCell() {
        const QFont character = toolkit::makeFont({QStringLiteral("宋体"), 134, -13, {}});
        // A negative height is the character height: -13 gives a pixel size of 13.
        QCOMPARE(character.pixelSize(), 13);
        const QFont cell = toolkit::makeFont({QStringLiteral("MS Sans Serif"), 1, 15, {}});
        // A positive height is the cell height: the font's line height comes within one pixel of
        // 15, with a character smaller than 15.
        QVERIFY(qAbs(QFontMetrics(cell).height() - 15) <= 1);
        QVERIFY(cell.pixelSize() < 15);
        // The Chinese faces the layouts were drawn with have no internal
        // leading: their cell is the character, whatever the stand-in adds.
        const QFont songCell = toolkit::makeFont({QStringLiteral("宋体"), 134, 15, {}});
        // For the Song face a cell height of 15 gives a pixel size of 15, because no internal
        // leading is taken off.
        QCOMPARE(songCell.pixelSize(), 15);
    }

    // Latin letters and digits of a report ("mol/L", "0.1012") cannot be
    // taken for one another at any size the forms use.
    void songFaceTellsLettersFromDigits_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<QChar>("digit");
        // Each height gets two rows, "l and 1 at H" and "O and 0 at H", covering the heights the
        // forms use.
        for (const int height : {-13, 12, 14, 15, 16}) {
            const QByteArray size = QByteArray::number(height);
            QTest::newRow("l and 1 at " + size) << height << QChar(u'l') << QChar(u'1');
            QTest::newRow("O and 0 at " + size) << height << QChar(u'O') << QChar(u'0');
        }
    }

    void songFaceTellsLettersFromDigits() {
        QFETCH(int, height);
        QFETCH(QChar, letter);
        QFETCH(QChar, digit);
        const QFont font = toolkit::makeFont({QStringLiteral("宋体"), 134, height, {}});
        const int differing = differingInk(glyphInk(font, letter), glyphInk(font, digit));
        // The pair passes only when at least MinimumDifferingPixels pixels differ; the count is
        // shown on failure.
        QVERIFY2(differing >= MinimumDifferingPixels, qPrintable(QString::number(differing)));
    }

    // The measure takes glyphs that look alike for one: a sans-serif capital
    // I and small l (DejaVu Sans, which the package brings), and a glyph and
    // itself.
    void inkMeasureTakesLookalikesForOne_data() {
        QTest::addColumn<int>("pixels");
        QTest::newRow("15 pixels") << 15;
        QTest::newRow("16 pixels") << 16;
    }

    void inkMeasureTakesLookalikesForOne() {
        QFETCH(int, pixels);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(pixels);
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
        const QImage small = glyphInk(font, u'l');
        // The l must be at least half the pixel size tall (7 at 15 pixels), so an empty or clipped
        // glyph cannot pass the comparisons below by default.
        QVERIFY(small.height() >= pixels / 2);
        QCOMPARE(differingInk(small, glyphInk(font, u'l')), 0);
        const int differing = differingInk(glyphInk(font, u'I'), small);
        QVERIFY2(differing < MinimumDifferingPixels, qPrintable(QString::number(differing)));
    }
};

// Runs the suite through runSuite, so the offscreen platform, the locale and the message capture
// apply here as well.
DIHENG_TEST_MAIN(TestFocus)
#include "tst_focus.moc"
