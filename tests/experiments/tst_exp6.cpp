// Experiment 6, nickel in steel by dimethylglyoxime, driven as a user would:
// four mass fields in one group box, a compute button that turns into a
// next-sample button, next student and close.

#include "fixture.h"

#include "toolkit/controls.h"

#include <QApplication>

using testsupport::FormFixture;
using testsupport::takeErrorReports;
using testsupport::takeMessageTexts;

namespace {

// Shown when the steel pair is incomplete or the final steel reading is not below the initial one;
// the focus goes back to EntryEdit1 and the fields keep their text.
const QString SteelMessage = QStringLiteral("钢样称量输入错误！");
// Shown when the crucible pair is incomplete or the crucible did not gain mass; the focus goes to
// EntryEdit4, the first crucible field.
const QString CrucibleMessage = QStringLiteral("坩埚及沉淀称量输入错误！");
// Shown only when both steel readings are equal. Unlike the other refusals, it empties the steel
// pair, as zeroSteelMass checks.
const QString ZeroSteelMessage = QStringLiteral("错误！样品的质量为零");
// CalcButton switches between this text and NextSample: a successful compute sets NextSample, and
// clicking the button in that state restores this text.
const QString Compute = QStringLiteral("计 算");
const QString NextSample = QStringLiteral("下一样品");

// The readings of the worked example: steel before and after, crucible empty
// and with the precipitate.
const QStringList Example = {QStringLiteral("14.5678"), QStringLiteral("14.0678"),
                             QStringLiteral("25.1234"), QStringLiteral("25.4321")};
const QStringList ExampleReport = {QString(), QString(), QString(),
                                   QStringLiteral("镍的百分含量(%)"), QStringLiteral("    12.54")};

} // namespace

// Each test slot gets a new FormFixture with experiment 6 already open, so no state carries over
// between slots.
class TestExperiment6 : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> m_fixture;

    // These accessors forward to m_fixture and are valid only between init and cleanup.
    app::TForm1 &form() { return m_fixture->form(); }
    const app::PanelControls &panel() { return m_fixture->panel(); }
    app::PanelSession &session() { return m_fixture->session(); }

    // Used as setup by several tests: after it runs, the result is shown and the button is in
    // next-sample mode. The message queue is left empty for the caller's own checks.
    void computeExample() {
        m_fixture->typeReadings(Example);
        m_fixture->click(panel().CalcButton);
        // takeMessageTexts drains the collected messages, so later checks see only messages raised
        // after this point.
        QVERIFY(takeMessageTexts().isEmpty());
        QCOMPARE(form().ResultBox->lines(), ExampleReport);
    }

  private Q_SLOTS:
    // Index 5 is zero-based, so this opens experiment 6. The fixture is recreated for every test.
    void init() {
        m_fixture = std::make_unique<FormFixture>();
        m_fixture->choose(form().experimentActions[5]);
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit1"));
    }

    void cleanup() { m_fixture.reset(); }

    void opensPanel() {
        QCOMPARE(form().windowTitle(), QStringLiteral("滴衡 - 丁二酮肟法测镍"));
        QVERIFY(!form().N1->isEnabled());
        QVERIFY(!form().background->isVisible());
        QCOMPARE(panel().EntryGroup1->title(), QStringLiteral("钢样的称量及镍含量的测定"));
        QCOMPARE(panel().EntryLabel1->text(), QStringLiteral("钢样初始质量"));
        QCOMPARE(panel().EntryLabel2->text(), QStringLiteral("钢样终了质量"));
        QCOMPARE(panel().EntryLabel4->text(), QStringLiteral("空坩埚的质量"));
        QCOMPARE(panel().EntryLabel5->text(), QStringLiteral("坩埚+沉淀质量"));
        // fields(6) yields the panel's four mass edits. Every one must sit inside EntryGroup1, the
        // same parent as CalcButton.
        for (toolkit::Edit *edit : m_fixture->fields(6)) {
            QVERIFY(edit->isVisible());
            QCOMPARE(edit->parentWidget(), panel().EntryGroup1.data());
        }
        QCOMPARE(panel().CalcButton->text(), Compute);
        QCOMPARE(panel().CalcButton->parentWidget(), panel().EntryGroup1.data());
        QCOMPARE(panel().CalcButton->geometry(), QRect(125, 160, 70, 25));
        QVERIFY(form().ResultBox->isVisible());
        QVERIFY(form().ResultBox->lines().isEmpty());
        QVERIFY(form().Button2->isVisible());
        // Button2, the next-student button, is visible from the start but stays disabled until a
        // result has been computed.
        QVERIFY(!form().Button2->isEnabled());
        QCOMPARE(form().Button3->text(), QStringLiteral("关 闭"));
        QVERIFY(form().Image2->isVisible());
        QVERIFY(!form().Image1->isVisible());
        // The panel has no volume fields.
        QVERIFY(!panel().EntryEdit3);
        QVERIFY(!panel().EntryEdit6);
    }

    // Typing a reading moves the focus on. Field 3 does not exist, so the order is 1, 2, 4, 5.
    // After the fourth reading the focus lands on CalcButton instead of wrapping.
    void focusRoadEndsOnCompute() {
        const QStringList expected = {QStringLiteral("EntryEdit2"), QStringLiteral("EntryEdit4"),
                                      QStringLiteral("EntryEdit5"), QStringLiteral("CalcButton")};
        for (int i = 0; i < Example.size(); ++i) {
            m_fixture->type(Example[i]);
            QCOMPARE(m_fixture->focusName(), expected[i]);
        }
        QVERIFY(session().MassABOk);
        QVERIFY(session().MassCDOk);
        QVERIFY(takeMessageTexts().isEmpty());
    }

    // Each row types a prefix of Example. Because the steel pair is checked first, any missing
    // steel reading gives SteelMessage, whatever the crucible fields hold.
    void computeRefusesMissingMasses_data() {
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");

        QTest::newRow("every field empty") << QStringList() << SteelMessage << "EntryEdit1";
        QTest::newRow("one steel mass") << Example.mid(0, 1) << SteelMessage << "EntryEdit1";
        // With both steel readings typed, the steel pair passes, so the refusal moves to the
        // crucible pair and the focus to EntryEdit4.
        QTest::newRow("crucible masses missing")
            << Example.mid(0, 2) << CrucibleMessage << "EntryEdit4";
        QTest::newRow("one crucible mass") << Example.mid(0, 3) << CrucibleMessage << "EntryEdit4";
    }

    // A refused compute leaves the button as Compute, the report empty and Button2 disabled.
    void computeRefusesMissingMasses() {
        QFETCH(QStringList, readings);
        QFETCH(QString, message);
        QFETCH(QString, focus);

        m_fixture->typeReadings(readings);
        m_fixture->click(panel().CalcButton);
        QCOMPARE(takeMessageTexts(), QStringList{message});
        QCOMPARE(m_fixture->focusName(), focus);
        QCOMPARE(panel().CalcButton->text(), Compute);
        QVERIFY(form().ResultBox->lines().isEmpty());
        QVERIFY(!form().Button2->isEnabled());
    }

    // Only the crucible pair complete: the steel pair is tested first.
    void steelMassesAreTestedFirst() {
        // Clicking EntryEdit4 first makes the two typed readings land in fields 4 and 5, leaving
        // the steel fields empty.
        m_fixture->click(panel().EntryEdit4);
        m_fixture->typeReadings(Example.mid(2));
        QVERIFY(session().MassCDOk);
        m_fixture->click(panel().CalcButton);
        QCOMPARE(takeMessageTexts(), QStringList{SteelMessage});
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit1"));
    }

    void workedExample() {
        computeExample();
        QCOMPARE(panel().CalcButton->text(), NextSample);
        QVERIFY(session().NextSampleMode);
        QVERIFY(form().Button2->isEnabled());
        QCOMPARE(form().ResultBox->hint(), QStringLiteral("无标准值可以计算相对误差"));
        QVERIFY(!form().ResultBox->showHint());
        // The hint is hidden after computing and appears only after a double-click on ResultBox.
        m_fixture->doubleClick(form().ResultBox);
        QVERIFY(form().ResultBox->showHint());
        QVERIFY(takeErrorReports().isEmpty());
    }

    void relativeErrorAgainstStandard_data() {
        QTest::addColumn<bool>("standard1");
        QTest::addColumn<bool>("standard2");
        QTest::addColumn<QString>("hint");

        // The standard 12.5 is entered in the first slot. A relative error is computed against it
        // and shown in per mille.
        QTest::newRow("nickel standard")
            << true << false << QStringLiteral("结果相对误差千分之：3.33");
        QTest::newRow("second standard alone does not count")
            << false << true << QStringLiteral("无标准值可以计算相对误差");
    }

    void relativeErrorAgainstStandard() {
        QFETCH(bool, standard1);
        QFETCH(bool, standard2);
        QFETCH(QString, hint);

        // The panel is closed before the standards are entered, then experiment 6 is reopened.
        // Image1 shows only when the first standard was given; otherwise Image2 shows.
        m_fixture->click(form().Button3);
        m_fixture->enterStandards(standard1 ? QStringLiteral("12.5") : QString(),
                                  standard2 ? QStringLiteral("12.5") : QString());
        m_fixture->choose(form().experimentActions[5]);
        QCOMPARE(form().Image1->isVisible(), standard1);
        QCOMPARE(form().Image2->isVisible(), !standard1);

        computeExample();
        QCOMPARE(form().ResultBox->hint(), hint);
        // Whichever hint is chosen is also stored in the form's ErrorText.
        QCOMPARE(form().ErrorText, hint);
    }

    void zeroSteelMass_data() {
        QTest::addColumn<QStringList>("readings");

        QTest::newRow("equal steel readings")
            << QStringList{"14.5678", "14.5678", "25.1234", "25.4321"};
        // Equal crucible readings would be refused on their own, but the zero steel mass is
        // reported instead, so it is checked first.
        QTest::newRow("equal crucible readings as well")
            << QStringList{"14.5678", "14.5678", "25.1234", "25.1234"};
    }

    void zeroSteelMass() {
        QFETCH(QStringList, readings);

        // The first CalcButton click acts as next-sample after the worked example. The second
        // click computes the new readings.
        computeExample();
        m_fixture->click(panel().CalcButton);
        m_fixture->typeReadings(readings);
        m_fixture->click(panel().CalcButton);

        QCOMPARE(takeMessageTexts(), QStringList{ZeroSteelMessage});
        QVERIFY(takeErrorReports().isEmpty());
        // A zero steel mass empties only the steel pair and clears its three flags. The crucible
        // pair, its flag and the earlier report stay.
        QVERIFY(panel().EntryEdit1->text().isEmpty());
        QVERIFY(panel().EntryEdit2->text().isEmpty());
        QVERIFY(!session().MassAOk && !session().MassBOk && !session().MassABOk);
        QCOMPARE(panel().EntryEdit4->text(), readings[2]);
        QCOMPARE(panel().EntryEdit5->text(), readings[3]);
        QVERIFY(session().MassCDOk);
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit1"));
        QCOMPARE(form().ResultBox->lines(), ExampleReport);
        QCOMPARE(panel().CalcButton->text(), Compute);
    }

    // Steel gained on the balance or a crucible that gained nothing gives no
    // content: a message and a focus, and nothing else changes.
    void impossibleMassesAreRefused_data() {
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");

        // The final reading is 0.5000 above the initial one, so the steel mass would be negative.
        QTest::newRow("steel final reading above initial")
            << QStringList{"14.0678", "14.5678", "25.1234", "25.4321"} << SteelMessage
            << "EntryEdit1";
        // The crucible with precipitate is 0.3087 lighter than when empty, so the precipitate mass
        // is negative.
        QTest::newRow("crucible lighter with precipitate")
            << QStringList{"14.5678", "14.0678", "25.4321", "25.1234"} << CrucibleMessage
            << "EntryEdit4";
        // A zero precipitate gets the ordinary crucible refusal and keeps its fields, unlike a
        // zero steel mass.
        QTest::newRow("crucible unchanged")
            << QStringList{"14.5678", "14.0678", "25.1234", "25.1234"} << CrucibleMessage
            << "EntryEdit4";
        QTest::newRow("both pairs wrong, steel named first")
            << QStringList{"14.0678", "14.5678", "25.1234", "25.1234"} << SteelMessage
            << "EntryEdit1";
    }

    // Here both pairs are complete, so the pair flags stay set. The values are refused, and every
    // field keeps its text.
    void impossibleMassesAreRefused() {
        QFETCH(QStringList, readings);
        QFETCH(QString, message);
        QFETCH(QString, focus);

        m_fixture->typeReadings(readings);
        m_fixture->click(panel().CalcButton);

        QCOMPARE(takeMessageTexts(), QStringList{message});
        QVERIFY(takeErrorReports().isEmpty());
        QCOMPARE(m_fixture->focusName(), focus);
        // fields(6) lists the edits in the same order as the readings, so index i matches
        // readings[i].
        for (int i = 0; i < readings.size(); ++i)
            QCOMPARE(m_fixture->fields(6)[i]->text(), readings[i]);
        QVERIFY(session().MassABOk);
        QVERIFY(session().MassCDOk);
        QVERIFY(form().ResultBox->lines().isEmpty());
        QVERIFY(form().ErrorText.isEmpty());
        QVERIFY(!form().Button2->isEnabled());
        QCOMPARE(panel().CalcButton->text(), Compute);
    }

    // The next-student button is on only once a result was computed.
    void nextStudentEmptiesPanel_data() {
        QTest::addColumn<bool>("resultShown");
        QTest::newRow("with a result shown") << true;
        // In this row the button is switched to next-sample and a new sample is partly typed
        // before Button2 is clicked.
        QTest::newRow("entering the next sample") << false;
    }

    // Button2 empties all four fields, the report and the hint, and returns the button to Compute.
    // Afterwards Button2 itself is disabled.
    void nextStudentEmptiesPanel() {
        QFETCH(bool, resultShown);

        computeExample();
        m_fixture->doubleClick(form().ResultBox);
        if (!resultShown) {
            m_fixture->click(panel().CalcButton);
            m_fixture->typeReadings(Example.mid(0, 3));
        }
        m_fixture->click(form().Button2);

        QVERIFY(takeMessageTexts().isEmpty());
        for (toolkit::Edit *edit : m_fixture->fields(6))
            QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
        QVERIFY(form().ResultBox->lines().isEmpty());
        QVERIFY(!form().ResultBox->showHint());
        QCOMPARE(panel().CalcButton->text(), Compute);
        QVERIFY(!session().NextSampleMode);
        QVERIFY(!form().Button2->isEnabled());
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit1"));

        // Computing straight after the reset is refused with SteelMessage, which shows the pair
        // flags were cleared along with the text.
        m_fixture->click(panel().CalcButton);
        QCOMPARE(takeMessageTexts(), QStringList{SteelMessage});
    }

    void closeAndReopen() {
        computeExample();
        m_fixture->click(form().Button3);

        QCOMPARE(m_fixture->notIdle(), QString());
        // Closing the panel destroys its controls, so their pointers read null.
        QVERIFY(!panel().EntryLabel5);
        QVERIFY(!panel().CalcButton);

        // Reopening builds a fresh panel with empty fields and the button back in compute mode.
        m_fixture->choose(form().experimentActions[5]);
        for (toolkit::Edit *edit : m_fixture->fields(6))
            QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
        QCOMPARE(panel().CalcButton->text(), Compute);
        QVERIFY(!session().NextSampleMode);
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit1"));
        // A result computed before closing leaves the next-student button on.
        QVERIFY(form().Button2->isEnabled());

        // A second full computation on the reopened panel must succeed and raise no error reports.
        computeExample();
        QVERIFY(takeErrorReports().isEmpty());
    }
};

DIHENG_TEST_MAIN(TestExperiment6)
#include "tst_exp6.moc"
