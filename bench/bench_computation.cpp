// How long one computation with its report takes, without a window:
// experiment 1's worked example computed, each result formatted to its
// significant digits as the result box shows it, and the relative error the
// hint shows. Built with -DDIHENG_EMULATED_EXTENDED=ON it measures what the
// emulated extended precision costs.

#include "entry/readings.h"
#include "experiments/exp1.h"
#include "experiments/outcome.h"
#include "numbers/significant.h"

#include <QStringList>
#include <QTest>

#include <variant>

class BenchComputation : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void experiment1WithReport() {
        entry::Readings readings;
        readings.MassA = 16.5432;
        readings.MassB = 15.2154;
        readings.VolumeA = 24.85;
        readings.VolumeB = 25.10;
        readings.MassAOk = readings.MassBOk = readings.MassABOk = true;
        readings.VolumeAOk = readings.VolumeBOk = true;
        entry::Standards standards;
        standards.Standard1 = 0.1010;
        standards.Standard1Set = true;

        QStringList report;
        QString hint;
        QBENCHMARK {
            const auto outcome = experiments::computeExp1(readings, standards);
            const auto &results = std::get<experiments::Results>(outcome);
            report.clear();
            for (const experiments::ReportEntry &entry : results.entries) {
                for (int i = 0; i < entry.emptyLines; ++i)
                    report.append(QString());
                report.append(entry.caption);
                report.append(QStringLiteral("    ") +
                              numbers::FormatSignificant(entry.value, entry.digits));
            }
            hint = experiments::errorText(results);
        }
        QCOMPARE(report.at(2), QStringLiteral("    0.050110"));
        QCOMPARE(report.at(5), QStringLiteral("    0.1008"));
        QCOMPARE(report.at(8), QStringLiteral("    0.1012"));
        QVERIFY(!hint.isEmpty());
    }
};

QTEST_APPLESS_MAIN(BenchComputation)
#include "bench_computation.moc"
