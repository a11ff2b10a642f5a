// Experiment 4, total iron in ore, driven through its panel as a student
// would use it: readings typed key by key, buttons clicked. The panel has
// five fields, EntryEdit1, 2, 4, 5 and 6; the lists below follow that order.

#include "fixture.h"

#include <QApplication>

using testsupport::FormFixture;
using testsupport::takeErrorReports;
using testsupport::takeMessageTexts;
using testsupport::withReadings;

namespace {

// The worked example: dichromate weighing, ore weighing, titration volume.
const QStringList Example = {QStringLiteral("15.2345"), QStringLiteral("13.7654"),
                             QStringLiteral("20.1234"), QStringLiteral("19.9234"),
                             QStringLiteral("25.00")};

// The report shown after a good computation of Example: a blank line, the dichromate concentration
// under its label, two blanks, then the iron percentage, with each value indented four spaces.
// Each weighing is the initial reading minus the final one. The dichromate mass is 15.2345 −
// 13.7654 = 1.4691 and the ore mass is 20.1234 − 19.9234 = 0.2000.
const QStringList ExampleReport = {
    QString(), QStringLiteral("重铬酸钾的浓度(mol/L)"), QStringLiteral("    0.01998"), QString(),
    QString(), QStringLiteral("铁的百分含量(%)"),       QStringLiteral("    83.67")};

// Caption CalcButton carries whenever the panel is waiting for a computation. It reads NextSample
// only while a computed result stands, and goes back to this text after the next-sample press or a
// refusal.
const QString Compute = QStringLiteral("计 算");
const QString NextSample = QStringLiteral("下一样品");
// The text left in ErrorText and in the result box's hint when no usable standard value was
// entered before opening.
const QString NoStandard = QStringLiteral("无标准值可以计算相对误差");

} // namespace

// init builds a fresh FormFixture for every slot and every data row, and cleanup drops it. No
// form, panel or session carries from one case to the next. The helpers reach everything through
// the current fixture.
class TestExperiment4 : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> m_fixture;

    // Only valid between init and cleanup, because each call goes through the fixture built for
    // the current case.
    app::TForm1 &form() { return m_fixture->form(); }
    const app::PanelControls &panel() { return m_fixture->panel(); }
    app::PanelSession &session() { return m_fixture->session(); }

    // Opens experiment 4. Every typing helper relies on the new panel putting focus in its first
    // field, so that is checked here.
    void open() {
        m_fixture->openExperiment(4);
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit1"));
    }

    // Clicks into each field that has a reading and types it; an empty
    // reading leaves its field alone.
    void fill(const QStringList &readings) {
        // The 4 selects this experiment's field list. Any message raised while typing fails the
        // case, so refusals that belong to the compute step are only checked after compute().
        m_fixture->fill(4, readings);
        QCOMPARE(takeMessageTexts(), QStringList());
    }

    void compute() { m_fixture->compute(); }

    // A first sample computed, then the next-sample button: the dichromate
    // readings of the example stay for the next sample.
    void computeExampleAndStartNextSample() {
        fill(Example);
        compute();
        QCOMPARE(form().ResultBox->lines(), ExampleReport);
        // The second press lands on CalcButton in next-sample mode. It moves focus to the first
        // ore field, so only the ore readings and volume remain to be typed.
        compute();
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit4"));
    }

  private Q_SLOTS:
    // A new fixture per function and per data row means each case opens the panel from an
    // untouched form.
    void init() { m_fixture = std::make_unique<FormFixture>(); }

    // Destroying the fixture here keeps one row's form and session out of the next row.
    void cleanup() { m_fixture.reset(); }

    void opensPanel() {
        open();
        QCOMPARE(form().windowTitle(), QStringLiteral("滴衡 - 无汞盐法测矿石中的全铁"));
        QVERIFY(!form().N1->isEnabled());
        QVERIFY(!form().background->isVisible());
        QVERIFY(form().ResultBox->isVisible());
        QVERIFY(form().ResultBox->lines().isEmpty());
        QCOMPARE(form().ResultBox->property("fontHeight").toInt(), 15);
        QVERIFY(form().Button2->isVisible());
        QVERIFY(!form().Button2->isEnabled());
        QVERIFY(form().Button3->isVisible());
        QCOMPARE(form().Button2->property("fontHeight").toInt(), 12);
        QCOMPARE(form().Button3->property("fontHeight").toInt(), 12);
        QVERIFY(form().Image2->isVisible());
        QVERIFY(!form().Image1->isVisible());
        // fieldTexts(4) lists the five field texts in the order EntryEdit1, 2, 4, 5, 6.
        // QStringList(5) is five empty strings, so every field starts blank.
        QCOMPARE(m_fixture->fieldTexts(4), QStringList(5));
        QCOMPARE(panel().CalcButton->text(), Compute);
        // A new panel starts in compute mode, not next-sample mode.
        QVERIFY(!session().NextSampleMode);
        // No standardisation: the band between the two group boxes is empty.
        QVERIFY(!panel().EntryGroup2);
        QVERIFY(!panel().EntryLabel3);
        QVERIFY(!panel().EntryEdit3);
        QVERIFY(!form().findChild<QWidget *>(QStringLiteral("EntryEdit3")));
    }

    // One row per control, checked by layout(): its object name, its parent's object name, the
    // text it shows, its position and size, and its font charset and height.
    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("bounds"); // an empty width or height is not checked
        QTest::addColumn<int>("charset");  // 0: the parent's font
        QTest::addColumn<int>("fontHeight");

        // The row tag and the name column come from the same Latin-1 string, so a failing row is
        // reported under the control's own name.
        const auto row = [](const char *name, const char *parent, const QString &caption,
                            QRect bounds, int charset, int fontHeight) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent)
                                << caption << bounds << charset << fontHeight;
        };
        row("EntryGroup1", "client", QStringLiteral("重铬酸钾的称量"), {5, 10, 200, 85}, 134, 12);
        row("EntryLabel1", "EntryGroup1", QStringLiteral("初始质量"), {20, 20, 0, 0}, 0, 0);
        // Edits have no caption because they open empty. Only their left edge, top and width are
        // pinned, and their height is left free.
        row("EntryEdit1", "EntryGroup1", QString(), {100, 15, 60, 0}, 1, 10);
        row("EntryLabel2", "EntryGroup1", QStringLiteral("终了质量"), {20, 55, 0, 0}, 0, 0);
        row("EntryEdit2", "EntryGroup1", QString(), {100, 50, 60, 0}, 1, 10);
        row("EntryGroup3", "client", QStringLiteral("矿样的称量及滴定体积"), {5, 150, 200, 130},
            134, 12);
        row("EntryLabel4", "EntryGroup3", QStringLiteral("初始质量"), {15, 20, 0, 0}, 0, 0);
        row("EntryEdit4", "EntryGroup3", QString(), {120, 15, 60, 0}, 1, 10);
        row("EntryLabel5", "EntryGroup3", QStringLiteral("终了质量"), {15, 45, 0, 0}, 0, 0);
        row("EntryEdit5", "EntryGroup3", QString(), {120, 40, 60, 0}, 1, 10);
        row("EntryLabel6", "EntryGroup3", QStringLiteral("滴定体积"), {15, 70, 0, 0}, 0, 0);
        row("EntryEdit6", "EntryGroup3", QString(), {120, 65, 60, 0}, 1, 10);
        // The compute button sits inside the ore group, below the volume field, not in its own
        // box.
        row("CalcButton", "EntryGroup3", Compute, {125, 100, 70, 25}, 134, 12);
    }

    void layout() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QRect, bounds);
        QFETCH(int, charset);
        QFETCH(int, fontHeight);

        open();
        auto *control = form().findChild<QWidget *>(name);
        QVERIFY(control);
        QVERIFY(control->isVisible());
        QCOMPARE(control->parentWidget()->objectName(), parent);
        // Picks the text each kind of control shows: a group title, a label's text or a button's
        // caption. Anything else is read as a line edit's text.
        QString shown;
        if (auto *group = qobject_cast<QGroupBox *>(control))
            shown = group->title();
        else if (auto *label = qobject_cast<QLabel *>(control))
            shown = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            shown = button->text();
        else
            shown = qobject_cast<QLineEdit *>(control)->text();
        QCOMPARE(shown, caption);
        // The top-left corner is always compared, against the control's position inside its
        // parent. Width and height are compared only when the row gives them.
        QCOMPARE(control->pos(), bounds.topLeft());
        if (bounds.width() > 0)
            QCOMPARE(control->width(), bounds.width());
        if (bounds.height() > 0)
            QCOMPARE(control->height(), bounds.height());
        // Label rows carry charset 0, so their fonts are not compared at all.
        if (charset) {
            QCOMPARE(control->property("fontCharset").toInt(), charset);
            QCOMPARE(control->property("fontHeight").toInt(), fontHeight);
        }
    }

    // Types each Example reading in turn with no clicks. next[i] is where focus must be after the
    // i-th reading. A completed reading moves focus on, and the volume hands focus to CalcButton.
    void focusRoadThroughFields() {
        open();
        const QStringList next = {"EntryEdit2", "EntryEdit4", "EntryEdit5", "EntryEdit6",
                                  "CalcButton"};
        for (int i = 0; i < Example.size(); ++i) {
            m_fixture->type(Example[i]);
            QCOMPARE(m_fixture->focusName(), next[i]);
        }
        QCOMPARE(takeMessageTexts(), QStringList());
        // Completing the fields by typing alone sets the flags for both weighings and the volume
        // before any compute.
        QVERIFY(session().MassABOk);
        QVERIFY(session().MassCDOk);
        QVERIFY(session().VolumeBOk);
    }

    // The rows pin the order of checks at compute time: the dichromate pair first, then the ore
    // pair, then the volume. The first incomplete group gives the message, and focus goes to that
    // group's first field.
    void failuresInTestedOrder_data() {
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");

        const QString dichromate = QStringLiteral("重铬酸钾称量输入错误！");
        const QString ore = QStringLiteral("矿样称量输入错误！");
        const QString volume = QStringLiteral("测定体积输入错误！");
        // The single letters alias the Example readings so each row reads as a field list. none
        // leaves its field untouched.
        const QString a = Example[0], b = Example[1], c = Example[2], d = Example[3],
                      v = Example[4];
        const QString none;

        QTest::newRow("every field empty")
            << QStringList{none, none, none, none, none} << dichromate << "EntryEdit1";
        // Only the dichromate's initial reading is missing. Every later group being complete does
        // not change the message or the focus.
        QTest::newRow("one dichromate mass")
            << QStringList{none, b, c, d, v} << dichromate << "EntryEdit1";
        QTest::newRow("dichromate alone")
            << QStringList{a, b, none, none, none} << ore << "EntryEdit4";
        // Only the ore's final reading is missing, yet focus goes to the first ore field,
        // EntryEdit4, not to the empty one.
        QTest::newRow("one ore mass") << QStringList{a, b, c, none, v} << ore << "EntryEdit4";
        QTest::newRow("volume missing") << QStringList{a, b, c, d, none} << volume << "EntryEdit6";
    }

    void failuresInTestedOrder() {
        QFETCH(QStringList, readings);
        QFETCH(QString, message);
        QFETCH(QString, focus);

        open();
        fill(readings);
        compute();
        QCOMPARE(takeMessageTexts(), QStringList{message});
        QCOMPARE(m_fixture->focusName(), focus);
        // A refused computation leaves every field exactly as typed; nothing is cleared.
        QCOMPARE(m_fixture->fieldTexts(4), readings);
        QVERIFY(form().ResultBox->lines().isEmpty());
        QCOMPARE(panel().CalcButton->text(), Compute);
        // No result was produced, so the next-student button stays off and CalcButton keeps its
        // Compute caption.
        QVERIFY(!form().Button2->isEnabled());
        QVERIFY(!session().NextSampleMode);
    }

    // standard1 and standard2 choose whether each standard value is entered before the panel
    // opens. Only the first standard produces a relative-error hint, in parts per thousand.
    void workedExample_data() {
        QTest::addColumn<bool>("standard1");
        QTest::addColumn<bool>("standard2");
        QTest::addColumn<QString>("hint");

        QTest::newRow("no standard") << false << false << NoStandard;
        // A positive figure, because the computed iron content lies above the standard 83.50.
        QTest::newRow("standard of the result")
            << true << false << QStringLiteral("结果相对误差千分之：2.07");
        // Entering only the second standard leaves the panel as if none were given, both for the
        // hint and for the image shown.
        QTest::newRow("second standard alone does not count") << false << true << NoStandard;
    }

    void workedExample() {
        QFETCH(bool, standard1);
        QFETCH(bool, standard2);
        QFETCH(QString, hint);

        // Standards must be entered before open(). Opening shows Image1 when the first standard is
        // set and Image2 otherwise.
        m_fixture->enterStandards(standard1 ? QStringLiteral("83.50") : QString(),
                                  standard2 ? QStringLiteral("10") : QString());
        open();
        QCOMPARE(form().Image1->isVisible(), standard1);
        QCOMPARE(form().Image2->isVisible(), !standard1);

        fill(Example);
        compute();
        QCOMPARE(takeMessageTexts(), QStringList());
        QCOMPARE(takeErrorReports(), QStringList());
        QCOMPARE(form().ResultBox->lines(), ExampleReport);
        // ErrorText and the box's hint carry the same text, but the hint stays hidden until the
        // result box is double-clicked.
        QCOMPARE(form().ErrorText, hint);
        QCOMPARE(form().ResultBox->hint(), hint);
        QVERIFY(!form().ResultBox->showHint());
        QVERIFY(form().Button2->isEnabled());
        QCOMPARE(panel().CalcButton->text(), NextSample);
        QVERIFY(session().NextSampleMode);
        // A result does not clear the fields; the next-sample press decides what is kept.
        QCOMPARE(m_fixture->fieldTexts(4), Example);
    }

    // Every row copies 20.1234 into the ore's final reading, so the ore mass is 20.1234 − 20.1234
    // = 0. The last two rows also make the dichromate pair equal or reversed. They still get the
    // zero-ore message, which shows this check runs before the dichromate pair is judged.
    void zeroOreMass_data() {
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<bool>("afterReport");

        QTest::newRow("first sample") << withReadings(4, Example, {{5, "20.1234"}}) << false;
        // The same readings as the first row, but computed after a first report and a next-sample
        // press.
        QTest::newRow("after a report") << withReadings(4, Example, {{5, "20.1234"}}) << true;
        QTest::newRow("also with equal dichromate readings")
            << withReadings(4, Example, {{2, "15.2345"}, {5, "20.1234"}}) << false;
        QTest::newRow("before the dichromate weighing is judged")
            << withReadings(4, Example, {{1, "13.7654"}, {2, "15.2345"}, {5, "20.1234"}}) << false;
    }

    void zeroOreMass() {
        QFETCH(QStringList, readings);
        QFETCH(bool, afterReport);

        open();
        if (afterReport) {
            computeExampleAndStartNextSample();
            // The two leading empties leave the dichromate fields holding what the first sample
            // left. Only the ore fields and the volume are typed.
            fill(QStringList(2) + readings.mid(2));
        } else {
            fill(readings);
        }
        // Snapshot taken before compute so the checks below show the refusal leaves the report and
        // ErrorText as they were.
        const QStringList reportBefore = form().ResultBox->lines();
        const QString errorTextBefore = form().ErrorText;

        compute();
        QCOMPARE(takeMessageTexts(), QStringList{QStringLiteral("错误！矿样的质量为零")});
        // Both ore fields are emptied, while the dichromate readings and the volume keep their
        // text.
        QCOMPARE(m_fixture->fieldTexts(4),
                 (QStringList{readings[0], readings[1], {}, {}, readings[4]}));
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit4"));
        // The ore flags drop along with the cleared fields, so the ore must be weighed in again.
        // The dichromate and volume flags stay set.
        QVERIFY(!session().MassCOk);
        QVERIFY(!session().MassDOk);
        QVERIFY(!session().MassCDOk);
        QVERIFY(session().VolumeBOk);
        QVERIFY(session().MassABOk);
        QCOMPARE(form().ResultBox->lines(), reportBefore);
        // A first-sample row has no report to keep, while an after-report row keeps the earlier
        // sample's report.
        QCOMPARE(form().ResultBox->lines().isEmpty(), !afterReport);
        QCOMPARE(form().ErrorText, errorTextBefore);
        // The next-student button keeps whatever state it had before the refusal.
        QCOMPARE(form().Button2->isEnabled(), afterReport);
        QCOMPARE(panel().CalcButton->text(), Compute);
        QVERIFY(!session().NextSampleMode);
    }

    // Readings that would make the result zero or negative are sent back
    // with the message of the weighing at fault, and nothing else changes.
    void resultNotAboveZero_data() {
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<bool>("afterReport");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");

        const QString dichromate = QStringLiteral("重铬酸钾称量输入错误！");
        const QString ore = QStringLiteral("矿样称量输入错误！");

        // Initial 13.7654, final 15.2345: the dichromate mass is −1.4691.
        QTest::newRow("dichromate reading rose")
            << withReadings(4, Example, {{1, "13.7654"}, {2, "15.2345"}}) << false << dichromate
            << "EntryEdit1";
        // Both dichromate readings are 15.2345, so the mass is exactly zero. That still gets the
        // general dichromate message, not a zero-mass message.
        QTest::newRow("dichromate readings equal")
            << withReadings(4, Example, {{2, "15.2345"}}) << false << dichromate << "EntryEdit1";
        // Ore readings swapped: 19.9234 − 20.1234 = −0.2000.
        QTest::newRow("ore reading rose")
            << withReadings(4, Example, {{4, "19.9234"}, {5, "20.1234"}}) << false << ore
            << "EntryEdit4";
        QTest::newRow("ore reading rose after a report")
            << withReadings(4, Example, {{4, "19.9234"}, {5, "20.1234"}}) << true << ore
            << "EntryEdit4";
        // With both pairs reversed the dichromate message wins, matching the order in
        // failuresInTestedOrder.
        QTest::newRow("dichromate judged before ore")
            << withReadings(4, Example,
                            {{1, "13.7654"}, {2, "15.2345"}, {4, "19.9234"}, {5, "20.1234"}})
            << false << dichromate << "EntryEdit1";
    }

    void resultNotAboveZero() {
        QFETCH(QStringList, readings);
        QFETCH(bool, afterReport);
        QFETCH(QString, message);
        QFETCH(QString, focus);

        open();
        if (afterReport) {
            computeExampleAndStartNextSample();
            // Leading empties keep the dichromate readings the first sample left in place.
            fill(QStringList(2) + readings.mid(2));
        } else {
            fill(readings);
        }
        const QStringList reportBefore = form().ResultBox->lines();
        const QString errorTextBefore = form().ErrorText;

        compute();
        QCOMPARE(takeMessageTexts(), QStringList{message});
        QCOMPARE(takeErrorReports(), QStringList());
        QCOMPARE(m_fixture->focusName(), focus);
        // Unlike the zero-ore case, no field is cleared here.
        QCOMPARE(m_fixture->fieldTexts(4), readings);
        // The entry flags stay set even for readings that give a result at or below zero; only the
        // values are refused.
        QVERIFY(session().MassABOk);
        QVERIFY(session().MassCDOk);
        QVERIFY(session().VolumeBOk);
        QCOMPARE(form().ResultBox->lines(), reportBefore);
        QCOMPARE(form().ErrorText, errorTextBefore);
        QCOMPARE(form().Button2->isEnabled(), afterReport);
        QCOMPARE(panel().CalcButton->text(), Compute);
        QVERIFY(!session().NextSampleMode);
    }

    void nextStudentFromResultShown() {
        open();
        fill(Example);
        compute();
        const QString errorText = form().ErrorText;
        // The double-click shows the hint, so the next-student click below can be seen to hide it
        // again.
        m_fixture->doubleClick(form().ResultBox);

        // Button2 empties all five fields and the report, clears every entry flag, leaves
        // next-sample mode and returns focus to EntryEdit1.
        m_fixture->click(form().Button2);
        QCOMPARE(takeMessageTexts(), QStringList());
        QCOMPARE(m_fixture->fieldTexts(4), QStringList(5));
        QVERIFY(form().ResultBox->lines().isEmpty());
        QVERIFY(!form().ResultBox->showHint());
        // The hint text itself survives; only its display is turned off.
        QCOMPARE(form().ResultBox->hint(), errorText);
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit1"));
        QVERIFY(!form().Button2->isEnabled());
        QCOMPARE(panel().CalcButton->text(), Compute);
        QVERIFY(!session().NextSampleMode);
        QVERIFY(!session().MassABOk);
        QVERIFY(!session().MassCDOk);
        QVERIFY(!session().VolumeBOk);

        // The next student starts from nothing.
        compute();
        QCOMPARE(takeMessageTexts(), QStringList{QStringLiteral("重铬酸钾称量输入错误！")});
        fill(Example);
        compute();
        // The same readings give the same report, so nothing from the first student entered the
        // calculation.
        QCOMPARE(form().ResultBox->lines(), ExampleReport);
    }

    void closeAndReopen() {
        // Only the first standard is given, so the first panel shows Image1 and a relative-error
        // hint.
        m_fixture->enterStandards(QStringLiteral("83.50"));
        open();
        fill(Example);
        compute();
        m_fixture->doubleClick(form().ResultBox);

        // Button3 closes the panel.
        m_fixture->click(form().Button3);
        QCOMPARE(takeMessageTexts(), QStringList());
        QCOMPARE(m_fixture->notIdle(), QString());
        // The closed panel's session went with it: its next-sample mode is
        // not left for the next opening to clear.
        QVERIFY(!form().session());

        open();
        QCOMPARE(m_fixture->fieldTexts(4), QStringList(5));
        QCOMPARE(panel().CalcButton->text(), Compute);
        QVERIFY(!session().NextSampleMode);
        // The reopened panel behaves as if no standard were entered: Image2 shows and the hint
        // below is NoStandard.
        QVERIFY(form().Image2->isVisible());
        QVERIFY(!form().Image1->isVisible());
        QVERIFY(form().ResultBox->lines().isEmpty());
        // Opening leaves the next-student button as the last panel left it.
        QVERIFY(form().Button2->isEnabled());

        fill(Example);
        compute();
        QCOMPARE(form().ResultBox->lines(), ExampleReport);
        QCOMPARE(form().ErrorText, NoStandard);
    }
};

DIHENG_TEST_MAIN(TestExperiment4)
#include "tst_exp4.moc"
