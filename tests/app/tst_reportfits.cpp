// Every report shows whole in the result box, without scrolling: each
// experiment's report, experiment 5's after each of its groups and after
// the sample. CTest runs this suite at the scales 1, 1.5 and 2
// (QT_SCALE_FACTOR).

#include "fixture.h"

#include <QScrollBar>
#include <QTextDocument>

using testsupport::FormFixture;
using testsupport::takeMessageTexts;

// reportShowsWhole types each row's steps into a fresh panel, then checks the line count and that
// the result box needs no scrolling.
class TestReportFits : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> m_fixture;
    app::TForm1 &form() { return m_fixture->form(); }

    // Empty when the box shows every line of its report; else what is hidden.
    QString hiddenPart() {
        const toolkit::Memo *box = form().ResultBox;
        // The checks run in order: first no lines at all, then a vertical scroll range, then a
        // document taller than the viewport. The first failing one is reported.
        if (box->lines().isEmpty())
            return QStringLiteral("no report");
        if (box->verticalScrollBar()->maximum() > 0)
            return QStringLiteral("the box scrolls by %1").arg(box->verticalScrollBar()->maximum());
        const qreal needed = box->document()->size().height();
        if (needed > box->viewport()->height())
            return QStringLiteral("%1 lines need %2 px, the box shows %3")
                .arg(box->lines().size())
                .arg(needed)
                .arg(box->viewport()->height());
        return {};
    }

    void step(const QString &what) {
        // A step starting with '@' names a widget to click; "@CalcButton", for example, clicks the
        // widget named CalcButton. Any other step is typed as text. Every step must raise no
        // message box.
        if (what.startsWith(QLatin1Char('@'))) {
            auto *button = form().findChild<QWidget *>(what.mid(1));
            QVERIFY2(button, qPrintable(what));
            m_fixture->click(button);
        } else {
            m_fixture->type(what);
        }
        QCOMPARE(takeMessageTexts(), QStringList());
    }

  private Q_SLOTS:
    void init() { m_fixture = std::make_unique<FormFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // Each row gives the experiment, its steps, and how many lines the result box must hold
    // afterwards.
    void reportShowsWhole_data() {
        QTest::addColumn<int>("experiment");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("lines");
        QTest::newRow("experiment 1")
            << 1 << QStringList{"16.5432", "15.2154", "24.85", "25.10", "@CalcButton"} << 9;
        QTest::newRow("experiment 2")
            << 2 << QStringList{"18.5463", "18.2863", "25.48", "18.36", "12.12", "@CalcButton"}
            << 12;
        QTest::newRow("experiment 3")
            << 3 << QStringList{"21.4732", "19.8174", "25.12",      "14.3620",
                                "14.1620", "28.90",   "@CalcButton"}
            << 9;
        QTest::newRow("experiment 4")
            << 4 << QStringList{"15.2345", "13.7654", "20.1234", "19.9234", "25.00", "@CalcButton"}
            << 7;
        // Experiment 5 takes the same three readings in each group. NextGroupButton follows the
        // first two groups and FinishButton follows the third; the sample row then adds its own
        // readings and computes.
        const QStringList group = {"15.2345", "15.0345", "30.00"};
        QTest::newRow("experiment 5, first group")
            << 5 << group + QStringList{"@NextGroupButton"} << 5;
        QTest::newRow("experiment 5, second group")
            << 5
            << group + QStringList{"@NextGroupButton"} + group + QStringList{"@NextGroupButton"}
            << 5;
        QTest::newRow("experiment 5, third group")
            << 5
            << group + QStringList{"@NextGroupButton"} + group + QStringList{"@NextGroupButton"} +
                   group + QStringList{"@FinishButton"}
            << 5;
        QTest::newRow("experiment 5, sample")
            << 5
            << group + QStringList{"@NextGroupButton"} + group + QStringList{"@NextGroupButton"} +
                   group +
                   QStringList{"@FinishButton", "20.1234", "20.0234", "25.00", "@CalcButton"}
            << 7;
        QTest::newRow("experiment 6")
            << 6 << QStringList{"14.5678", "14.0678", "25.1234", "25.4321", "@CalcButton"} << 5;
    }

    void reportShowsWhole() {
        QFETCH(int, experiment);
        QFETCH(QStringList, steps);
        QFETCH(int, lines);
        m_fixture->openExperiment(experiment);
        for (const QString &what : steps) {
            step(what);
            // A failed check inside step only returns from step, so the loop stops here rather
            // than typing into a panel in an unknown state.
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(form().ResultBox->lines().size(), lines);
        const QString hidden = hiddenPart();
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden));
    }
};

DIHENG_TEST_MAIN(TestReportFits)
#include "tst_reportfits.moc"
