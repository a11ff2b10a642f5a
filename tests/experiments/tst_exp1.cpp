// Experiment 1 end to end, as a student at the bench drives it.

#include "fixture.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

using testsupport::FormFixture;
using testsupport::takeErrorReports;
using testsupport::takeMessageTexts;

namespace {

// Readings in field order, EntryEdit1 to EntryEdit4: the initial and final carbonate masses, then
// the two mean titration volumes. typeReadings enters the first count of them.
const QStringList WorkedReadings = {"16.5432", "15.2154", "24.85", "25.10"};

// ResultBox is compared line for line against this list, so the blank separators and the leading
// spaces of each value must match exactly: a blank line, a caption and an indented value for each
// of the three concentrations.
const QStringList WorkedReport = {
    "", "碳酸钠的浓度(mol/L)",   "    0.050110", "", "盐酸的浓度(mol/L)", "    0.1008",
    "", "氢氧化钠的浓度(mol/L)", "    0.1012",
};

} // namespace

// QtTest calls init before and cleanup after each test function and each data row, so every case
// starts with a fresh FormFixture and inherits no panel, focus or standard from the last one.
class TestExperiment1 : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> m_fixture;

    // These shortcuts dereference m_fixture, so they are only usable between init and cleanup.
    app::TForm1 &form() { return m_fixture->form(); }
    const app::PanelControls &panel() { return m_fixture->panel(); }
    app::PanelSession &session() { return m_fixture->session(); }
    // A failing QCOMPARE here returns only from this helper. The calling test keeps running but is
    // already marked failed.
    void open() {
        m_fixture->openExperiment(1);
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit1"));
    }
    // Relies on each typed reading moving the focus to the next field, as
    // focusRunsThroughTheFields checks, so count must be at most four. No message box may appear
    // while typing, since the readings are only checked when computing.
    void typeReadings(int count) {
        for (int i = 0; i < count; ++i)
            m_fixture->type(WorkedReadings[i]);
        QVERIFY(takeMessageTexts().isEmpty());
    }
    void compute() { m_fixture->compute(); }
    // What the tooltip shows when the pointer rests on the result box.
    QString tooltipOverResults() {
        // Hides any tooltip left over from an earlier call, so the visibility read below comes
        // from this event alone.
        QToolTip::hideText();
        QWidget *area = form().ResultBox->viewport();
        // A synthetic ToolTip help event at (10, 10) in the viewport, with the global position
        // mapped to match, which is what Qt sends when the pointer rests there.
        QHelpEvent rest(QEvent::ToolTip, QPoint(10, 10), area->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(area, &rest);
        // An empty string stands for no tooltip being shown at all.
        const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
        // Hides it again so the next call starts from a closed tooltip.
        QToolTip::hideText();
        return shown;
    }

  private Q_SLOTS:
    void init() { m_fixture = std::make_unique<FormFixture>(); }

    void cleanup() { m_fixture.reset(); }

    // Rows with fontHeight 0, the labels, skip the font checks in panelLayout, so their
    // fontCharset value is never compared.
    void panelLayout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("fontCharset");
        QTest::addColumn<int>("fontHeight");

        // A width or height of -1 is the control's own: labels fit their
        // caption, edits their font.
        QTest::newRow("EntryGroup1")
            << "EntryGroup1"
            << "client" << QRect(5, 10, 200, 85) << "碳酸钠的称量" << 134 << 12;
        QTest::newRow("EntryLabel1")
            << "EntryLabel1"
            << "EntryGroup1" << QRect(20, 20, -1, -1) << "初始质量" << 0 << 0;
        QTest::newRow("EntryEdit1") << "EntryEdit1"
                                    << "EntryGroup1" << QRect(100, 15, 60, -1) << "" << 1 << 10;
        QTest::newRow("EntryLabel2")
            << "EntryLabel2"
            << "EntryGroup1" << QRect(20, 55, -1, -1) << "终了质量" << 0 << 0;
        QTest::newRow("EntryEdit2") << "EntryEdit2"
                                    << "EntryGroup1" << QRect(100, 50, 60, -1) << "" << 1 << 10;
        QTest::newRow("EntryGroup2")
            << "EntryGroup2"
            << "client" << QRect(5, 120, 200, 85) << "盐酸浓度的标定" << 134 << 12;
        QTest::newRow("EntryLabel3")
            << "EntryLabel3"
            << "EntryGroup2" << QRect(15, 35, -1, -1) << "滴定体积(平均值)" << 0 << 0;
        QTest::newRow("EntryEdit3") << "EntryEdit3"
                                    << "EntryGroup2" << QRect(120, 30, 60, -1) << "" << 1 << 10;
        QTest::newRow("EntryGroup3")
            << "EntryGroup3"
            << "client" << QRect(5, 220, 200, 85) << "氢氧化钠浓度的测定" << 134 << 12;
        QTest::newRow("EntryLabel4")
            << "EntryLabel4"
            << "EntryGroup3" << QRect(15, 35, -1, -1) << "滴定体积(平均值)" << 0 << 0;
        QTest::newRow("EntryEdit4") << "EntryEdit4"
                                    << "EntryGroup3" << QRect(120, 30, 60, -1) << "" << 1 << 10;
        QTest::newRow("CalcButton") << "CalcButton"
                                    << "client" << QRect(230, 280, 70, 25) << "计 算" << 134 << 12;
    }

    void panelLayout() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(int, fontCharset);
        QFETCH(int, fontHeight);

        open();
        auto *control = form().findChild<QWidget *>(name);
        QVERIFY(control);
        QVERIFY(control->isVisible());
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(control->pos(), geometry.topLeft());
        // A -1 width or height fails this test and is skipped; any other value must match exactly.
        if (geometry.width() >= 0)
            QCOMPARE(control->width(), geometry.width());
        if (geometry.height() >= 0)
            QCOMPARE(control->height(), geometry.height());
        // The caption is checked only for group boxes, labels and buttons. The edits are none of
        // these, so their empty caption column is never read.
        if (auto *group = qobject_cast<QGroupBox *>(control))
            QCOMPARE(group->title(), caption);
        else if (auto *label = qobject_cast<QLabel *>(control))
            QCOMPARE(label->text(), caption);
        else if (auto *button = qobject_cast<QPushButton *>(control))
            QCOMPARE(button->text(), caption);
        if (fontHeight != 0) {
            QCOMPARE(control->property("fontCharset").toInt(), fontCharset);
            QCOMPARE(control->property("fontHeight").toInt(), fontHeight);
        }
    }

    void openingSetsTheWindow() {
        // Button2 is enabled beforehand so the check below shows that opening the panel keeps that
        // state rather than disabling it.
        form().Button2->setEnabled(true); // left so by an earlier panel
        open();
        QCOMPARE(form().windowTitle(), QStringLiteral("滴衡 - 中和法测定氢氧化钠浓度"));
        // The N1 menu entry stays disabled while the panel is open.
        QVERIFY(!form().N1->isEnabled());
        QVERIFY(!form().background->isVisible());
        QVERIFY(form().ResultBox->isVisible());
        QVERIFY(form().ResultBox->lines().isEmpty());
        QCOMPARE(form().ResultBox->property("fontHeight").toInt(), 15);
        QVERIFY(form().Button2->isVisible());
        QVERIFY(form().Button2->isEnabled());
        QCOMPARE(form().Button2->property("fontHeight").toInt(), 12);
        QVERIFY(form().Button3->isVisible());
        QCOMPARE(form().Button3->text(), QStringLiteral("关 闭"));
        QCOMPARE(form().Button3->property("fontHeight").toInt(), 12);
        QVERIFY(!form().Image1->isVisible());
        QVERIFY(form().Image2->isVisible());
    }

    // Each reading moves the focus on by one field, and the fourth lands it on CalcButton. No
    // reading raises a message while typing.
    void focusRunsThroughTheFields() {
        open();
        const QStringList road = {"EntryEdit2", "EntryEdit3", "EntryEdit4", "CalcButton"};
        for (int i = 0; i < 4; ++i) {
            m_fixture->type(WorkedReadings[i]);
            QCOMPARE(m_fixture->focusName(), road[i]);
        }
        QVERIFY(takeMessageTexts().isEmpty());
    }

    void workedExampleFromTheKeyboard() {
        open();
        typeReadings(4);
        // With the focus on CalcButton after the fourth reading, Return triggers the computation
        // without a click.
        m_fixture->pressKey(Qt::Key_Return);
        QVERIFY(takeMessageTexts().isEmpty());
        QCOMPARE(form().ResultBox->lines(), WorkedReport);
        // No standards are entered in this test, so there is nothing to judge the result against
        // and the hint reports that.
        QCOMPARE(form().ResultBox->hint(), QStringLiteral("无标准值可以计算相对误差"));
        // A successful result enables Button2, the next-student button.
        QVERIFY(form().Button2->isEnabled());
        QCOMPARE(panel().CalcButton->text(), QStringLiteral("计 算"));

        // A computation can be repeated: the report is rewritten, not added to.
        compute();
        QCOMPARE(form().ResultBox->lines(), WorkedReport);
    }

    // Only the first standard takes part in this experiment's relative error: entering just
    // Standard2 gives the same hint and the same red dot as entering none.
    void relativeErrorShowsOnDoubleClick_data() {
        QTest::addColumn<bool>("standard1");
        QTest::addColumn<bool>("standard2");
        QTest::addColumn<bool>("greenDot");
        QTest::addColumn<QString>("hint");

        QTest::newRow("Standard1 entered") << true << false << true << "结果相对误差千分之：2.27";
        QTest::newRow("only Standard2 entered")
            << false << true << false << "无标准值可以计算相对误差";
        QTest::newRow("no standard") << false << false << false << "无标准值可以计算相对误差";
    }

    void relativeErrorShowsOnDoubleClick() {
        QFETCH(bool, standard1);
        QFETCH(bool, standard2);
        QFETCH(bool, greenDot);
        QFETCH(QString, hint);

        // An empty QString leaves that standard unentered. Standards are entered before opening
        // because the dot shown is decided when the panel opens.
        m_fixture->enterStandards(standard1 ? QStringLiteral("0.1010") : QString(),
                                  standard2 ? QStringLiteral("0.2") : QString());
        open();
        // Image1 (green) and Image2 (red) are mutually exclusive, and green appears only when
        // Standard1 was entered.
        QCOMPARE(form().Image1->isVisible(), greenDot);
        QCOMPARE(form().Image2->isVisible(), !greenDot);
        typeReadings(4);
        compute();
        QCOMPARE(form().ResultBox->hint(), hint);
        // ErrorText carries the same text as the result box hint.
        QCOMPARE(form().ErrorText, hint);

        // The hint shows only once the box was double-clicked.
        QVERIFY(tooltipOverResults().isEmpty());
        // The double-click is what arms the tooltip; before it the tooltip is empty even though
        // hint() already holds the text.
        m_fixture->doubleClick(form().ResultBox);
        QCOMPARE(tooltipOverResults(), hint);
    }

    // completeFields is how many worked readings are typed from the start. The message names the
    // first incomplete group, and one mass alone still counts as a failed weighing.
    void failedChecksChangeOnlyTheFocus_data() {
        QTest::addColumn<int>("completeFields");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focusAfter");

        QTest::newRow("every field empty") << 0 << "碳酸钠称量输入错误！"
                                           << "EntryEdit1";
        QTest::newRow("one carbonate mass") << 1 << "碳酸钠称量输入错误！"
                                            << "EntryEdit1";
        QTest::newRow("masses only") << 2 << "标定体积输入错误！"
                                     << "EntryEdit3";
        QTest::newRow("masses and first volume") << 3 << "滴定体积输入错误！"
                                                 << "EntryEdit4";
    }

    // A refused computation changes only the focus and raises one message. The report stays empty,
    // Button2 stays disabled and ErrorText is not set.
    void failedChecksChangeOnlyTheFocus() {
        QFETCH(int, completeFields);
        QFETCH(QString, message);
        QFETCH(QString, focusAfter);

        open();
        typeReadings(completeFields);
        compute();
        QCOMPARE(takeMessageTexts(), QStringList{message});
        QCOMPARE(m_fixture->focusName(), focusAfter);
        QVERIFY(form().ResultBox->lines().isEmpty());
        QVERIFY(!form().Button2->isEnabled());
        QVERIFY(form().ErrorText.isEmpty());
    }

    // No carbonate taken (the final reading not below the initial one)
    // gives no concentration: the weighing is reported, the last report stays.
    void carbonateNotTakenIsAWeighingError_data() {
        // Both values are not below the initial reading of 16.5432, so no carbonate counts as
        // taken.
        QTest::addColumn<QString>("finalMass");
        QTest::newRow("equal readings") << "16.5432";
        QTest::newRow("final reading above initial") << "17.0000";
    }

    void carbonateNotTakenIsAWeighingError() {
        QFETCH(QString, finalMass);

        open();
        typeReadings(4);
        compute();
        // A marker value, so the test can see that the refused computation leaves ErrorText
        // untouched.
        form().ErrorText = QStringLiteral("kept");

        // Clicking, then Ctrl+A and typing, replaces the final mass instead of appending to it.
        m_fixture->click(panel().EntryEdit2);
        m_fixture->pressKey(Qt::Key_A, Qt::ControlModifier);
        m_fixture->type(finalMass);
        // The bad mass is accepted at entry and moves the focus on as usual; it is only refused at
        // compute time.
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit3"));
        compute();
        QCOMPARE(takeMessageTexts(), QStringList{QStringLiteral("碳酸钠称量输入错误！")});
        // The refusal sends the focus back to the first mass field, not to the field that was
        // changed.
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit1"));
        QCOMPARE(form().ResultBox->lines(), WorkedReport);
        QCOMPARE(form().ErrorText, QStringLiteral("kept"));
        // The refusal is a user message only; no error report is filed.
        QVERIFY(takeErrorReports().isEmpty());
    }

    // A mass the window no longer shows never reaches a result.
    void emptiedMassIsNotComputed() {
        open();
        typeReadings(4);
        m_fixture->click(panel().EntryEdit1);
        m_fixture->pressKey(Qt::Key_A, Qt::ControlModifier);
        // Select-all then Delete clears a field that had already been filled and passed while
        // typing.
        m_fixture->pressKey(Qt::Key_Delete);
        compute();
        // Only the text showing at compute time counts, so a mass typed earlier but then deleted
        // is reported as a failed weighing.
        QCOMPARE(takeMessageTexts(), QStringList{QStringLiteral("碳酸钠称量输入错误！")});
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit1"));
        QVERIFY(form().ResultBox->lines().isEmpty());
    }

    void nextStudentEmptiesThePanel() {
        open();
        typeReadings(4);
        compute();
        // The double-click shows the hint first, so the test below can check that Button2 hides it
        // again.
        m_fixture->doubleClick(form().ResultBox);
        m_fixture->click(form().Button2);

        for (const char *name : {"EntryEdit1", "EntryEdit2", "EntryEdit3", "EntryEdit4"})
            QVERIFY(form().findChild<QLineEdit *>(QLatin1String(name))->text().isEmpty());
        QVERIFY(form().ResultBox->lines().isEmpty());
        QVERIFY(!form().ResultBox->showHint());
        // No standards are entered here, so after clearing, the hint is the no-standard text.
        QCOMPARE(form().ResultBox->hint(), QStringLiteral("无标准值可以计算相对误差"));
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit1"));
        QVERIFY(!form().Button2->isEnabled());
        // The session still holds the first mass after clearing, yet the next compute refuses, so
        // the stored value alone does not make the readings complete.
        QCOMPARE(session().MassA, 16.5432);

        // The readings are kept, but nothing is complete any more.
        compute();
        QCOMPARE(takeMessageTexts(), QStringList{QStringLiteral("碳酸钠称量输入错误！")});
    }

    void closeRemovesThePanelAndForgetsStandards() {
        // Both standards are entered so that a green dot and a relative error exist before
        // closing, and their loss can be seen after reopening.
        m_fixture->enterStandards(QStringLiteral("0.1010"), QStringLiteral("0.2"));
        open();
        typeReadings(4);
        compute();
        m_fixture->doubleClick(form().ResultBox);
        m_fixture->click(form().Button3);

        QCOMPARE(m_fixture->notIdle(), QString());

        // Reopened: empty fields, the red dot, and next student still offered
        // for the result that was left without one.
        open();
        QVERIFY(panel().EntryEdit1->text().isEmpty());
        // The red dot after reopening shows that closing forgot the standards entered before.
        QVERIFY(form().Image2->isVisible());
        QVERIFY(!form().Image1->isVisible());
        // Button2 stays enabled after reopening because the last result was never followed by a
        // next-student click.
        QVERIFY(form().Button2->isEnabled());
        QVERIFY(form().ResultBox->lines().isEmpty());
    }
};

DIHENG_TEST_MAIN(TestExperiment1)
#include "tst_exp1.moc"
