// How fast the grading command goes: 100,000 rows of each experiment read,
// graded and written, as rows per second. Goal: a whole class, and a whole
// year's records, in well under a second.
//
// Run: bench/bench_grade (no display needed).

#include "grading/gradecommand.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <ctime>

namespace {

// 100,000 rows, or DIHENG_BENCH_ROWS of them (the test command's smoke run).
int rowCount() {
    bool ok = false;
    const int rows = qEnvironmentVariableIntValue("DIHENG_BENCH_ROWS", &ok);
    return ok && rows > 0 ? rows : 100000;
}

const int Rows = rowCount();

// The CPU time this thread has used, in seconds.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The worked readings of each experiment, with a standard value, so that
// every row is computed in full with its relative error.
struct Case {
    int experiment;
    QString readings;
    QStringList standards;
};

QByteArray classOf(const Case &c) {
    QByteArray csv = "学号\r\n";
    const QByteArray readings = c.readings.toUtf8();
    csv.reserve(Rows * (readings.size() + 12));
    for (int i = 0; i < Rows; ++i)
        csv += QByteArray::number(20260000 + i) + ',' + readings + "\r\n";
    return csv;
}

} // namespace

class BenchGrade : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void gradeRows_data() {
        QTest::addColumn<int>("experiment");
        QTest::addColumn<QString>("readings");
        QTest::addColumn<QStringList>("standards");
        const QStringList one = {QStringLiteral("--standard1"), QStringLiteral("0.1010")};
        QTest::newRow("experiment 1") << 1 << "16.5432,15.2154,24.85,25.10" << one;
        QTest::newRow("experiment 2")
            << 2 << "18.5463,18.2863,25.48,18.36,12.12"
            << QStringList{QStringLiteral("--standard1"), QStringLiteral("0.1850"),
                           QStringLiteral("--standard2"), QStringLiteral("0.2000")};
        QTest::newRow("experiment 3") << 3 << "21.4732,19.8174,25.12,14.3620,14.1620,28.90" << one;
        QTest::newRow("experiment 4") << 4 << "15.2345,13.7654,20.1234,19.9234,25.00" << one;
        QTest::newRow("experiment 5, three groups")
            << 5
            << "15.2345,15.0345,30.00,15.0345,14.8290,30.85,14.8290,14.6211,31.10,"
               "20.1234,20.0234,25.00"
            << one;
        QTest::newRow("experiment 6") << 6 << "14.5678,14.0678,25.1234,25.4321" << one;
    }
    void gradeRows() {
        QFETCH(int, experiment);
        QFETCH(QString, readings);
        QFETCH(QStringList, standards);
        QByteArray csv = classOf({experiment, readings, standards});
        const QStringList arguments =
            QStringList{QStringLiteral("--experiment"), QString::number(experiment)} + standards;

        QByteArray outputBytes;
        int status = -1;
        qint64 elapsed = 0;
        double cpuSeconds = 0;
        QBENCHMARK_ONCE {
            QBuffer input(&csv);
            input.open(QIODevice::ReadOnly);
            outputBytes.clear();
            QBuffer output(&outputBytes);
            output.open(QIODevice::WriteOnly);
            QString messages;
            QTextStream errors(&messages);
            QElapsedTimer timer;
            timer.start();
            const double cpuBefore = threadCpuSeconds();
            status = grading::runGrade(arguments, input, output, errors);
            cpuSeconds = threadCpuSeconds() - cpuBefore;
            elapsed = timer.nsecsElapsed();
        }
        QCOMPARE(status, 0);
        QCOMPARE(outputBytes.count("\r\n"), Rows + 1);
        // Both clocks: on a busy machine the wall clock counts other work too.
        qInfo("%s: %d rows in %.0f ms of CPU time (%.0f rows per second), %.0f ms on the wall "
              "clock",
              QTest::currentDataTag(), Rows, cpuSeconds * 1e3, Rows / cpuSeconds,
              double(elapsed) / 1e6);
    }
};

QTEST_GUILESS_MAIN(BenchGrade)
#include "bench_grade.moc"
