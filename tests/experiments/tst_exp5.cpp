// Experiment 5, calcium by permanganate, driven as a user would: the
// standardisation entered group after group and finished, the dolomite
// sample computed with the mean, next sample, next student and close.

#include "fixture.h"

#include "toolkit/controls.h"

#include <QApplication>

using testsupport::FormFixture;
using testsupport::takeErrorReports;
using testsupport::takeMessageTexts;

namespace {

// Message texts expected from the panel. Each case compares against the exact text.
const QString OxalateMessage = QStringLiteral("草酸称量输入错误！");
const QString GroupVolumeMessage = QStringLiteral("标定体积输入错误！");
// Raised by the finish button for any incomplete group, whatever is missing from it.
const QString UnfinishedMessage = QStringLiteral("数据输入还未完成！");
// Raised by compute while standardisation has not been finished.
const QString NoStandardisationMessage = QStringLiteral("标定高锰酸钾数据输入错误！");
const QString DolomiteMessage = QStringLiteral("白云石称量输入错误！");
const QString SampleVolumeMessage = QStringLiteral("测定体积输入错误！");
const QString ZeroDolomiteMessage = QStringLiteral("错误！样品白云石的质量为零");
const QString Compute = QStringLiteral("计 算");
const QString NextSample = QStringLiteral("下一样品");

// One standardisation group: oxalate before and after, permanganate volume.
struct Group {
    // Initial and final oxalate readings and the permanganate volume, in the order they are typed
    // into EntryEdit1, 2 and 3.
    QString massA, massB, volume;
};
// Oxalate mass 15.2345 − 15.0345 = 0.2000 with 30.00 reports 0.01990.
const Group FirstGroup = {QStringLiteral("15.2345"), QStringLiteral("15.0345"),
                          QStringLiteral("30.00")};
// Its initial reading is the first group's final one. The mass 0.2055 with 30.85 reports 0.01988.
const Group SecondGroup = {QStringLiteral("15.0345"), QStringLiteral("14.8290"),
                           QStringLiteral("30.85")};
// The mass 14.8290 − 14.6211 = 0.2079 with 31.10 reports 0.01995.
const Group ThirdGroup = {QStringLiteral("14.8290"), QStringLiteral("14.6211"),
                          QStringLiteral("31.10")};
// The dolomite sample: before, after, permanganate volume.
const QStringList Dolomite = {QStringLiteral("20.1234"), QStringLiteral("20.0234"),
                              QStringLiteral("25.00")};

// Lines shown after a group is added or finished: three blanks, the label, and that group's own
// concentration. It is not the running mean; after three groups it shows 0.01995, not 0.01991.
QStringList groupReport(const QString &concentration) {
    return {QString(), QString(), QString(), QStringLiteral("高锰酸钾的浓度(mol/L)"),
            QStringLiteral("    ") + concentration};
}

// Lines shown after a sample computation: the mean concentration of the groups counted and the
// calcium oxide percentage, each under its label.
QStringList sampleReport(const QString &mean, const QString &content) {
    return {QString(),
            QStringLiteral("高锰酸钾浓度的平均值(mol/L)"),
            QStringLiteral("    ") + mean,
            QString(),
            QString(),
            QStringLiteral("氧化钙的百分含量(%)"),
            QStringLiteral("    ") + content};
}

} // namespace

// init opens the panel afresh for every function and row, so each case starts with no groups,
// nothing disabled and focus in EntryEdit1.
class TestExperiment5 : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> m_fixture;

    app::TForm1 &form() { return m_fixture->form(); }
    const app::PanelControls &panel() { return m_fixture->panel(); }
    app::PanelSession &session() { return m_fixture->session(); }
    // The three group fields and the two group buttons. Finishing disables them, and a new student
    // or a reopened panel enables them again.
    QList<QWidget *> standardisationControls() {
        return {panel().EntryEdit1, panel().EntryEdit2, panel().EntryEdit3, panel().NextGroupButton,
                panel().FinishButton};
    }

    // Types the three readings from wherever focus stands, relying on each completed reading to
    // move focus on to the next field.
    void typeGroup(const Group &group) {
        m_fixture->typeReadings({group.massA, group.massB, group.volume});
    }

    // Types a group into the empty group fields and adds it with the button.
    void addGroup(const Group &group, QWidget *button) {
        // The previous group must have cleared its fields and sent focus back here before the next
        // group is typed.
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit1"));
        typeGroup(group);
        m_fixture->click(button);
        // Any message here means the group was refused, not counted.
        QVERIFY(takeMessageTexts().isEmpty());
    }

    // Finishes with a single group counted. Focus then moves to the first dolomite field, ready
    // for the sample.
    void finishWithFirstGroup() {
        addGroup(FirstGroup, panel().FinishButton);
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit4"));
    }

    // The mean 0.01990 comes from FirstGroup alone. The dolomite mass 20.1234 − 20.0234 = 0.1000
    // with 25.00 gives 69.75, the figure most later cases compare against. Focus must be in
    // EntryEdit1 on entry.
    void computeExample() {
        finishWithFirstGroup();
        m_fixture->typeReadings(Dolomite);
        QCOMPARE(m_fixture->focusName(), QStringLiteral("CalcButton"));
        m_fixture->click(panel().CalcButton);
        QVERIFY(takeMessageTexts().isEmpty());
        QCOMPARE(form().ResultBox->lines(), sampleReport("0.01990", "69.75"));
    }

  private Q_SLOTS:
    // Index 4 of experimentActions opens this experiment's panel, as the title check in opensPanel
    // confirms.
    void init() {
        m_fixture = std::make_unique<FormFixture>();
        m_fixture->choose(form().experimentActions[4]);
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit1"));
    }

    void cleanup() { m_fixture.reset(); }

    void opensPanel() {
        QCOMPARE(form().windowTitle(), QStringLiteral("滴衡 - 高锰酸钾法测钙"));
        QVERIFY(!form().N1->isEnabled());
        QVERIFY(!form().background->isVisible());
        QCOMPARE(panel().EntryGroup1->title(), QStringLiteral("草酸的称量及高锰酸钾的标定"));
        QCOMPARE(panel().EntryGroup3->title(), QStringLiteral("白云石的称量及滴定体积"));
        // There is no middle group box. The volume field EntryEdit3 sits in the first group
        // together with its two buttons.
        QVERIFY(!panel().EntryGroup2);
        QCOMPARE(panel().EntryLabel3->text(), QStringLiteral("滴定体积"));
        QCOMPARE(panel().NextGroupButton->text(), QStringLiteral("下一组"));
        QCOMPARE(panel().FinishButton->text(), QStringLiteral("完 成"));
        QCOMPARE(panel().CalcButton->text(), Compute);
        QCOMPARE(panel().NextGroupButton->parentWidget(), panel().EntryGroup1.data());
        QCOMPARE(panel().FinishButton->geometry(), QRect(125, 110, 70, 25));
        QCOMPARE(panel().CalcButton->parentWidget(), panel().EntryGroup3.data());
        // The standardisation controls start enabled, before any group is added.
        for (QWidget *control : standardisationControls())
            QVERIFY(control->isEnabled());
        for (toolkit::Edit *edit : m_fixture->fields(5))
            QVERIFY(edit->isVisible());
        QVERIFY(form().ResultBox->isVisible());
        QVERIFY(form().ResultBox->lines().isEmpty());
        QVERIFY(!form().Button2->isEnabled());
        QVERIFY(form().Image2->isVisible());
        QCOMPARE(session().GroupCount, 0);
    }

    void focusRoadOfDolomiteFields() {
        // Clicking straight into EntryEdit4 shows the dolomite fields can be filled before any
        // standardisation.
        m_fixture->click(panel().EntryEdit4);
        const QStringList expected = {QStringLiteral("EntryEdit5"), QStringLiteral("EntryEdit6"),
                                      QStringLiteral("CalcButton")};
        for (int i = 0; i < Dolomite.size(); ++i) {
            m_fixture->type(Dolomite[i]);
            QCOMPARE(m_fixture->focusName(), expected[i]);
        }
        QVERIFY(session().MassCDOk);
        QVERIFY(session().VolumeBOk);
    }

    // Completing the group volume moves to the next-group button; with two
    // groups added it moves on to the finish button in the same change.
    void groupVolumeFocusByGroupsAdded_data() {
        QTest::addColumn<int>("groups");
        QTest::addColumn<QString>("focus");

        QTest::newRow("no group yet") << 0 << "NextGroupButton";
        QTest::newRow("one group added") << 1 << "NextGroupButton";
        // Only the third group's volume passes focus on to the finish button. With three groups
        // already counted, the fourth volume goes back to next group.
        QTest::newRow("two groups added") << 2 << "FinishButton";
        QTest::newRow("three groups added") << 3 << "NextGroupButton";
    }

    void groupVolumeFocusByGroupsAdded() {
        QFETCH(int, groups);
        QFETCH(QString, focus);

        for (int i = 0; i < groups; ++i)
            addGroup(FirstGroup, panel().NextGroupButton);
        QCOMPARE(session().GroupCount, groups);

        // Both masses are typed first, leaving focus in the volume field so the volume can be
        // typed on its own.
        m_fixture->typeReadings({FirstGroup.massA, FirstGroup.massB});
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit3"));
        m_fixture->type(FirstGroup.volume);
        QCOMPARE(m_fixture->focusName(), focus);
        QVERIFY(session().VolumeAOk);
        QVERIFY(takeMessageTexts().isEmpty());
    }

    // A zero volume is refused on the way to the first button; the field
    // keeps the focus whatever the count of groups.
    void zeroGroupVolumeKeepsFocus_data() {
        QTest::addColumn<int>("groups");
        QTest::newRow("no group yet") << 0;
        QTest::newRow("two groups added") << 2;
    }

    void zeroGroupVolumeKeepsFocus() {
        QFETCH(int, groups);

        for (int i = 0; i < groups; ++i)
            addGroup(FirstGroup, panel().NextGroupButton);
        // The zero volume is refused as soon as it is completed, before any button is pressed.
        m_fixture->typeReadings({FirstGroup.massA, FirstGroup.massB, QStringLiteral("0.00")});

        QCOMPARE(takeMessageTexts(), QStringList{QStringLiteral("滴定体积不能为零！")});
        // The field is emptied and its flag cleared, so the volume must be typed again.
        QVERIFY(panel().EntryEdit3->text().isEmpty());
        QVERIFY(!session().VolumeAOk);
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit3"));

        // The volume typed again completes as usual.
        m_fixture->type(FirstGroup.volume);
        // Once retyped, focus follows the same rule as in groupVolumeFocusByGroupsAdded.
        QCOMPARE(m_fixture->focusName(),
                 groups == 2 ? QStringLiteral("FinishButton") : QStringLiteral("NextGroupButton"));
        QVERIFY(takeMessageTexts().isEmpty());
    }

    void oneGroupWorkedExample() {
        typeGroup(FirstGroup);
        // Focus lands on the next-group button, yet clicking finish is enough to count this group
        // and close standardisation.
        QCOMPARE(m_fixture->focusName(), QStringLiteral("NextGroupButton"));
        m_fixture->click(panel().FinishButton);

        QVERIFY(takeMessageTexts().isEmpty());
        QCOMPARE(form().ResultBox->lines(), groupReport("0.01990"));
        QCOMPARE(session().GroupCount, 1);
        QVERIFY(session().StandardizationDone);
        for (QWidget *control : standardisationControls())
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        // Finishing clears the group fields as well as disabling them.
        QVERIFY(panel().EntryEdit1->text().isEmpty());
        QVERIFY(panel().EntryEdit2->text().isEmpty());
        QVERIFY(panel().EntryEdit3->text().isEmpty());
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit4"));
        // A group report is no result.
        QVERIFY(!form().Button2->isEnabled());
        QCOMPARE(panel().CalcButton->text(), Compute);

        m_fixture->typeReadings(Dolomite);
        m_fixture->click(panel().CalcButton);
        QVERIFY(takeMessageTexts().isEmpty());
        QCOMPARE(form().ResultBox->lines(), sampleReport("0.01990", "69.75"));
        QCOMPARE(panel().CalcButton->text(), NextSample);
        QVERIFY(session().NextSampleMode);
        QVERIFY(form().Button2->isEnabled());
        // With no standard the hint is the no-standard text, and no error report is raised.
        QCOMPARE(form().ResultBox->hint(), QStringLiteral("无标准值可以计算相对误差"));
        QVERIFY(takeErrorReports().isEmpty());
    }

    void threeGroupsWorkedExample() {
        addGroup(FirstGroup, panel().NextGroupButton);
        QCOMPARE(form().ResultBox->lines(), groupReport("0.01990"));
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit1"));
        QVERIFY(panel().EntryEdit1->text().isEmpty());
        QVERIFY(panel().EntryEdit3->text().isEmpty());

        addGroup(SecondGroup, panel().NextGroupButton);
        // The report shows the second group's own value, not the running mean.
        QCOMPARE(form().ResultBox->lines(), groupReport("0.01988"));

        typeGroup(ThirdGroup);
        QCOMPARE(m_fixture->focusName(), QStringLiteral("FinishButton"));
        // Space on the focused finish button finishes, just as a click does.
        m_fixture->pressKey(Qt::Key_Space);
        QVERIFY(takeMessageTexts().isEmpty());
        QCOMPARE(form().ResultBox->lines(), groupReport("0.01995"));
        QCOMPARE(session().GroupCount, 3);
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit4"));

        m_fixture->typeReadings(Dolomite);
        m_fixture->click(panel().CalcButton);
        // The mean of 0.01990, 0.01988 and 0.01995 is about 0.01991, and the content scales with
        // it from 69.75 to 69.80.
        QCOMPARE(form().ResultBox->lines(), sampleReport("0.01991", "69.80"));
    }

    // The next-group button names what is missing and where. The finish button gives one general
    // message with focus back at EntryEdit1, whatever is missing.
    void groupActionFailures_data() {
        QTest::addColumn<bool>("finish");
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");

        const QStringList oneMass = {FirstGroup.massA};
        const QStringList bothMasses = {FirstGroup.massA, FirstGroup.massB};
        QTest::newRow("next group, nothing typed")
            << false << QStringList() << OxalateMessage << "EntryEdit1";
        QTest::newRow("next group, one oxalate mass")
            << false << oneMass << OxalateMessage << "EntryEdit1";
        QTest::newRow("next group, volume missing")
            << false << bothMasses << GroupVolumeMessage << "EntryEdit3";
        QTest::newRow("finish, nothing typed")
            << true << QStringList() << UnfinishedMessage << "EntryEdit1";
        QTest::newRow("finish, one oxalate mass")
            << true << oneMass << UnfinishedMessage << "EntryEdit1";
        QTest::newRow("finish, volume missing")
            << true << bothMasses << UnfinishedMessage << "EntryEdit1";
    }

    void groupActionFailures() {
        QFETCH(bool, finish);
        QFETCH(QStringList, readings);
        QFETCH(QString, message);
        QFETCH(QString, focus);

        // One group is counted first, so the checks below show a refusal adds no second group.
        addGroup(FirstGroup, panel().NextGroupButton);
        m_fixture->typeReadings(readings);
        m_fixture->click(finish ? panel().FinishButton : panel().NextGroupButton);

        QCOMPARE(takeMessageTexts(), QStringList{message});
        QCOMPARE(m_fixture->focusName(), focus);
        QCOMPARE(session().GroupCount, 1);
        QVERIFY(!session().StandardizationDone);
        QCOMPARE(form().ResultBox->lines(), groupReport("0.01990"));
        // Each typed reading survives the refusal in its own field.
        for (int i = 0; i < readings.size(); ++i)
            QCOMPARE(m_fixture->fields(5)[i]->text(), readings[i]);
        for (QWidget *control : standardisationControls())
            QVERIFY(control->isEnabled());
    }

    void computeBeforeFinishIsRefused() {
        // The group is typed but neither added nor finished, so it does not count.
        typeGroup(FirstGroup);
        // The click moves focus off the next-group button into the dolomite fields.
        m_fixture->click(panel().EntryEdit4);
        m_fixture->typeReadings(Dolomite);
        QVERIFY(session().MassCDOk && session().VolumeBOk);
        m_fixture->click(panel().CalcButton);

        QCOMPARE(takeMessageTexts(), QStringList{NoStandardisationMessage});
        // The refusal sends focus back to the first group field.
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit1"));
        QVERIFY(form().ResultBox->lines().isEmpty());
        QCOMPARE(panel().CalcButton->text(), Compute);

        // Finishing the very group in the fields lets the sample through.
        m_fixture->click(panel().FinishButton);
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit4"));
        // The dolomite readings survived both the refusal and the finish, so no retyping is
        // needed.
        m_fixture->click(panel().CalcButton);
        QVERIFY(takeMessageTexts().isEmpty());
        QCOMPARE(form().ResultBox->lines(), sampleReport("0.01990", "69.75"));
    }

    // After finishing, compute checks the dolomite pair first, then the volume.
    void computeAfterFinishTestsSample_data() {
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");

        QTest::newRow("nothing typed") << QStringList() << DolomiteMessage << "EntryEdit4";
        QTest::newRow("one dolomite mass") << Dolomite.mid(0, 1) << DolomiteMessage << "EntryEdit4";
        QTest::newRow("volume missing")
            << Dolomite.mid(0, 2) << SampleVolumeMessage << "EntryEdit6";
    }

    void computeAfterFinishTestsSample() {
        QFETCH(QStringList, readings);
        QFETCH(QString, message);
        QFETCH(QString, focus);

        finishWithFirstGroup();
        m_fixture->typeReadings(readings);
        m_fixture->click(panel().CalcButton);
        QCOMPARE(takeMessageTexts(), QStringList{message});
        QCOMPARE(m_fixture->focusName(), focus);
        // The group report stays and no sample result appears.
        QCOMPARE(form().ResultBox->lines(), groupReport("0.01990"));
        QCOMPARE(panel().CalcButton->text(), Compute);
    }

    void zeroDolomiteMass() {
        computeExample();
        // Next sample, then both dolomite readings equal, so the mass is 20.1234 − 20.1234 = 0.
        m_fixture->click(panel().CalcButton);
        m_fixture->typeReadings({Dolomite[0], Dolomite[0], Dolomite[2]});
        m_fixture->click(panel().CalcButton);

        QCOMPARE(takeMessageTexts(), QStringList{ZeroDolomiteMessage});
        QVERIFY(takeErrorReports().isEmpty());
        // Both mass fields are emptied, while the volume keeps its text.
        QVERIFY(panel().EntryEdit4->text().isEmpty());
        QVERIFY(panel().EntryEdit5->text().isEmpty());
        QCOMPARE(panel().EntryEdit6->text(), Dolomite[2]);
        QVERIFY(!session().MassCOk && !session().MassDOk && !session().MassCDOk);
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit4"));
        // The previous sample's report stays, as does the finished standardisation with its one
        // group.
        QCOMPARE(form().ResultBox->lines(), sampleReport("0.01990", "69.75"));
        QCOMPARE(panel().CalcButton->text(), Compute);
        QVERIFY(session().StandardizationDone);
        QCOMPARE(session().GroupCount, 1);
    }

    void relativeErrorAgainstStandard() {
        // The panel opened by init is closed so the standard 70 can be entered and the panel
        // opened again with it.
        m_fixture->click(form().Button3);
        m_fixture->enterStandards(QStringLiteral("70"));
        m_fixture->choose(form().experimentActions[4]);
        QVERIFY(form().Image1->isVisible());

        computeExample();
        // A negative figure, because the content 69.75 lies below the standard 70.
        QCOMPARE(form().ResultBox->hint(), QStringLiteral("结果相对误差千分之：-3.55"));
        QVERIFY(!form().ResultBox->showHint());
        m_fixture->doubleClick(form().ResultBox);
        QVERIFY(form().ResultBox->showHint());
    }

    void nextSampleKeepsMean() {
        addGroup(FirstGroup, panel().NextGroupButton);
        addGroup(SecondGroup, panel().NextGroupButton);
        typeGroup(ThirdGroup);
        m_fixture->click(panel().FinishButton);
        m_fixture->typeReadings(Dolomite);
        m_fixture->click(panel().CalcButton);
        // Shows the hint so the next-sample press can be seen to hide it.
        m_fixture->doubleClick(form().ResultBox);
        const QStringList report = form().ResultBox->lines();

        // CalcButton in next-sample mode clears the sample fields and their flags. The report, the
        // group count and the disabled standardisation controls stay as they were.
        m_fixture->click(panel().CalcButton);
        QVERIFY(takeMessageTexts().isEmpty());
        QVERIFY(panel().EntryEdit4->text().isEmpty());
        QVERIFY(panel().EntryEdit5->text().isEmpty());
        QVERIFY(panel().EntryEdit6->text().isEmpty());
        QVERIFY(!session().MassCOk && !session().MassDOk && !session().MassCDOk &&
                !session().VolumeBOk);
        QCOMPARE(panel().CalcButton->text(), Compute);
        QVERIFY(!session().NextSampleMode);
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit4"));
        QVERIFY(!form().ResultBox->showHint());
        QCOMPARE(form().ResultBox->lines(), report);
        QVERIFY(form().Button2->isEnabled());
        QCOMPARE(session().GroupCount, 3);
        QVERIFY(session().StandardizationDone);
        for (QWidget *control : standardisationControls())
            QVERIFY(!control->isEnabled());

        // Half the volume on half the dolomite: the same mean, the same content.
        m_fixture->typeReadings(
            {QStringLiteral("20.0234"), QStringLiteral("19.9734"), QStringLiteral("12.50")});
        // 20.0234 − 19.9734 = 0.0500 with 12.50 keeps the ratio of 0.1000 with 25.00, hence the
        // same 69.80.
        m_fixture->click(panel().CalcButton);
        QVERIFY(takeMessageTexts().isEmpty());
        QCOMPARE(form().ResultBox->lines(), sampleReport("0.01991", "69.80"));
    }

    void nextStudentStartsStandardisationAfresh_data() {
        QTest::addColumn<bool>("resultShown");
        QTest::newRow("with a result shown") << true;
        QTest::newRow("entering the next sample") << false;
    }

    void nextStudentStartsStandardisationAfresh() {
        QFETCH(bool, resultShown);

        // Button2 is on only once a result was computed.
        addGroup(SecondGroup, panel().NextGroupButton);
        // The mean of 0.01988 and 0.01995 shows as 0.01992, a value no single group reports, so a
        // mean left over after the reset would be seen.
        addGroup(ThirdGroup, panel().FinishButton);
        m_fixture->typeReadings(Dolomite);
        m_fixture->click(panel().CalcButton);
        QCOMPARE(form().ResultBox->lines(), sampleReport("0.01992", "69.82"));
        m_fixture->doubleClick(form().ResultBox);
        // This row presses next sample and types one dolomite reading, so Button2 is pressed in
        // the middle of entry.
        if (!resultShown) {
            m_fixture->click(panel().CalcButton);
            m_fixture->type(Dolomite[0]);
        }
        m_fixture->click(form().Button2);

        QVERIFY(takeMessageTexts().isEmpty());
        // Button2 clears the group count and the concentration sum behind the mean.
        QCOMPARE(session().GroupCount, 0);
        QCOMPARE(session().ConcentrationSum, 0.0);
        QVERIFY(!session().StandardizationDone);
        for (toolkit::Edit *edit : m_fixture->fields(5))
            QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
        for (QWidget *control : standardisationControls())
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit1"));
        QVERIFY(form().ResultBox->lines().isEmpty());
        QVERIFY(!form().ResultBox->showHint());
        QVERIFY(!form().Button2->isEnabled());
        QCOMPARE(panel().CalcButton->text(), Compute);
        QVERIFY(!session().NextSampleMode);

        m_fixture->click(panel().CalcButton);
        // With no groups left, the sample is refused again.
        QCOMPARE(takeMessageTexts(), QStringList{NoStandardisationMessage});

        // The new mean holds the new student's groups only.
        m_fixture->click(panel().EntryEdit1);
        // computeExample expects 0.01990, FirstGroup's value alone, so neither earlier group is
        // left in the mean.
        computeExample();
    }

    // A group whose oxalate was not taken from the balance is refused
    // before it is counted: a message, a focus, nothing else.
    void impossibleOxalateMasses_data() {
        QTest::addColumn<bool>("finish");
        QTest::addColumn<QString>("massB");

        QTest::newRow("next group, final reading above initial") << false << "15.4345";
        QTest::newRow("next group, readings equal") << false << "15.2345";
        QTest::newRow("finish, final reading above initial") << true << "15.4345";
        QTest::newRow("finish, readings equal") << true << "15.2345";
    }

    void impossibleOxalateMasses() {
        QFETCH(bool, finish);
        QFETCH(QString, massB);

        addGroup(FirstGroup, panel().NextGroupButton);
        m_fixture->typeReadings({FirstGroup.massA, massB, FirstGroup.volume});
        m_fixture->click(finish ? panel().FinishButton : panel().NextGroupButton);

        // Equal readings, a mass of zero, are refused with the same message as readings that rose.
        QCOMPARE(takeMessageTexts(), QStringList{OxalateMessage});
        QVERIFY(takeErrorReports().isEmpty());
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit1"));
        QCOMPARE(session().GroupCount, 1);
        QVERIFY(!session().StandardizationDone);
        QCOMPARE(form().ResultBox->lines(), groupReport("0.01990"));
        QCOMPARE(panel().EntryEdit1->text(), FirstGroup.massA);
        QCOMPARE(panel().EntryEdit2->text(), massB);
        QCOMPARE(panel().EntryEdit3->text(), FirstGroup.volume);
        // The entry flags stay on; only the order of the readings is refused.
        QVERIFY(session().MassABOk && session().VolumeAOk);
        for (QWidget *control : standardisationControls())
            QVERIFY(control->isEnabled());

        // The mean is that of the groups counted.
        m_fixture->click(panel().EntryEdit2);
        // Ctrl+A selects EntryEdit2's text, so the typing below replaces it.
        m_fixture->pressKey(Qt::Key_A, Qt::ControlModifier);
        m_fixture->type(FirstGroup.massB);
        // Finishing counts a second copy of FirstGroup, so the mean stays 0.01990.
        m_fixture->click(panel().FinishButton);
        m_fixture->typeReadings(Dolomite);
        m_fixture->click(panel().CalcButton);
        QCOMPARE(form().ResultBox->lines(), sampleReport("0.01990", "69.75"));
    }

    void dolomiteGainingWeightIsRefused() {
        finishWithFirstGroup();
        // Dolomite readings swapped: 20.0234 then 20.1234, a mass of −0.1000.
        m_fixture->typeReadings({Dolomite[1], Dolomite[0], Dolomite[2]});
        m_fixture->click(panel().CalcButton);

        QCOMPARE(takeMessageTexts(), QStringList{DolomiteMessage});
        QVERIFY(takeErrorReports().isEmpty());
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit4"));
        QCOMPARE(panel().EntryEdit4->text(), Dolomite[1]);
        QCOMPARE(panel().EntryEdit5->text(), Dolomite[0]);
        QVERIFY(session().MassCDOk);
        QCOMPARE(form().ResultBox->lines(), groupReport("0.01990"));
        // No result was computed, so ErrorText stays empty.
        QVERIFY(form().ErrorText.isEmpty());
        QVERIFY(!form().Button2->isEnabled());
        QCOMPARE(panel().CalcButton->text(), Compute);
    }

    void closeAndReopen() {
        finishWithFirstGroup();
        // Button3 closes the panel after standardisation was finished.
        m_fixture->click(form().Button3);

        QCOMPARE(m_fixture->notIdle(), QString());
        // The panel's group buttons no longer exist after the close.
        QVERIFY(!panel().NextGroupButton);
        QVERIFY(!panel().FinishButton);

        // Reopening starts a fresh session: no groups, standardisation open, fields empty.
        m_fixture->choose(form().experimentActions[4]);
        QCOMPARE(session().GroupCount, 0);
        QVERIFY(!session().StandardizationDone);
        for (QWidget *control : standardisationControls())
            QVERIFY(control->isEnabled());
        for (toolkit::Edit *edit : m_fixture->fields(5))
            QVERIFY(edit->text().isEmpty());
        QCOMPARE(panel().CalcButton->text(), Compute);
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit1"));

        computeExample();
    }
};

DIHENG_TEST_MAIN(TestExperiment5)
#include "tst_exp5.moc"
