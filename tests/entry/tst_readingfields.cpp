// Reading fields, driven key by key through the panel of the first
// experiment: EntryEdit1 and EntryEdit2 are masses, EntryEdit3 and EntryEdit4
// volumes.

#include "fixture.h"

#include "entry/decimals.h"
#include "experiments/exp1.h"
#include "numbers/numeric.h"

#include <QApplication>
#include <QClipboard>

using testsupport::FormFixture;
using testsupport::takeErrorReports;
using testsupport::takeMessageTexts;

// init opens experiment 1's panel for every test, so each test starts with the focus on EntryEdit1
// and empty fields.
class TestReadingFields : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> m_fixture;

    app::TForm1 &form() { return m_fixture->form(); }
    const app::PanelControls &panel() { return m_fixture->panel(); }
    app::PanelSession &session() { return m_fixture->session(); }

    // Field 1 to 4 of this panel: experiment 1's.
    static const experiments::FieldDefinition &rowOf(int field) {
        // Field n is the definition's entry at index n - 1. edit, reading and complete all go
        // through this entry's number and member pointers.
        return experiments::exp1Definition().fields.at(field - 1);
    }
    toolkit::Edit *edit(int field) { return panel().entryEdit(rowOf(field).number); }
    // reading and complete read the session through the pointer-to-member that the field
    // definition holds.
    double reading(int field) { return session().*(rowOf(field).reading); }
    bool complete(int field) { return session().*(rowOf(field).complete); }
    QString focusName() const {
        // The result is empty when no widget has the focus.
        return m_fixture->focused() ? m_fixture->focused()->objectName() : QString();
    }

    // Types complete readings into the fields before `field`, which then
    // has the focus.
    void fillBefore(int field) {
        // Only three readings are listed, so field may be at most 4. For example, fillBefore(3)
        // types both masses and expects the focus on EntryEdit3.
        const QString readings[] = {QStringLiteral("16.5432"), QStringLiteral("15.2154"),
                                    QStringLiteral("24.85")};
        for (int i = 0; i < field - 1; ++i)
            m_fixture->type(readings[i]);
        QCOMPARE(m_fixture->focused(), edit(field));
        QVERIFY(takeMessageTexts().isEmpty());
    }

    void paste(const QString &text) {
        // The text is put on the clipboard and pasted with Ctrl+V, so it reaches the field in one
        // change rather than key by key.
        QGuiApplication::clipboard()->setText(text);
        m_fixture->pressKey(Qt::Key_V, Qt::ControlModifier);
    }

  private Q_SLOTS:
    void init() {
        m_fixture = std::make_unique<FormFixture>();
        // Action 0 is experiment 1's menu item.
        m_fixture->choose(form().experimentActions[0]);
        QCOMPARE(focusName(), QStringLiteral("EntryEdit1"));
    }

    void cleanup() {
        m_fixture.reset();
        // The separator is set back to the point so that the next test starts as if
        // commaSeparatorUser had not run.
        numbers::setDecimalSeparator(QLatin1Char('.'));
    }

    void hasDecimalsCountsAfterTheFirstPoint_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("result");

        // HasDecimals is true only when exactly n characters follow the first '.'. "1.2345 " has
        // five and fails; "1.2e-5" and "1.2.34" each have four and pass. "1,23" has no point and
        // fails.
        QTest::newRow("four decimals") << "1.2345" << 4 << true;
        QTest::newRow("three decimals") << "0.123" << 4 << false;
        QTest::newRow("point first") << ".1234" << 4 << true;
        QTest::newRow("trailing blank counts") << "1.2345 " << 4 << false;
        QTest::newRow("no point") << "12345" << 4 << false;
        QTest::newRow("any characters count") << "1.2e-5" << 4 << true;
        QTest::newRow("first point decides") << "1.2.34" << 4 << true;
        QTest::newRow("comma is no point") << "1,23" << 2 << false;
        QTest::newRow("two decimals") << "24.85" << 2 << true;
        QTest::newRow("empty") << "" << 2 << false;
    }

    void hasDecimalsCountsAfterTheFirstPoint() {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(bool, result);
        QCOMPARE(entry::HasDecimals(text, n), result);
    }

    void readingFollowsTextKeyByKey() {
        // After each key the reading follows the text so far: "1." still reads 1. The field
        // completes, and hands the focus to EntryEdit2, only at the fourth decimal.
        const QList<double> expected = {1, 1, 1.2, 1.23, 1.234, 1.2345};
        const QString keys = QStringLiteral("1.2345");
        for (int i = 0; i < keys.size(); ++i) {
            m_fixture->type(keys.mid(i, 1));
            QCOMPARE(session().MassA, expected[i]);
            const bool last = i == keys.size() - 1;
            QCOMPARE(session().MassAOk, last);
            QCOMPARE(focusName(),
                     last ? QStringLiteral("EntryEdit2") : QStringLiteral("EntryEdit1"));
        }
        QVERIFY(takeMessageTexts().isEmpty());
    }

    void completionAndRefusal_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<bool>("completeAfter");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<double>("readingAfter");

        // An empty message means no message box is expected.
        const QString none;
        const QString zeroMass = QStringLiteral("质量不能为零！");
        const QString zeroVolume = QStringLiteral("滴定体积不能为零！");
        QTest::newRow("mass completes")
            << 1 << "1.2345" << none << "1.2345" << true << "EntryEdit2" << 1.2345;
        QTest::newRow("second mass moves to volume")
            << 2 << "15.2154" << none << "15.2154" << true << "EntryEdit3" << 15.2154;
        QTest::newRow("mass at threshold passes")
            << 1 << "0.0001" << none << "0.0001" << true << "EntryEdit2" << 0.0001;
        // "2e+3" is four characters after the point, so the exponent form completes and reads
        // 1200.
        QTest::newRow("exponent mass accepted")
            << 1 << "1.2e+3" << none << "1.2e+3" << true << "EntryEdit2" << 1200.0;
        // The refusal comes at the fourth decimal, once the text is complete; the text is then
        // cleared and the reading is 0.
        QTest::newRow("zero mass refused at last decimal")
            << 1 << "0.0000" << zeroMass << "" << false << "EntryEdit1" << 0.0;
        // The text has four characters after the point, so it is complete, but its value is below
        // the smallest mass of 0.0001. It is refused and cleared, while the reading keeps 1.2e-5.
        QTest::newRow("exponent mass below threshold")
            << 1 << "1.2e-5" << zeroMass << "" << false << "EntryEdit1" << 1.2e-5;
        // A lone point raises no message; the reading stays 0 and the text is kept.
        QTest::newRow("point first is no number yet")
            << 1 << "." << none << "." << false << "EntryEdit1" << 0.0;
        QTest::newRow("volume completes")
            << 3 << "24.85" << none << "24.85" << true << "EntryEdit4" << 24.85;
        QTest::newRow("volume at threshold passes")
            << 3 << "0.01" << none << "0.01" << true << "EntryEdit4" << 0.01;
        QTest::newRow("zero volume refused")
            << 3 << "0.00" << zeroVolume << "" << false << "EntryEdit3" << 0.0;
        QTest::newRow("last volume moves to compute")
            << 4 << "25.10" << none << "25.10" << true << "CalcButton" << 25.1;
    }

    void completionAndRefusal() {
        QFETCH(int, field);
        QFETCH(QString, keys);
        QFETCH(QString, message);
        QFETCH(QString, textAfter);
        QFETCH(bool, completeAfter);
        QFETCH(QString, focusAfter);
        QFETCH(double, readingAfter);

        fillBefore(field);
        m_fixture->type(keys);
        QCOMPARE(takeMessageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(edit(field)->text(), textAfter);
        QCOMPARE(complete(field), completeAfter);
        QCOMPARE(focusName(), focusAfter);
        QCOMPARE(reading(field), readingAfter);
    }

    void conversionErrors_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("readingKept");

        // Each key sequence ends in text that is no number. The text is cleared, the focus stays,
        // and the reading keeps the value of the last text that converted. For example, "1.2."
        // keeps 1.2.
        QTest::newRow("minus first") << 1 << "-" << 0.0;
        QTest::newRow("plus first") << 1 << "+" << 0.0;
        QTest::newRow("letter after digit") << 1 << "1a" << 1.0;
        QTest::newRow("exponent first") << 3 << "e" << 0.0;
        QTest::newRow("second point") << 1 << "1.2." << 1.2;
        // While the point is the separator, "7," is no number, and the reading keeps the 7 typed
        // before it.
        QTest::newRow("comma where the point separates") << 2 << "7," << 7.0;
        QTest::newRow("blank inside") << 4 << "2 5" << 2.0;
        QTest::newRow("blank alone") << 1 << " " << 0.0;
    }

    void conversionErrors() {
        QFETCH(int, field);
        QFETCH(QString, keys);
        QFETCH(double, readingKept);

        fillBefore(field);
        m_fixture->type(keys);
        QCOMPARE(takeMessageTexts(), QStringList{QStringLiteral("输入错误！")});
        QVERIFY(edit(field)->text().isEmpty());
        QCOMPARE(m_fixture->focused(), edit(field));
        QVERIFY(!complete(field));
        QCOMPARE(reading(field), readingKept);
    }

    void leavingIncompleteField_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");

        const QString massDecimals = QStringLiteral("小数点后应有四位数字！");
        const QString volumeDecimals = QStringLiteral("小数点后应有两位数字！");
        // Leaving a field whose decimals are incomplete is refused: the message names the decimals
        // that mass or volume needs, the text stays, and the focus stays.
        QTest::newRow("mass left by tab") << 1 << "1.23"
                                          << "tab" << massDecimals;
        QTest::newRow("mass left by backtab") << 2 << "15"
                                              << "backtab" << massDecimals;
        QTest::newRow("mass left by clicking another field") << 2 << "15.2"
                                                             << "click first field" << massDecimals;
        QTest::newRow("volume left by tab") << 3 << "24.8"
                                            << "tab" << volumeDecimals;
        QTest::newRow("volume left by clicking compute") << 4 << "25.1"
                                                         << "click compute" << volumeDecimals;
    }

    void leavingIncompleteField() {
        QFETCH(int, field);
        QFETCH(QString, keys);
        QFETCH(QString, how);
        QFETCH(QString, message);

        fillBefore(field);
        m_fixture->type(keys);
        if (how == QLatin1String("tab"))
            m_fixture->pressKey(Qt::Key_Tab);
        else if (how == QLatin1String("backtab"))
            m_fixture->pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        else if (how == QLatin1String("click first field"))
            m_fixture->click(panel().EntryEdit1);
        else
            m_fixture->click(panel().CalcButton);

        // One message, from the leave rule only: a refused click does not
        // press the button.
        QCOMPARE(takeMessageTexts(), QStringList{message});
        QCOMPARE(edit(field)->text(), keys);
        QCOMPARE(m_fixture->focused(), edit(field));
        QVERIFY(!complete(field));
    }

    // The backspaces take the text from "1.2" to "1." to "1" to empty. The reading keeps 1, and
    // leaving an empty field raises no message.
    void emptyFieldLeavesSilently() {
        m_fixture->type(QStringLiteral("1.2"));
        m_fixture->pressKey(Qt::Key_Backspace);
        m_fixture->pressKey(Qt::Key_Backspace);
        m_fixture->pressKey(Qt::Key_Backspace);
        QVERIFY(panel().EntryEdit1->text().isEmpty());
        QCOMPARE(session().MassA, 1.0);
        m_fixture->pressKey(Qt::Key_Tab);
        QVERIFY(takeMessageTexts().isEmpty());
        QVERIFY(m_fixture->focused() != panel().EntryEdit1);
    }

    void pastedTextsAreCheckedLikeTypedOnes_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<bool>("completeAfter");

        // "-1.2345" has four decimals, so it completes; the zero-mass rule then refuses it and
        // clears the text.
        QTest::newRow("negative mass completes, then is refused")
            << "-1.2345" << QStringLiteral("质量不能为零！") << "" << false;
        // A trailing blank makes five characters after the point, so the field never completes; no
        // message appears until the field is left.
        QTest::newRow("trailing blank never completes")
            << "1.2345 " << QString() << "1.2345 " << false;
        QTest::newRow("text pasted whole") << "abc" << QStringLiteral("输入错误！") << "" << false;
        QTest::newRow("complete mass pasted") << "2.5000" << QString() << "2.5000" << true;
    }

    void pastedTextsAreCheckedLikeTypedOnes() {
        QFETCH(QString, pasted);
        QFETCH(QString, message);
        QFETCH(QString, textAfter);
        QFETCH(bool, completeAfter);

        paste(pasted);
        QCOMPARE(takeMessageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(panel().EntryEdit1->text(), textAfter);
        QCOMPARE(session().MassAOk, completeAfter);
    }

    void trailingBlankIsRefusedOnLeaving() {
        paste(QStringLiteral("1.2345 "));
        // The reading converts despite the blank, even though the field is not complete.
        QCOMPARE(session().MassA, 1.2345);
        m_fixture->pressKey(Qt::Key_Tab);
        QCOMPARE(takeMessageTexts(), QStringList{QStringLiteral("小数点后应有四位数字！")});
        QCOMPARE(m_fixture->focused(), panel().EntryEdit1);
    }

    // With a comma as separator, "1,2345" reads 1.2345. HasDecimals counts only after a '.', so
    // the field does not complete and the focus stays.
    void commaSeparatorUser() {
        numbers::setDecimalSeparator(QLatin1Char(','));
        m_fixture->type(QStringLiteral("1,2345"));
        QCOMPARE(session().MassA, 1.2345);
        QVERIFY(!session().MassAOk);
        QCOMPARE(m_fixture->focused(), panel().EntryEdit1);
        QVERIFY(takeMessageTexts().isEmpty());

        m_fixture->pressKey(Qt::Key_Home);
        // The point typed at the start makes ".1,2345", which is no number. The text is cleared
        // and the reading keeps 1.2345.
        m_fixture->type(QStringLiteral("."));
        QCOMPARE(takeMessageTexts(), QStringList{QStringLiteral("输入错误！")});
        QVERIFY(panel().EntryEdit1->text().isEmpty());
        QCOMPARE(session().MassA, 1.2345);
    }

    void valueBeyondDoubleRangeReachesErrorReport() {
        // "1e40" fits in a double. The extra "0" makes "1e400", which does not; that overflow goes
        // to the error report, while the reading keeps 1e40 and the text is kept.
        m_fixture->type(QStringLiteral("1e40"));
        QCOMPARE(session().MassA, 1e40);
        m_fixture->type(QStringLiteral("0"));
        QCOMPARE(takeErrorReports(), QStringList{QStringLiteral("Floating point overflow.")});
        QCOMPARE(session().MassA, 1e40);
        QVERIFY(!session().MassAOk);
        QCOMPARE(panel().EntryEdit1->text(), QStringLiteral("1e400"));
        QCOMPARE(m_fixture->focused(), panel().EntryEdit1);

        // The program goes on: the field is still checked as before.
        m_fixture->pressKey(Qt::Key_Tab);
        QCOMPARE(takeMessageTexts(), QStringList{QStringLiteral("小数点后应有四位数字！")});
    }

    // A mass the window refused or no longer shows never completes a pair.
    void refusedMassLeavesPairIncomplete() {
        // The second reading of "0.0000" is refused. The first mass stays complete, but the second
        // does not, so the pair does not either.
        m_fixture->type(QStringLiteral("16.5432"));
        m_fixture->type(QStringLiteral("0.0000"));
        QCOMPARE(takeMessageTexts(), QStringList{QStringLiteral("质量不能为零！")});
        QVERIFY(session().MassAOk);
        QVERIFY(!session().MassBOk);
        QVERIFY(!session().MassABOk);
    }

    void editingCompleteMassClearsPair() {
        m_fixture->type(QStringLiteral("16.5432"));
        m_fixture->type(QStringLiteral("15.2154"));
        QVERIFY(session().MassABOk);

        // Deleting the last digit leaves "16.543": the reading follows it, the first mass and the
        // pair stop being complete, and the second mass stays complete.
        m_fixture->click(panel().EntryEdit1);
        m_fixture->pressKey(Qt::Key_End);
        m_fixture->pressKey(Qt::Key_Backspace);
        QCOMPARE(session().MassA, 16.543);
        QVERIFY(!session().MassAOk);
        QVERIFY(!session().MassABOk);
        QVERIFY(session().MassBOk);

        m_fixture->pressKey(Qt::Key_Tab);
        QCOMPARE(takeMessageTexts(), QStringList{QStringLiteral("小数点后应有四位数字！")});

        // Completing it again completes the pair again.
        m_fixture->type(QStringLiteral("1"));
        QVERIFY(session().MassABOk);
        QCOMPARE(session().MassA, 16.5431);
    }

    // Emptying a complete mass keeps its last reading but clears its flag and the pair's. Leaving
    // the now-empty field raises no message.
    void emptyingCompleteMassKeepsReadingButNotPair() {
        m_fixture->type(QStringLiteral("16.5432"));
        m_fixture->type(QStringLiteral("15.2154"));
        m_fixture->click(panel().EntryEdit2);
        m_fixture->pressKey(Qt::Key_A, Qt::ControlModifier);
        m_fixture->pressKey(Qt::Key_Delete);
        QVERIFY(panel().EntryEdit2->text().isEmpty());
        QCOMPARE(session().MassB, 15.2154);
        QVERIFY(!session().MassBOk);
        QVERIFY(!session().MassABOk);
        m_fixture->pressKey(Qt::Key_Tab);
        QVERIFY(takeMessageTexts().isEmpty());
    }
};

DIHENG_TEST_MAIN(TestReadingFields)
#include "tst_readingfields.moc"
