// Experiment 2 end to end: standard values entered on their screen, the
// panel opened from the menu, readings typed key by key, and the buttons
// clicked as a user clicks them.

#include "fixture.h"

#include <QApplication>

using testsupport::FormFixture;
using testsupport::takeErrorReports;
using testsupport::takeMessageTexts;

namespace {

// The weighing-error message. It is expected whenever either mass is missing, whichever volumes
// are filled.
const QString MassMessage = QStringLiteral("碳酸钙称量输入错误！");
// The hint given when the needed standard values were not both entered.
const QString NoStandard = QStringLiteral("无标准值可以计算相对误差");

// The worked example: both masses, then the three mean volumes.
const QStringList WorkedReadings = {QStringLiteral("18.5463"), QStringLiteral("18.2863"),
                                    QStringLiteral("25.48"), QStringLiteral("18.36"),
                                    QStringLiteral("12.12")};

// Twelve lines: a blank separator, a caption and an indented value for each of the four results.
// Index 11 is the calcium content value that computingAgainReplacesReport replaces.
const QStringList WorkedReport = {
    QString(),
    QStringLiteral("碳酸钙的浓度(mol/L)"),
    QStringLiteral("    0.01039"),
    QString(),
    QStringLiteral("EDTA 的浓度(mol/L)"),
    QStringLiteral("    0.01019"),
    QString(),
    QStringLiteral("钙、镁总量(mmol/25.00mL)"),
    QStringLiteral("    0.1872"),
    QString(),
    QStringLiteral("钙含量(mg/mL)"),
    QStringLiteral("    0.1981"),
};

} // namespace

class TestExperiment2 : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> m_fixture;

    app::TForm1 &form() { return m_fixture->form(); }
    const app::PanelControls &panel() { return m_fixture->panel(); }
    app::PanelSession &session() { return m_fixture->session(); }

    // Maps a 1-based field number to its edit through a table of member pointers, so field must be
    // 1 to 5. The QPointer converts to a raw pointer, which is null if that edit no longer exists.
    toolkit::Edit *edit(int field) {
        const QPointer<toolkit::Edit> app::PanelControls::*edits[] = {
            &app::PanelControls::EntryEdit1, &app::PanelControls::EntryEdit2,
            &app::PanelControls::EntryEdit3, &app::PanelControls::EntryEdit4,
            &app::PanelControls::EntryEdit5};
        return panel().*edits[field - 1];
    }

    // Opens the panel the way a user does, through the second experiment action in the menu, and
    // then requires the focus on the first mass.
    void openPanel() {
        m_fixture->choose(form().experimentActions[1]);
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit1"));
    }

    // Types each non-empty text into its field, clicking into the field
    // first where the focus is elsewhere.
    void fill(const QStringList &texts) {
        // Empty texts are skipped and their field stays empty. The focus then rests on the skipped
        // field, so the next field is clicked first. For example, with {"", "18.2863", …} the
        // focus is on EntryEdit1, which is not edit(2), so EntryEdit2 is clicked before typing.
        for (int field = 1; field <= texts.size(); ++field) {
            const QString &text = texts[field - 1];
            if (text.isEmpty())
                continue;
            if (m_fixture->focused() != edit(field))
                m_fixture->click(edit(field));
            m_fixture->type(text);
        }
        // No message may appear even for incomplete readings, because readings are checked only
        // when computing.
        QVERIFY(takeMessageTexts().isEmpty());
    }

    // Ctrl+A then Delete clears the field before typing. Typing then moves the focus on as in
    // normal entry; after field 5 it lands on CalcButton.
    void replaceText(int field, const QString &text) {
        m_fixture->click(edit(field));
        m_fixture->pressKey(Qt::Key_A, Qt::ControlModifier);
        m_fixture->pressKey(Qt::Key_Delete);
        m_fixture->type(text);
    }

    // Expects an open panel with empty fields. After the fifth reading the focus must be on
    // CalcButton, which is then clicked as a user would.
    void computeWorkedExample() {
        fill(WorkedReadings);
        QCOMPARE(m_fixture->focusName(), QStringLiteral("CalcButton"));
        m_fixture->click(panel().CalcButton);
        QVERIFY(takeMessageTexts().isEmpty());
        QCOMPARE(form().ResultBox->lines(), WorkedReport);
    }

  private Q_SLOTS:
    void init() { m_fixture = std::make_unique<FormFixture>(); }

    void cleanup() { m_fixture.reset(); }

    void openingLaysOutPanel_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("bounds");

        const QString volume = QStringLiteral("滴定体积(平均值)");
        // Labels size themselves and edits refit their height to the font:
        // only their position (and an edit's width) is laid out.
        QTest::newRow("carbonate group") << "EntryGroup1"
                                         << "client"
                                         << "碳酸钙的称量" << QRect(5, 10, 200, 85);
        QTest::newRow("initial mass label") << "EntryLabel1"
                                            << "EntryGroup1"
                                            << "初始质量" << QRect(20, 20, -1, -1);
        QTest::newRow("initial mass") << "EntryEdit1"
                                      << "EntryGroup1"
                                      << "" << QRect(100, 15, 60, -1);
        QTest::newRow("final mass label") << "EntryLabel2"
                                          << "EntryGroup1"
                                          << "终了质量" << QRect(20, 55, -1, -1);
        QTest::newRow("final mass") << "EntryEdit2"
                                    << "EntryGroup1"
                                    << "" << QRect(100, 50, 60, -1);
        QTest::newRow("standardisation group") << "EntryGroup2"
                                               << "client"
                                               << "EDTA 浓度的标定" << QRect(5, 110, 200, 60);
        QTest::newRow("standardisation label") << "EntryLabel3"
                                               << "EntryGroup2" << volume << QRect(15, 25, -1, -1);
        QTest::newRow("standardisation volume") << "EntryEdit3"
                                                << "EntryGroup2"
                                                << "" << QRect(120, 20, 60, -1);
        QTest::newRow("total group") << "EntryGroup3"
                                     << "client"
                                     << "钙、镁总量的测定" << QRect(5, 180, 200, 60);
        QTest::newRow("total label") << "EntryLabel4"
                                     << "EntryGroup3" << volume << QRect(15, 25, -1, -1);
        QTest::newRow("total volume") << "EntryEdit4"
                                      << "EntryGroup3"
                                      << "" << QRect(120, 20, 60, -1);
        QTest::newRow("calcium group") << "EntryGroup4"
                                       << "client"
                                       << "钙量的测定" << QRect(5, 250, 200, 60);
        QTest::newRow("calcium label") << "EntryLabel5"
                                       << "EntryGroup4" << volume << QRect(15, 25, -1, -1);
        QTest::newRow("calcium volume") << "EntryEdit5"
                                        << "EntryGroup4"
                                        << "" << QRect(120, 20, 60, -1);
        QTest::newRow("compute button") << "CalcButton"
                                        << "client"
                                        << "计 算" << QRect(230, 280, 70, 25);
    }

    void openingLaysOutPanel() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QRect, bounds);

        openPanel();
        auto *control = form().findChild<QWidget *>(name);
        QVERIFY(control);
        QVERIFY(control->isVisible());
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(control->pos(), bounds.topLeft());
        // Unlike the first experiment's check, only positive sizes are compared, so -1 and 0 both
        // mean "not laid out".
        if (bounds.width() > 0)
            QCOMPARE(control->width(), bounds.width());
        if (bounds.height() > 0)
            QCOMPARE(control->height(), bounds.height());

        // Fonts are checked for group boxes, edits and buttons only. Labels are checked by caption
        // alone, and edits must open empty.
        if (auto *group = qobject_cast<toolkit::GroupBox *>(control)) {
            QCOMPARE(group->title(), caption);
            QCOMPARE(group->property("fontCharset").toInt(), 134);
            QCOMPARE(group->property("fontHeight").toInt(), 12);
        } else if (auto *label = qobject_cast<toolkit::Label *>(control)) {
            QCOMPARE(label->caption(), caption);
        } else if (auto *edit = qobject_cast<toolkit::Edit *>(control)) {
            QVERIFY(edit->text().isEmpty());
            QCOMPARE(edit->property("fontCharset").toInt(), 1);
            QCOMPARE(edit->property("fontHeight").toInt(), 10);
        } else if (auto *button = qobject_cast<toolkit::Button *>(control)) {
            QCOMPARE(button->text(), caption);
            QCOMPARE(button->property("fontCharset").toInt(), 134);
            QCOMPARE(button->property("fontHeight").toInt(), 12);
        }
    }

    void openingSetsWindow() {
        openPanel();
        QCOMPARE(form().windowTitle(), QStringLiteral("滴衡 - 配位滴定法测钙、镁含量"));
        QVERIFY(!form().N1->isEnabled());
        // isHidden checks that the background was hidden explicitly, not just that an ancestor is
        // invisible.
        QVERIFY(form().background->isHidden());
        QVERIFY(form().ResultBox->isVisible());
        QVERIFY(form().ResultBox->lines().isEmpty());
        QCOMPARE(form().ResultBox->property("fontHeight").toInt(), 15);
        QVERIFY(form().Button2->isVisible());
        // On a fresh fixture with no earlier result, opening leaves Button2 disabled.
        QVERIFY(!form().Button2->isEnabled());
        QCOMPARE(form().Button2->property("fontHeight").toInt(), 12);
        QVERIFY(form().Button3->isVisible());
        QCOMPARE(form().Button3->text(), QStringLiteral("关 闭"));
        QCOMPARE(form().Button3->property("fontHeight").toInt(), 12);
        // This experiment has five fields, so the sixth field and label pointers are null.
        QVERIFY(!panel().EntryEdit6);
        QVERIFY(!panel().EntryLabel6);
        QVERIFY(takeMessageTexts().isEmpty());
    }

    // Green only when both results can be judged.
    void dotNeedsBothStandards_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("green");

        QTest::newRow("no standard value") << ""
                                           << "" << false;
        QTest::newRow("first value only") << "0.1850"
                                          << "" << false;
        QTest::newRow("second value only") << ""
                                           << "0.2000" << false;
        QTest::newRow("both values") << "0.1850"
                                     << "0.2000" << true;
    }

    void dotNeedsBothStandards() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, green);

        // The standards screen is only used when at least one value is given, so the no-standard
        // row never visits it.
        if (!first.isEmpty() || !second.isEmpty())
            m_fixture->enterStandards(first, second);
        openPanel();
        QCOMPARE(form().Image1->isVisible(), green);
        QCOMPARE(form().Image2->isVisible(), !green);
    }

    void typingMovesFocusThroughFields() {
        openPanel();
        const QStringList next = {QStringLiteral("EntryEdit2"), QStringLiteral("EntryEdit3"),
                                  QStringLiteral("EntryEdit4"), QStringLiteral("EntryEdit5"),
                                  QStringLiteral("CalcButton")};
        for (int i = 0; i < WorkedReadings.size(); ++i) {
            m_fixture->type(WorkedReadings[i]);
            QCOMPARE(m_fixture->focusName(), next[i]);
        }
        // Typed readings are stored in the session as they are entered, before any computation:
        // the mass flag and the three volumes are already set here.
        QVERIFY(session().MassABOk);
        QCOMPARE(session().VolumeA, 25.48);
        QCOMPARE(session().VolumeC, 18.36);
        QCOMPARE(session().VolumeD, 12.12);
        QVERIFY(takeMessageTexts().isEmpty());
    }

    // Checks run in a fixed order: masses, then the standardisation volume, the total volume and
    // the calcium volume. Only the first failure is reported. For example, "initial mass alone"
    // has every volume and still gets the weighing message.
    void incompleteReadingsRefusedInOrder_data() {
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focusAfter");

        const QString volumeA = QStringLiteral("标定体积输入错误！");
        const QString volumeC = QStringLiteral("总量测定体积输入错误！");
        const QString volumeD = QStringLiteral("钙量测定体积输入错误！");
        QTest::newRow("every field empty")
            << QStringList{"", "", "", "", ""} << MassMessage << "EntryEdit1";
        QTest::newRow("initial mass alone")
            << QStringList{"18.5463", "", "25.48", "18.36", "12.12"} << MassMessage << "EntryEdit1";
        QTest::newRow("final mass alone")
            << QStringList{"", "18.2863", "25.48", "18.36", "12.12"} << MassMessage << "EntryEdit1";
        QTest::newRow("masses without volumes")
            << QStringList{"18.5463", "18.2863", "", "", ""} << volumeA << "EntryEdit3";
        QTest::newRow("standardisation volume missing")
            << QStringList{"18.5463", "18.2863", "", "18.36", "12.12"} << volumeA << "EntryEdit3";
        QTest::newRow("total volume missing")
            << QStringList{"18.5463", "18.2863", "25.48", "", "12.12"} << volumeC << "EntryEdit4";
        QTest::newRow("calcium volume missing")
            << QStringList{"18.5463", "18.2863", "25.48", "18.36", ""} << volumeD << "EntryEdit5";
    }

    void incompleteReadingsRefusedInOrder() {
        QFETCH(QStringList, readings);
        QFETCH(QString, message);
        QFETCH(QString, focusAfter);

        // Both standards are entered, so an empty hint afterwards shows that no computation ran at
        // all.
        m_fixture->enterStandards(QStringLiteral("0.1850"), QStringLiteral("0.2000"));
        openPanel();
        fill(readings);
        m_fixture->click(panel().CalcButton);

        QCOMPARE(takeMessageTexts(), QStringList{message});
        QCOMPARE(m_fixture->focusName(), focusAfter);
        QVERIFY(form().ResultBox->lines().isEmpty());
        QVERIFY(form().ErrorText.isEmpty());
        QVERIFY(form().ResultBox->hint().isEmpty());
        QVERIFY(!form().Button2->isEnabled());
        // A refused computation keeps every field's text as typed, including the empty ones.
        for (int field = 1; field <= readings.size(); ++field)
            QCOMPARE(edit(field)->text(), readings[field - 1]);
    }

    // A relative error needs both standards. The two hint lines are joined by a carriage return,
    // the total first, then the calcium.
    void workedExample_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("hint");

        QTest::newRow("no standard value") << ""
                                           << "" << NoStandard;
        QTest::newRow("both values") << "0.1850"
                                     << "0.2000"
                                     << "总量相对误差千分之：11.80\r钙量相对误差千分之：-9.52";
        QTest::newRow("first value only") << "0.1850"
                                          << "" << NoStandard;
        QTest::newRow("second value only") << ""
                                           << "0.2000" << NoStandard;
    }

    void workedExample() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, hint);

        if (!first.isEmpty() || !second.isEmpty())
            m_fixture->enterStandards(first, second);
        openPanel();
        computeWorkedExample();

        QCOMPARE(form().ErrorText, hint);
        QCOMPARE(form().ResultBox->hint(), hint);
        QVERIFY(form().Button2->isEnabled());
        QCOMPARE(panel().CalcButton->text(), QStringLiteral("计 算"));
        // The hint shows only once the box is double-clicked.
        QVERIFY(!form().ResultBox->showHint());
        m_fixture->doubleClick(form().ResultBox);
        QVERIFY(form().ResultBox->showHint());
        QVERIFY(takeErrorReports().isEmpty());
    }

    void computingAgainReplacesReport() {
        m_fixture->enterStandards(QStringLiteral("0.1850"), QStringLiteral("0.2000"));
        openPanel();
        computeWorkedExample();

        // Replacing the calcium volume 12.12 with 24.24 doubles it. The calcium content line
        // doubles from 0.1981 to 0.3962, and its error becomes (0.3962 − 0.2000) / 0.2000 × 1000 =
        // 981.00, while the total and its error are unchanged.
        replaceText(5, QStringLiteral("24.24"));
        QCOMPARE(m_fixture->focusName(), QStringLiteral("CalcButton"));
        m_fixture->click(panel().CalcButton);
        QVERIFY(takeMessageTexts().isEmpty());
        QStringList expected = WorkedReport;
        expected[11] = QStringLiteral("    0.3962");
        QCOMPARE(form().ResultBox->lines(), expected);
        QCOMPARE(form().ResultBox->hint(),
                 QStringLiteral("总量相对误差千分之：11.80\r钙量相对误差千分之：981.00"));
    }

    // A final reading not below the initial one weighs no carbonate: nothing
    // is computed and the report of an earlier result stays as it was.
    void massNotTakenIsRefused_data() {
        QTest::addColumn<QString>("finalMass");
        QTest::addColumn<bool>("afterResult");

        QTest::newRow("equal readings") << "18.5463" << false;
        QTest::newRow("final above initial") << "18.6000" << false;
        QTest::newRow("equal readings after a result") << "18.5463" << true;
        QTest::newRow("final above initial after a result") << "19.0000" << true;
    }

    void massNotTakenIsRefused() {
        QFETCH(QString, finalMass);
        QFETCH(bool, afterResult);

        m_fixture->enterStandards(QStringLiteral("0.1850"), QStringLiteral("0.2000"));
        openPanel();
        if (afterResult) {
            computeWorkedExample();
            // Only the final mass is replaced, and typing it raises no message even though no
            // carbonate is taken.
            replaceText(2, finalMass);
            QVERIFY(takeMessageTexts().isEmpty());
        } else {
            QStringList readings = WorkedReadings;
            readings[1] = finalMass;
            fill(readings);
        }
        // The masses are flagged as entered even though the final one is not below the initial
        // one; the refusal comes only at compute time.
        QVERIFY(session().MassABOk);
        const QStringList linesBefore = form().ResultBox->lines();
        const QString hintBefore = form().ResultBox->hint();
        const QString errorBefore = form().ErrorText;

        m_fixture->click(panel().CalcButton);
        QCOMPARE(takeMessageTexts(), QStringList{MassMessage});
        QVERIFY(takeErrorReports().isEmpty());
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit1"));
        QCOMPARE(form().ResultBox->lines(), linesBefore);
        QCOMPARE(form().ResultBox->hint(), hintBefore);
        QCOMPARE(form().ErrorText, errorBefore);
        // The refusal does not touch Button2, which is enabled only if an earlier result enabled
        // it.
        QCOMPARE(form().Button2->isEnabled(), afterResult);
        QCOMPARE(panel().EntryEdit2->text(), finalMass);
    }

    void nextStudentClearsPanel() {
        m_fixture->enterStandards(QStringLiteral("0.1850"), QStringLiteral("0.2000"));
        openPanel();
        computeWorkedExample();
        m_fixture->doubleClick(form().ResultBox);
        const QString hint = form().ResultBox->hint();

        m_fixture->click(form().Button2);
        QVERIFY(takeMessageTexts().isEmpty());
        for (int field = 1; field <= 5; ++field)
            QVERIFY(edit(field)->text().isEmpty());
        QVERIFY(form().ResultBox->lines().isEmpty());
        QVERIFY(!form().ResultBox->showHint());
        // Clearing for the next student keeps the hint text but hides it.
        QCOMPARE(form().ResultBox->hint(), hint);
        QCOMPARE(m_fixture->focusName(), QStringLiteral("EntryEdit1"));
        QVERIFY(!form().Button2->isEnabled());
        QVERIFY(form().Image1->isVisible());
        QVERIFY(form().Image2->isHidden());
        // The standards survive a next-student click, unlike closing the panel.
        QVERIFY(form().standards().Standard1Set);
        QVERIFY(form().standards().Standard2Set);

        // The readings must be typed again before anything is computed.
        m_fixture->click(panel().CalcButton);
        QCOMPARE(takeMessageTexts(), QStringList{MassMessage});
        // Retyping the same readings gives the same hint, since the standards were kept.
        computeWorkedExample();
        QCOMPARE(form().ResultBox->hint(), hint);
    }

    void closeRemovesPanelAndForgetsStandards() {
        m_fixture->enterStandards(QStringLiteral("0.1850"), QStringLiteral("0.2000"));
        openPanel();
        computeWorkedExample();
        m_fixture->doubleClick(form().ResultBox);

        m_fixture->click(form().Button3);
        QVERIFY(takeMessageTexts().isEmpty());
        QCOMPARE(m_fixture->notIdle(), QString());

        openPanel();
        // After closing and reopening, the red dot shows that the standards were forgotten.
        QVERIFY(form().Image2->isVisible());
        QVERIFY(form().Image1->isHidden());
        for (int field = 1; field <= 5; ++field)
            QVERIFY(edit(field)->text().isEmpty());
        // A result computed before closing leaves the next-student button enabled.
        QVERIFY(form().Button2->isEnabled());
        computeWorkedExample();
        // With the standards gone, the recomputed result can no longer be judged.
        QCOMPARE(form().ResultBox->hint(), NoStandard);
    }
};

DIHENG_TEST_MAIN(TestExperiment2)
#include "tst_exp2.moc"
