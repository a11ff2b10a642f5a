// The standard-values screen, driven as a user does: the menu item, keys
// typed into its two edits, and clicks on its one button. Its values are
// followed into the first experiment, the next panel opened.

#include "fixture.h"

#include <QApplication>
#include <QFontMetrics>

using testsupport::FormFixture;
using testsupport::takeErrorReports;
using testsupport::takeMessageTexts;

namespace {

// Drives the standard-values screen through a FormFixture the way a user would: it opens the
// screen from the N11 menu item, types key by key into EntryEdit1 and EntryEdit2, and clicks
// Button3, whose caption switches between Cancel and Confirm. After each step the tests read back
// two things: the value and flag that standards() holds for each edit, and the message-box texts
// collected by takeMessageTexts. A new fixture is built before every test function and every data
// row, so standards from one case never carry into the next. The last tests close the screen and
// open experiment 1 to see which values reach that panel.
const QString Cancel = QStringLiteral("取 消");
const QString Confirm = QStringLiteral("确 定");
// Shown when Button3 is clicked with a value below the accepted threshold; closingChecksValue
// places that threshold at 0.00001.
const QString TooSmall = QStringLiteral("标准值不可能如此小。");

} // namespace

class TestStandardValues : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> m_fixture;

    app::TForm1 &form() { return m_fixture->form(); }
    const app::PanelControls &panel() { return m_fixture->panel(); }
    // Fields are numbered 1 and 2. Any number other than 1 selects the second edit, and tests find
    // the opposite edit as 3 - field.
    toolkit::Edit *edit(int field) { return field == 1 ? panel().EntryEdit1 : panel().EntryEdit2; }
    // Reads the value the form holds for a field; captionFollowsEitherEdit shows this value can
    // outlive its flag.
    double standard(int field) {
        return field == 1 ? form().standards().Standard1 : form().standards().Standard2;
    }
    bool standardSet(int field) {
        return field == 1 ? form().standards().Standard1Set : form().standards().Standard2Set;
    }

    // Opening the screen must create the first edit and give it the focus. A failed check here
    // returns from this helper only, and QtTest still records the failure.
    void openScreen() {
        m_fixture->choose(form().N11);
        QVERIFY(panel().EntryEdit1);
        QCOMPARE(m_fixture->focused(), panel().EntryEdit1);
    }

    // Clicks into the edit, unless it has the focus already, and types.
    void typeInto(int field, const QString &keys) {
        if (m_fixture->focused() != edit(field))
            m_fixture->click(edit(field));
        // type takes no target widget, so the keys go wherever the focus is; overflowTypedKeyByKey
        // relies on the same behaviour.
        m_fixture->type(keys);
    }

    void eraseAll(int field) {
        if (m_fixture->focused() != edit(field))
            m_fixture->click(edit(field));
        // Ctrl+A selects the whole text, so one Delete empties the edit whatever its length.
        m_fixture->pressKey(Qt::Key_A, Qt::ControlModifier);
        m_fixture->pressKey(Qt::Key_Delete);
    }

    // The screen is gone and the window left as the screen found it, but for
    // the title label, which stays hidden.
    void verifyScreenClosed() {
        QVERIFY(!panel().EntryLabel1);
        QVERIFY(!panel().EntryEdit1);
        QVERIFY(!panel().EntryEdit2);
        // Button3 survives the screen, hidden, with its caption back to the closing text the
        // experiment panels use.
        QVERIFY(form().Button3->isHidden());
        QCOMPARE(form().Button3->text(), QStringLiteral("关 闭"));
        // N1 is disabled while the screen is open (see openingShowsEmptyScreen), so an enabled N1
        // shows the menu was restored.
        QVERIFY(form().N1->isEnabled());
        QVERIFY(form().background->isHidden());
        QVERIFY(form().Image1->isHidden());
        QVERIFY(form().Image2->isHidden());
        QVERIFY(form().ResultBox->isHidden());
        QVERIFY(form().Button2->isHidden());
        QCOMPARE(form().windowTitle(), QStringLiteral("滴衡"));
    }

    // Precondition: every non-empty value must pass the check on closing (at least 0.00001),
    // because the helper expects no message and a closed screen. An empty string leaves that edit
    // untouched.
    void enterStandards(const QString &first, const QString &second) {
        openScreen();
        if (!first.isEmpty())
            typeInto(1, first);
        if (!second.isEmpty())
            typeInto(2, second);
        // With at least one edit filled the caption reads Confirm, so this click applies the
        // values instead of cancelling.
        m_fixture->click(form().Button3);
        QVERIFY(takeMessageTexts().isEmpty());
        verifyScreenClosed();
    }

  private Q_SLOTS:
    // A fresh fixture for every test function and data row keeps the standards flags from carrying
    // over.
    void init() { m_fixture = std::make_unique<FormFixture>(); }

    void cleanup() { m_fixture.reset(); }

    void openingShowsEmptyScreen() {
        openScreen();

        toolkit::Label *label = panel().EntryLabel1;
        QVERIFY(label);
        QVERIFY(label->isVisible());
        QCOMPARE(label->parentWidget(), form().client());
        QCOMPARE(label->pos(), QPoint(60, 40));
        QCOMPARE(label->caption(),
                 QStringLiteral("在下面的编辑框中输入标准值\r\r"
                                "如果只有一个标准值，将标准值写入第一个编辑框。\r\r"
                                "对于实验二，第一个编辑框输入总量标准值，\r"
                                "            第二个编辑框输入钙量标准值。\r"));
        // The font is checked through dynamic properties set on the label, not through its QFont.
        QCOMPARE(label->property("fontCharset").toInt(), 134);
        QCOMPARE(label->property("fontHeight").toInt(), 16);

        // Six lines on the screen, the second and the fourth empty.
        const QStringList shown = label->text().split(QLatin1Char('\n'));
        QCOMPARE(shown.size(), 6);
        QVERIFY(shown[1].isEmpty());
        QVERIFY(shown[3].isEmpty());
        QCOMPARE(shown[4], QStringLiteral("对于实验二，第一个编辑框输入总量标准值，"));
        QCOMPARE(shown[5], QStringLiteral("            第二个编辑框输入钙量标准值。"));
        const QFontMetrics metrics(label->font());
        // The height must equal what QFontMetrics lays out for the text in a 2000 by 2000 box,
        // which is large enough that nothing wraps.
        QCOMPARE(
            label->height(),
            metrics.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, label->text()).height());
        // No seventh, empty line for the break that ends the text.
        QVERIFY(label->height() >= 6 * metrics.lineSpacing());
        QVERIFY(label->height() < 7 * metrics.lineSpacing());

        // Both edits sit on the same row, 100 pixels apart, each 60 by 25, on the form's client
        // area.
        const QList<std::pair<toolkit::Edit *, QRect>> edits = {
            {panel().EntryEdit1, QRect(200, 200, 60, 25)},
            {panel().EntryEdit2, QRect(300, 200, 60, 25)}};
        for (const auto &[edit, bounds] : edits) {
            QVERIFY(edit->isVisible());
            QVERIFY(edit->text().isEmpty());
            QCOMPARE(edit->parentWidget(), form().client());
            QCOMPARE(edit->geometry(), bounds);
        }

        QVERIFY(form().Button3->isVisible());
        QCOMPARE(form().Button3->text(), Cancel);
        QCOMPARE(form().Button3->property("fontHeight").toInt(), 14);
        QCOMPARE(form().Button3->geometry(), QRect(430, 280, 70, 25));
        QCOMPARE(m_fixture->focused(), panel().EntryEdit1);

        QCOMPARE(form().windowTitle(), QStringLiteral("滴衡"));
        // N1 stays disabled while the screen is open; verifyScreenClosed checks that it comes
        // back.
        QVERIFY(!form().N1->isEnabled());
        QVERIFY(form().background->isHidden());
        QVERIFY(form().Image1->isHidden());
        QVERIFY(form().Image2->isHidden());
        QVERIFY(form().ResultBox->isHidden());
        QVERIFY(form().Button2->isHidden());
        // Opening the screen sets no flag by itself.
        QVERIFY(!form().standards().Standard1Set);
        QVERIFY(!form().standards().Standard2Set);
        QVERIFY(takeMessageTexts().isEmpty());
    }

    // Each row types into one edit, with or without a value already in the other edit. The last
    // column is the caption expected once the typed edit is emptied again.
    void captionFollowsEitherEdit_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("otherText");
        QTest::addColumn<QString>("captionWhenEmptied");

        QTest::newRow("first edit alone") << 1 << "" << Cancel;
        QTest::newRow("second edit alone") << 2 << "" << Cancel;
        QTest::newRow("first edit emptied beside a second value") << 1 << "0.2000" << Confirm;
        QTest::newRow("second edit emptied beside a first value") << 2 << "0.1850" << Confirm;
    }

    void captionFollowsEitherEdit() {
        QFETCH(int, field);
        QFETCH(QString, otherText);
        QFETCH(QString, captionWhenEmptied);

        openScreen();
        // 3 - field maps 1 to 2 and 2 to 1.
        const int other = 3 - field;
        if (!otherText.isEmpty())
            typeInto(other, otherText);

        const QString keys = QStringLiteral("0.1852");
        // Value after each key: "0" and "0." both read as 0, then "0.1" gives 0.1, followed by
        // 0.18, 0.185 and 0.1852. Every prefix is a number, so the flag is set at each step and no
        // message appears.
        const QList<double> values = {0, 0, 0.1, 0.18, 0.185, 0.1852};
        for (int i = 0; i < keys.size(); ++i) {
            typeInto(field, keys.mid(i, 1));
            QCOMPARE(form().Button3->text(), Confirm);
            QCOMPARE(standard(field), values[i]);
            QVERIFY(standardSet(field));
        }
        // No decimals rule on this screen: the focus stays where it was typed.
        QCOMPARE(m_fixture->focused(), edit(field));

        // Emptying clears the flag but leaves the last value, 0.1852, in place. The caption
        // returns to Cancel only when the other edit is empty too.
        eraseAll(field);
        QCOMPARE(form().Button3->text(), captionWhenEmptied);
        QVERIFY(!standardSet(field));
        QCOMPARE(standard(field), 0.1852);
        QCOMPARE(standardSet(other), !otherText.isEmpty());
        QVERIFY(takeMessageTexts().isEmpty());
    }

    // valueKept is the value held after the refusal: the last number the text formed before the
    // bad key, or 0.0 if none did. For example, "0.1." keeps 0.1 from "0.1", and "0.18x" keeps
    // 0.18.
    void textThatIsNoNumberIsRefused_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("otherText");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("valueKept");

        QTest::newRow("letter in first edit") << 1 << ""
                                              << "a" << 0.0;
        QTest::newRow("letter after a first value") << 1 << ""
                                                    << "0.18x" << 0.18;
        QTest::newRow("letter in second edit") << 2 << ""
                                               << "b" << 0.0;
        QTest::newRow("lone minus in second edit beside a first value") << 2 << "0.1850"
                                                                        << "-" << 0.0;
        QTest::newRow("second point in first edit beside a second value") << 1 << "0.2000"
                                                                          << "0.1." << 0.1;
    }

    void textThatIsNoNumberIsRefused() {
        QFETCH(int, field);
        QFETCH(QString, otherText);
        QFETCH(QString, keys);
        QFETCH(double, valueKept);

        openScreen();
        if (!otherText.isEmpty())
            typeInto(3 - field, otherText);
        typeInto(field, keys);

        // Exactly one message is shown. The refused edit is emptied and keeps the focus, and its
        // flag is cleared while its value stays.
        QCOMPARE(takeMessageTexts(), QStringList{QStringLiteral("输入错误！")});
        QVERIFY(edit(field)->text().isEmpty());
        QCOMPARE(m_fixture->focused(), edit(field));
        QVERIFY(!standardSet(field));
        QCOMPARE(standard(field), valueKept);
        // The caption now depends only on the other edit, since the refused one is empty.
        QCOMPARE(form().Button3->text(), otherText.isEmpty() ? Cancel : Confirm);
    }

    void closingChecksValue_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("value");

        // An event list lets a row mix text with other keys, which the negative values below need.
        const auto typed = [](const char *text) {
            QTestEventList keys;
            keys.addKeyClicks(QString::fromLatin1(text));
            return keys;
        };
        // A sign alone is no number, so a negative value gets its sign last.
        const auto negative = [&typed](const char *digits) {
            QTestEventList keys = typed(digits);
            // Home moves the cursor before the digits, so the minus arrives when the text is
            // already a number; "0.5" becomes "-0.5".
            keys.addKeyClick(Qt::Key_Home);
            keys.addKeyClicks(QStringLiteral("-"));
            return keys;
        };

        // The rows bracket the threshold. 0.00001, also written 1e-5, is accepted. Refused are
        // 0.000009, zero, a lone point (read as 0) and negatives.
        QTest::newRow("ordinary first value") << 1 << typed("0.1852") << true << 0.1852;
        QTest::newRow("first value at the threshold") << 1 << typed("0.00001") << true << 0.00001;
        QTest::newRow("threshold with an exponent") << 2 << typed("1e-5") << true << 0.00001;
        QTest::newRow("second value at the threshold") << 2 << typed("0.00001") << true << 0.00001;
        QTest::newRow("first value just below") << 1 << typed("0.000009") << false << 0.000009;
        QTest::newRow("second value just below") << 2 << typed("0.000009") << false << 0.000009;
        QTest::newRow("first value zero") << 1 << typed("0") << false << 0.0;
        QTest::newRow("second value a lone point") << 2 << typed(".") << false << 0.0;
        QTest::newRow("first value negative") << 1 << negative("0.5") << false << -0.5;
        QTest::newRow("second value negative") << 2 << negative("12") << false << -12.0;
    }

    void closingChecksValue() {
        QFETCH(int, field);
        QFETCH(QTestEventList, keys);
        QFETCH(bool, accepted);
        QFETCH(double, value);

        openScreen();
        // openScreen leaves the focus in the first edit, so the second edit is clicked first; this
        // way the edit receiving the keys also holds the focus the later checks expect.
        if (field == 2)
            m_fixture->click(panel().EntryEdit2);
        keys.simulate(edit(field));
        // Typing never checks the threshold: every row, accepted or refused, sets the value and
        // flag and shows Confirm.
        QCOMPARE(standard(field), value);
        QVERIFY(standardSet(field));
        QCOMPARE(form().Button3->text(), Confirm);

        m_fixture->click(form().Button3);
        // The click leaves the stored value unchanged in both outcomes; a refusal clears only the
        // flag.
        QCOMPARE(standard(field), value);
        if (accepted) {
            QVERIFY(takeMessageTexts().isEmpty());
            verifyScreenClosed();
            QVERIFY(standardSet(field));
            // Only the typed field was set, since the other edit stayed empty.
            QVERIFY(!standardSet(3 - field));
            return;
        }
        // A refusal keeps the screen open, with the emptied edit focused and the caption back at
        // Cancel.
        QCOMPARE(takeMessageTexts(), QStringList{TooSmall});
        QVERIFY(!standardSet(field));
        QVERIFY(edit(field)->text().isEmpty());
        QCOMPARE(m_fixture->focused(), edit(field));
        QCOMPARE(form().Button3->text(), Cancel);
        QVERIFY(panel().EntryLabel1);
        QVERIFY(!form().N1->isEnabled());

        // The emptied screen now cancels.
        m_fixture->click(form().Button3);
        QVERIFY(takeMessageTexts().isEmpty());
        verifyScreenClosed();
        QVERIFY(!standardSet(field));
    }

    // Both values are below the threshold. Each click reports only the first one it finds,
    // checking the first edit before the second.
    void tooSmallValuesReportedOnePerClick() {
        openScreen();
        typeInto(1, QStringLiteral("0"));
        typeInto(2, QStringLiteral("0.000001"));

        m_fixture->click(form().Button3);
        QCOMPARE(takeMessageTexts(), QStringList{TooSmall});
        QVERIFY(panel().EntryEdit1->text().isEmpty());
        QCOMPARE(m_fixture->focused(), panel().EntryEdit1);
        QVERIFY(!form().standards().Standard1Set);
        QCOMPARE(panel().EntryEdit2->text(), QStringLiteral("0.000001"));
        QVERIFY(form().standards().Standard2Set);
        // Confirm remains because the second edit still holds a set value.
        QCOMPARE(form().Button3->text(), Confirm);

        // The first edit left empty, the second value is reported next.
        m_fixture->click(form().Button3);
        QCOMPARE(takeMessageTexts(), QStringList{TooSmall});
        QVERIFY(panel().EntryEdit2->text().isEmpty());
        QCOMPARE(m_fixture->focused(), panel().EntryEdit2);
        QVERIFY(!form().standards().Standard2Set);
        QCOMPARE(form().Button3->text(), Cancel);

        // After its refusal the focus is already in the second edit, so typeInto types without
        // clicking.
        typeInto(2, QStringLiteral("0.2"));
        m_fixture->click(form().Button3);
        QVERIFY(takeMessageTexts().isEmpty());
        verifyScreenClosed();
        // Standard1 was never set, so only the second value is in force after closing.
        QVERIFY(!form().standards().Standard1Set);
        QVERIFY(form().standards().Standard2Set);
        QCOMPARE(form().standards().Standard2, 0.2);
    }

    // A refused key does not block the first edit. After "0" is typed in both edits, the first
    // click reports the first edit. Once that edit holds 0.185, the next click reports the second.
    void correctedFirstValueLetsSecondBeReported() {
        openScreen();
        typeInto(1, QStringLiteral("-"));
        QCOMPARE(takeMessageTexts(), QStringList{QStringLiteral("输入错误！")});
        typeInto(1, QStringLiteral("0"));
        typeInto(2, QStringLiteral("0"));

        m_fixture->click(form().Button3);
        QCOMPARE(takeMessageTexts(), QStringList{TooSmall});
        // The refusal left the focus in the first edit, so this types there directly.
        typeInto(1, QStringLiteral("0.185"));
        m_fixture->click(form().Button3);
        QCOMPARE(takeMessageTexts(), QStringList{TooSmall});
        QCOMPARE(m_fixture->focused(), panel().EntryEdit2);
        QCOMPARE(panel().EntryEdit1->text(), QStringLiteral("0.185"));
        QVERIFY(form().standards().Standard1Set);
        QVERIFY(!form().standards().Standard2Set);
    }

    // first and second are values accepted on an earlier visit; an empty pair means the screen was
    // never used before.
    void cancelChangesNoFlag_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");

        QTest::newRow("nothing entered before") << ""
                                                << "";
        QTest::newRow("both values entered on an earlier visit") << "0.1850"
                                                                 << "0.2000";
        QTest::newRow("second value entered on an earlier visit") << ""
                                                                  << "0.2000";
    }

    void cancelChangesNoFlag() {
        QFETCH(QString, first);
        QFETCH(QString, second);

        if (!first.isEmpty() || !second.isEmpty())
            enterStandards(first, second);
        // The stored values, including ones whose flag is clear, must come through the cancelled
        // visit unchanged.
        const double value1 = form().standards().Standard1;
        const double value2 = form().standards().Standard2;

        // Each visit starts with empty edits, whatever is in force.
        openScreen();
        QVERIFY(panel().EntryEdit1->text().isEmpty());
        QVERIFY(panel().EntryEdit2->text().isEmpty());
        QCOMPARE(form().Button3->text(), Cancel);
        // With both edits empty the click cancels.
        m_fixture->click(form().Button3);
        QVERIFY(takeMessageTexts().isEmpty());
        verifyScreenClosed();

        QCOMPARE(form().standards().Standard1Set, !first.isEmpty());
        QCOMPARE(form().standards().Standard2Set, !second.isEmpty());
        QCOMPARE(form().standards().Standard1, value1);
        QCOMPARE(form().standards().Standard2, value2);
    }

    // Typing a value and erasing it clears the second flag at once. Closing with both edits empty
    // then does not bring back the flag set on the first visit, while the first flag stays set.
    void emptyingOnLaterVisitForgetsValue() {
        enterStandards(QStringLiteral("0.1850"), QStringLiteral("0.2000"));
        openScreen();
        typeInto(2, QStringLiteral("5"));
        eraseAll(2);
        m_fixture->click(form().Button3);
        verifyScreenClosed();
        QVERIFY(form().standards().Standard1Set);
        QVERIFY(!form().standards().Standard2Set);
    }

    // What the screen enters counts for the next panel opened, and for it only.
    void valuesServeExactlyNextPanel_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("greenDot");
        QTest::addColumn<QString>("hint");

        // The hint shown when no first standard is in force.
        const QString none = QStringLiteral("无标准值可以计算相对误差");
        // The hint compares the concentration with 0.1010 in parts per thousand. 2.27 must come
        // from the unrounded result, because the shown 0.1012 would give about 1.98.
        QTest::newRow("first value") << "0.1010"
                                     << "" << true << "结果相对误差千分之：2.27";
        QTest::newRow("both values") << "0.1010"
                                     << "0.2000" << true << "结果相对误差千分之：2.27";
        // A second value alone gives no green dot and no hint, because experiment 1 reads only the
        // first standard.
        QTest::newRow("second value only") << ""
                                           << "0.1010" << false << none;
        QTest::newRow("screen cancelled") << ""
                                          << "" << false << none;
    }

    void valuesServeExactlyNextPanel() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, greenDot);
        QFETCH(QString, hint);

        // With both empty, the screen is opened and cancelled instead of filled.
        if (first.isEmpty() && second.isEmpty()) {
            openScreen();
            m_fixture->click(form().Button3);
        } else {
            enterStandards(first, second);
        }
        verifyScreenClosed();

        // experimentActions[0] opens experiment 1. Image1 shows when a first standard is in force,
        // Image2 otherwise.
        m_fixture->choose(form().experimentActions[0]);
        QCOMPARE(form().Image1->isVisible(), greenDot);
        QCOMPARE(form().Image2->isVisible(), !greenDot);
        QCOMPARE(form().Button3->text(), QStringLiteral("关 闭"));
        QCOMPARE(form().Button3->property("fontHeight").toInt(), 12);

        // The worked example's four readings, typed one after another without clicks into
        // whichever edit then has the focus: two masses, then two volumes.
        m_fixture->type(QStringLiteral("16.5432"));
        m_fixture->type(QStringLiteral("15.2154"));
        m_fixture->type(QStringLiteral("24.85"));
        m_fixture->type(QStringLiteral("25.10"));
        m_fixture->click(panel().CalcButton);
        QVERIFY(takeMessageTexts().isEmpty());
        QCOMPARE(form().ResultBox->lines().last(), QStringLiteral("    0.1012"));
        QCOMPARE(form().ResultBox->hint(), hint);

        // Closing the panel clears both flags, so the standards served that one panel; reopening
        // shows Image2.
        m_fixture->click(form().Button3);
        QVERIFY(!form().standards().Standard1Set);
        QVERIFY(!form().standards().Standard2Set);
        QVERIFY(form().background->isVisible());

        m_fixture->choose(form().experimentActions[0]);
        QVERIFY(form().Image2->isVisible());
        QVERIFY(form().Image1->isHidden());
    }

    void overflowTypedKeyByKey() {
        openScreen();
        const QString keys = QStringLiteral("1e40");
        // Value after each key: "1" and "1e" both leave 1, "1e4" gives 10000 and "1e40" gives
        // 1e40, all without an error report.
        const QList<double> values = {1, 1, 10000, 1e40};
        for (int i = 0; i < keys.size(); ++i) {
            m_fixture->type(keys.mid(i, 1));
            QCOMPARE(form().standards().Standard1, values[i]);
            QVERIFY(form().standards().Standard1Set);
        }
        QVERIFY(takeErrorReports().isEmpty());

        // 1e400 is beyond a double. Instead of a message box, the fixture collects an error
        // report. The text stays in the edit, and the stored value and flag keep what "1e40" gave
        // them.
        m_fixture->type(QStringLiteral("0"));
        QCOMPARE(takeErrorReports(), QStringList{QStringLiteral("Floating point overflow.")});
        QVERIFY(takeMessageTexts().isEmpty());
        QCOMPARE(panel().EntryEdit1->text(), QStringLiteral("1e400"));
        QCOMPARE(form().standards().Standard1, 1e40);
        QVERIFY(form().standards().Standard1Set);
        QCOMPARE(form().Button3->text(), Confirm);
        QCOMPARE(m_fixture->focused(), panel().EntryEdit1);

        // The program goes on: the next change is recorded again.
        m_fixture->pressKey(Qt::Key_Backspace);
        // Back at "1e40", the value is recorded again without an error.
        QCOMPARE(form().standards().Standard1, 1e40);
        m_fixture->pressKey(Qt::Key_Backspace);
        // At "1e4", the value is 10000.
        QCOMPARE(form().standards().Standard1, 10000.0);
        QVERIFY(takeErrorReports().isEmpty());
    }
};

DIHENG_TEST_MAIN(TestStandardValues)
#include "tst_standardvalues.moc"
