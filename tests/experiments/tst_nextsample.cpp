// The next-sample step (下一样品) of every registered experiment whose compute
// button turns into one: after a result, the button empties the sample's
// fields and keeps the rest for the next sample of the same student.

#include "fixture.h"

#include "experiments/registry.h"

#include <QApplication>

using testsupport::FormFixture;
using testsupport::takeErrorReports;
using testsupport::takeMessageTexts;

namespace {

const QString Compute = QStringLiteral("计 算");
const QString NextSample = QStringLiteral("下一样品");

// What a second sample gives with the kept readings: the sample's readings
// in field order, and the one report line that changes (-1: the report of
// the worked example again).
struct SecondSample {
    int experiment;
    // The message when the emptied fields are computed at once.
    QString refusal;
    QStringList readings;
    int changedLine = -1;
    QString changedValue = {};
};

const QList<SecondSample> &secondSamples() {
    static const QList<SecondSample> s_samples = {
        {3,
         QStringLiteral("明矾称量输入错误！"),
         {QStringLiteral("15.0000"), QStringLiteral("14.7000"), QStringLiteral("30.00")},
         8,
         QStringLiteral("    3.64")},
        {4,
         QStringLiteral("矿样称量输入错误！"),
         {QStringLiteral("18.5000"), QStringLiteral("18.2500"), QStringLiteral("30.00")},
         6,
         QStringLiteral("    80.33")},
        {5, QStringLiteral("白云石称量输入错误！"), {}},
        {6, QStringLiteral("钢样称量输入错误！"), {}},
    };
    return s_samples;
}

QString editName(int field) {
    return QStringLiteral("EntryEdit%1").arg(field);
}

} // namespace

class TestNextSample : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> m_fixture;

    app::TForm1 &form() { return m_fixture->form(); }
    const app::PanelControls &panel() { return m_fixture->panel(); }
    app::PanelSession &session() { return m_fixture->session(); }

    // The worked example typed into the panel and computed; a grouped
    // standardisation is finished after its one group.
    void computeExample(const experiments::ExperimentDefinition &experiment) {
        m_fixture->openExperiment(experiment.number);
        const int groupFields = experiment.groupFieldCount();
        if (groupFields > 0) {
            m_fixture->fill(experiment.number, experiment.exampleReadings.mid(0, groupFields));
            m_fixture->click(panel().FinishButton);
        }
        QStringList sample = experiment.exampleReadings;
        for (int i = 0; i < groupFields; ++i)
            sample[i].clear();
        m_fixture->fill(experiment.number, sample);
        m_fixture->compute();
        QCOMPARE(takeMessageTexts(), QStringList());
        QCOMPARE(panel().CalcButton->text(), NextSample);
        QVERIFY(session().NextSampleMode);
    }

  private Q_SLOTS:
    void init() { m_fixture = std::make_unique<FormFixture>(); }
    void cleanup() {
        m_fixture.reset();
        QVERIFY(takeErrorReports().isEmpty());
    }

    void nextSample_data() {
        QTest::addColumn<const experiments::ExperimentDefinition *>("experiment");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("secondReadings");
        QTest::addColumn<int>("changedLine");
        QTest::addColumn<QString>("changedValue");

        for (const experiments::ExperimentDefinition *experiment :
             experiments::registeredExperiments()) {
            if (experiment->nextSampleFields.isEmpty())
                continue;
            const SecondSample *second = nullptr;
            for (const SecondSample &sample : secondSamples()) {
                if (sample.experiment == experiment->number)
                    second = &sample;
            }
            QVERIFY2(second, qPrintable(QStringLiteral("experiment %1 has no second sample here")
                                            .arg(experiment->number)));
            QTest::addRow("experiment %d", experiment->number)
                << experiment << second->refusal << second->readings << second->changedLine
                << second->changedValue;
        }
    }

    // The result shown with its hint, then 下一样品: the sample's fields and
    // their flags are emptied, the rest kept, the focus on the first emptied
    // field; the report and its hint stay until the next computation.
    void nextSample() {
        QFETCH(const experiments::ExperimentDefinition *, experiment);
        QFETCH(QStringList, secondReadings);
        QFETCH(int, changedLine);
        QFETCH(QString, changedValue);

        computeExample(*experiment);
        const QStringList report = m_fixture->report();
        const QString errorText = form().ErrorText;
        m_fixture->doubleClick(form().ResultBox);
        QVERIFY(form().ResultBox->showHint());

        // The fields as the result left them: the readings typed, a finished
        // standardisation's fields as finishing left them.
        QStringList kept = m_fixture->fieldTexts(experiment->number);
        for (qsizetype i = experiment->groupFieldCount(); i < kept.size(); ++i)
            QCOMPARE(kept.at(i), experiment->exampleReadings.at(i));

        m_fixture->compute();
        QCOMPARE(takeMessageTexts(), QStringList());
        QStringList sampleReadings;
        QString firstEmptied;
        for (qsizetype i = 0; i < experiment->fields.size(); ++i) {
            const experiments::FieldDefinition &field = experiment->fields.at(i);
            if (experiment->nextSampleFields.contains(field.number)) {
                kept[i].clear();
                sampleReadings.append(experiment->exampleReadings.at(i));
                if (firstEmptied.isEmpty())
                    firstEmptied = editName(field.number);
                QVERIFY2(!(session().*field.complete), qPrintable(editName(field.number)));
                if (field.pairComplete)
                    QVERIFY2(!(session().*field.pairComplete), qPrintable(editName(field.number)));
            } else if (i < experiment->groupFieldCount()) {
                // A finished standardisation is kept as such, not as its
                // fields' flags.
                QVERIFY(session().StandardizationDone);
            } else {
                QVERIFY2(session().*(field.pairComplete ? field.pairComplete : field.complete),
                         qPrintable(editName(field.number)));
            }
        }
        QCOMPARE(m_fixture->fieldTexts(experiment->number), kept);
        QCOMPARE(m_fixture->focusName(), firstEmptied);
        QCOMPARE(panel().CalcButton->text(), Compute);
        QVERIFY(!session().NextSampleMode);
        QVERIFY(!form().ResultBox->showHint());
        QCOMPARE(m_fixture->report(), report);
        QCOMPARE(form().ResultBox->hint(), errorText);
        QVERIFY(form().Button2->isEnabled());

        // A second sample, computed with what was kept.
        if (secondReadings.isEmpty())
            secondReadings = sampleReadings;
        m_fixture->typeReadings(secondReadings);
        QCOMPARE(m_fixture->focusName(), QStringLiteral("CalcButton"));
        m_fixture->compute();
        QCOMPARE(takeMessageTexts(), QStringList());
        QStringList secondReport = report;
        if (changedLine >= 0)
            secondReport[changedLine] = changedValue;
        QCOMPARE(m_fixture->report(), secondReport);
        QCOMPARE(panel().CalcButton->text(), NextSample);
    }

    void emptiedFieldsAreNotComputed_data() { nextSample_data(); }

    // The emptied fields computed at once: the first of them is refused.
    void emptiedFieldsAreNotComputed() {
        QFETCH(const experiments::ExperimentDefinition *, experiment);
        QFETCH(QString, refusal);

        computeExample(*experiment);
        const QStringList report = m_fixture->report();
        m_fixture->compute();
        m_fixture->compute();
        QCOMPARE(takeMessageTexts(), QStringList{refusal});
        QCOMPARE(m_fixture->report(), report);
        QCOMPARE(panel().CalcButton->text(), Compute);
    }
};

DIHENG_TEST_MAIN(TestNextSample)
#include "tst_nextsample.moc"
