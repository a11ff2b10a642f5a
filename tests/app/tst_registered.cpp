// What every registered experiment must do in the window, checked for each
// entry of the registry: a new experiment is tested by being registered.

#include "fixture.h"

#include "experiments/registry.h"
#include "grading/graderow.h"

#include <QApplication>
#include <QFile>

using testsupport::FormFixture;
using testsupport::takeErrorReports;
using testsupport::takeMessageTexts;

// Each data-driven test below runs once per registered experiment, through everyExperiment_data.
// init builds a fresh FormFixture for every test row and cleanup destroys it, so no panel state
// carries from one experiment's row to the next.
class TestRegistered : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> m_fixture;

    // These accessors forward to the fixture, so they are only usable between init and cleanup,
    // while m_fixture is not null.
    app::TForm1 &form() { return m_fixture->form(); }
    const app::PanelControls &panel() { return m_fixture->panel(); }
    app::PanelSession &session() { return m_fixture->session(); }

    // Fields are found by object name, so every panel's line edits must follow this pattern. For
    // example, field 3 gives "EntryEdit3".
    static QString editName(int field) { return QStringLiteral("EntryEdit%1").arg(field); }

    // The example typed key by key from the first field on, each reading
    // checked to hand the focus on along the road: the next field, a
    // standardisation group's buttons (完 成 after the group), then the
    // compute button.
    void typeExample(const experiments::ExperimentDefinition &experiment) {
        // Field i is paired with exampleReadings at index i; definitionIsWhole checks that both
        // lists have the same size.
        const QList<experiments::FieldDefinition> &fields = experiment.fields;
        // The group check below compares i + 1 with this count. Since i + 1 is at least 1, a count
        // of 0 means the group step is never taken.
        const int groupFields = experiment.groupFieldCount();
        // Precondition: the panel has just been opened, so the focus is on the first field.
        QCOMPARE(m_fixture->focusName(), editName(fields.first().number));
        for (qsizetype i = 0; i < fields.size(); ++i) {
            m_fixture->type(experiment.exampleReadings.at(i));
            // Any message box means the reading was refused. The field's object name becomes the
            // failure text.
            QVERIFY2(takeMessageTexts().isEmpty(), qPrintable(editName(fields.at(i).number)));
            // Worked case with a group of 3: after the third reading (i = 2) the focus must sit on
            // NextGroupButton, and clicking FinishButton hands it to the fourth field. fields.at(i
            // + 1) exists because definitionIsWhole requires the group to be smaller than the
            // field list.
            if (i + 1 == groupFields) {
                QCOMPARE(m_fixture->focusName(), QStringLiteral("NextGroupButton"));
                m_fixture->click(panel().FinishButton);
                QCOMPARE(m_fixture->focusName(), editName(fields.at(i + 1).number));
            } else if (i + 1 < fields.size()) {
                QCOMPARE(m_fixture->focusName(), editName(fields.at(i + 1).number));
            }
        }
        // After the last reading, whether or not it ended a group, the focus ends on the compute
        // button.
        QCOMPARE(m_fixture->focusName(), QStringLiteral("CalcButton"));
    }

    // The value lines of the result box, without their indent.
    QStringList reportValues() const {
        QStringList values;
        for (const QString &line : m_fixture->report()) {
            // Only lines indented by four spaces count as value lines; captions and other
            // unindented lines are dropped. The kept lines are compared in order with the grading
            // command's values.
            if (line.startsWith(QStringLiteral("    ")))
                values.append(line.trimmed());
        }
        return values;
    }

  private Q_SLOTS:
    void init() { m_fixture = std::make_unique<FormFixture>(); }
    void cleanup() {
        m_fixture.reset();
        // The check runs after the reset, so error reports raised while the form is torn down also
        // fail the test. takeErrorReports drains what was collected.
        QVERIFY(takeErrorReports().isEmpty());
    }

    // The registry must number its entries 1 to n in order, with one menu action per entry.
    // findExperiment must return the same pointer for each number, and null for 0 and for n + 1.
    void registryIsNumberedWithoutGaps() {
        const auto &registered = experiments::registeredExperiments();
        QVERIFY(!registered.isEmpty());
        QCOMPARE(form().experimentActions.size(), registered.size());
        for (qsizetype i = 0; i < registered.size(); ++i) {
            QCOMPARE(registered.at(i)->number, int(i + 1));
            QCOMPARE(experiments::findExperiment(int(i + 1)), registered.at(i));
        }
        QVERIFY(!experiments::findExperiment(0));
        QVERIFY(!experiments::findExperiment(int(registered.size() + 1)));
    }

    // Adds one row per registered experiment, under the column "experiment" that each test fetches
    // as a definition pointer.
    void everyExperiment_data() { testsupport::addEveryExperimentRow(); }

    // A definition that the window and the grading can use: fields numbered
    // once each, an example for every field, next-sample fields among the
    // fields, a group smaller than the fields.
    void definitionIsWhole_data() { everyExperiment_data(); }
    void definitionIsWhole() {
        QFETCH(const experiments::ExperimentDefinition *, experiment);
        QVERIFY(!experiment->fields.isEmpty());
        QCOMPARE(experiment->exampleReadings.size(), experiment->fields.size());
        QList<int> numbers;
        for (const experiments::FieldDefinition &field : experiment->fields) {
            QVERIFY2(!numbers.contains(field.number), "each field number once");
            numbers.append(field.number);
            QVERIFY(field.reading && field.complete);
            // A field either has both partnerComplete and pairComplete or has neither.
            QCOMPARE(bool(field.partnerComplete), bool(field.pairComplete));
        }
        // Every next-sample field must name one of the experiment's own field numbers.
        for (const int field : experiment->nextSampleFields)
            QVERIFY(numbers.contains(field));
        // typeExample steps to the field after the group, so at least one field must follow it.
        QVERIFY(experiment->groupFieldCount() < experiment->fields.size());
        QVERIFY(!experiment->reportShape().entryCaptions.isEmpty());
        QVERIFY2(app::panelLayout(experiment->panelLayout), "the layout it names exists");
    }

    void menuItemOpensPanelWithCaption_data() { everyExperiment_data(); }
    void menuItemOpensPanelWithCaption() {
        QFETCH(const experiments::ExperimentDefinition *, experiment);
        // The menu action is taken at index number - 1. This relies on the ordering that
        // registryIsNumberedWithoutGaps checks.
        QAction *item = form().experimentActions.at(experiment->number - 1);
        QCOMPARE(item->objectName(), experiment->menuItemName);
        QCOMPARE(item->text(), experiment->menuText);
        m_fixture->choose(item);
        // The expected title is the program title, " - ", then the experiment's name.
        QCOMPARE(form().windowTitle(),
                 app::ProgramTitle + QStringLiteral(" - ") + experiment->name);
        QVERIFY(!form().N1->isEnabled());
        for (const experiments::FieldDefinition &field : experiment->fields) {
            const auto *edit = form().findChild<QLineEdit *>(editName(field.number));
            QVERIFY2(edit && edit->isVisible(), qPrintable(editName(field.number)));
            // The accessible name expected is the field's group, a space, then its label.
            QCOMPARE(edit->accessibleName(), field.group + QLatin1Char(' ') + field.label);
        }
        QCOMPARE(panel().CalcButton->text(), QStringLiteral("计 算"));
        // A freshly opened panel is not in next-sample mode.
        QVERIFY(!session().NextSampleMode);
        QVERIFY(takeMessageTexts().isEmpty());
    }

    void focusRoadEndsAtComputeButton_data() { everyExperiment_data(); }
    void focusRoadEndsAtComputeButton() {
        QFETCH(const experiments::ExperimentDefinition *, experiment);
        m_fixture->openExperiment(experiment->number);
        typeExample(*experiment);
    }

    // The window's report and the grading command agree, reading for reading.
    void reportEqualsGrading_data() { everyExperiment_data(); }
    void reportEqualsGrading() {
        QFETCH(const experiments::ExperimentDefinition *, experiment);
        m_fixture->openExperiment(experiment->number);
        typeExample(*experiment);
        m_fixture->compute();
        QVERIFY(takeMessageTexts().isEmpty());
        // The grading command is given the same example readings and an empty third argument. Its
        // values must equal the report's value lines, one for one and in order.
        const grading::GradedRow graded =
            grading::gradeRow(*experiment, experiment->exampleReadings, {});
        QCOMPARE(graded.error, QString());
        QVERIFY(!graded.values.isEmpty());
        QCOMPARE(reportValues(), graded.values);
        // With no standard value supplied, the result box is expected to show this fixed hint.
        QCOMPARE(form().ResultBox->hint(), QStringLiteral("无标准值可以计算相对误差"));
    }

    void nextStudentEmptiesEveryField_data() { everyExperiment_data(); }
    void nextStudentEmptiesEveryField() {
        QFETCH(const experiments::ExperimentDefinition *, experiment);
        m_fixture->openExperiment(experiment->number);
        typeExample(*experiment);
        m_fixture->compute();
        // Button2 starts the next student. Afterwards every field must be empty and enabled, the
        // focus must be back on the first field, the result box must be empty and the compute
        // caption restored.
        m_fixture->click(form().Button2);
        QVERIFY(takeMessageTexts().isEmpty());
        for (const experiments::FieldDefinition &field : experiment->fields) {
            const auto *edit = form().findChild<QLineEdit *>(editName(field.number));
            QVERIFY2(edit && edit->text().isEmpty() && edit->isEnabled(),
                     qPrintable(editName(field.number)));
        }
        QCOMPARE(m_fixture->focusName(), editName(experiment->fields.first().number));
        QVERIFY(form().ResultBox->lines().isEmpty());
        QCOMPARE(panel().CalcButton->text(), QStringLiteral("计 算"));
        // And the next student goes through the same road.
        typeExample(*experiment);
    }

    // The documents that list the experiments list this one: the grading
    // command's columns and the map from menu item to computation.
    void documentsListIt_data() { everyExperiment_data(); }
    void documentsListIt() {
        QFETCH(const experiments::ExperimentDefinition *, experiment);
        // read returns an empty string when the file cannot be opened, so the emptiness check
        // below also catches a missing document.
        const auto read = [](const char *name) {
            QFile file(QStringLiteral(DIHENG_SOURCE_DIR "/docs/") + QLatin1String(name));
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        const QString grading = read("grading.md");
        const QString architecture = read("architecture.md");
        QVERIFY(!grading.isEmpty() && !architecture.isEmpty());
        // The row must begin a line. For example, experiment 3 needs "\n| 3 | " somewhere in
        // grading.md.
        QVERIFY2(grading.contains(QStringLiteral("\n| %1 | ").arg(experiment->number)),
                 "docs/grading.md has a row of its columns");
        // The row begins a line with the menu item's name and its text, joined by a space.
        QVERIFY2(
            architecture.contains(
                QStringLiteral("\n| %1 %2 | ").arg(experiment->menuItemName, experiment->menuText)),
            "docs/architecture.md has a row from its menu item to its computation");
        // The range comes from the last registered number, which equals the entry count once the
        // numbering has no gaps. For example, six experiments give "1 to 6".
        const QString range =
            QStringLiteral("1 to %1").arg(experiments::registeredExperiments().last()->number);
        QVERIFY2(grading.contains(QStringLiteral("the experiment, ") + range),
                 "docs/grading.md gives the range of --experiment");
    }

    void closeLeavesWindowIdle_data() { everyExperiment_data(); }
    void closeLeavesWindowIdle() {
        QFETCH(const experiments::ExperimentDefinition *, experiment);
        m_fixture->openExperiment(experiment->number);
        typeExample(*experiment);
        m_fixture->compute();
        // Button3 closes the panel. notIdle returns an empty string when nothing is left running,
        // and otherwise describes what is.
        m_fixture->click(form().Button3);
        QVERIFY(takeMessageTexts().isEmpty());
        QCOMPARE(m_fixture->notIdle(), QString());
    }

    // A panel opened again starts from nothing the last one left: its
    // fields are empty and the compute button refuses at once, on the
    // first field, whatever was typed, computed and standardised before.
    void reopenedPanelInheritsNothing_data() { everyExperiment_data(); }
    void reopenedPanelInheritsNothing() {
        QFETCH(const experiments::ExperimentDefinition *, experiment);
        m_fixture->openExperiment(experiment->number);
        typeExample(*experiment);
        m_fixture->compute();
        QVERIFY(takeMessageTexts().isEmpty());
        m_fixture->click(form().Button3);

        m_fixture->openExperiment(experiment->number);
        // QStringList(n) holds n empty strings, one for each field of the reopened panel.
        QCOMPARE(m_fixture->fieldTexts(experiment->number), QStringList(experiment->fields.size()));
        QCOMPARE(panel().CalcButton->text(), QStringLiteral("计 算"));
        // Computing on the empty panel must raise exactly one message, leave no report and put the
        // focus back on the first field.
        m_fixture->compute();
        QCOMPARE(takeMessageTexts().size(), 1);
        QVERIFY(m_fixture->report().isEmpty());
        QCOMPARE(m_fixture->focusName(), editName(experiment->fields.first().number));
    }
};

DIHENG_TEST_MAIN(TestRegistered)
#include "tst_registered.moc"
