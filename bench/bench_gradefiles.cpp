// How fast the graded class is written for the instructor: 100,000 graded
// rows with marks to an XLSX workbook and to CSV, as rows per second, with
// the peak resident memory while each is written. Goal: a year's records in
// a few seconds, and memory that does not grow with the rows beyond the
// table itself (the workbook is written in constant-memory mode).
//
// Run: bench/bench_gradefiles (no display needed).

#include "grading/gradedcsv.h"
#include "grading/gradedworkbook.h"
#include "grading/rubric.h"
#include "grading/savedfile.h"
#include "grading/summary.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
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

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A line of /proc/self/status in kB ("VmHWM", "VmRSS"); -1 where there is
// none.
qint64 statusKilobytes(const QByteArray &name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Starts the peak resident size afresh from the current one (Linux 4.0 on).
bool resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// Experiment 1's columns; one row in twenty refused, as a class has them.
grading::GradedTable classTable() {
    using grading::ColumnKind;
    grading::GradedTable table;
    table.columns = {{"学号", ColumnKind::Copied},
                     {"碳酸钠的浓度(mol/L)", ColumnKind::Result},
                     {"盐酸的浓度(mol/L)", ColumnKind::Result},
                     {"氢氧化钠的浓度(mol/L)", ColumnKind::Result},
                     {"相对误差(‰)", ColumnKind::RelativeError},
                     {"错误", ColumnKind::Message}};
    table.rows.reserve(Rows);
    for (int i = 0; i < Rows; ++i) {
        grading::StudentRow row;
        row.line = i + 2;
        if (i % 20 == 19) {
            row.refused = true;
            row.cells = {QString::number(20260000 + i),
                         {},
                         {},
                         {},
                         {},
                         QStringLiteral("小数点后应有四位数字！(终了质量)")};
        } else {
            row.cells = {QString::number(20260000 + i),
                         QStringLiteral("0.050110"),
                         QStringLiteral("0.1008"),
                         QStringLiteral("0.%1").arg(1000 + i % 30),
                         QStringLiteral("%1.%2").arg(i % 7 - 3).arg(i % 100, 2, 10, QChar(u'0')),
                         {}};
        }
        table.rows.append(row);
    }
    const auto rubric = grading::Rubric::parse(QStringLiteral("1:100,2:90,3:80,5:60,else:40"));
    return grading::withMarks(table, std::get<grading::Rubric>(rubric));
}

} // namespace

class BenchGradeFiles : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void writeRows_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("xlsx") << "成绩.xlsx";
        QTest::newRow("csv") << "成绩.csv";
    }
    void writeRows() {
        QFETCH(QString, name);
        const grading::GradedTable table = classTable();
        const grading::Summary summary = grading::summarise(table);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        const qint64 before = statusKilobytes("VmRSS");
        const bool peakReset = resetPeak();

        QString failure;
        QElapsedTimer timer;
        timer.start();
        const double cpuBefore = processCpuSeconds();
        QBENCHMARK_ONCE {
            failure = grading::isWorkbookName(path)
                          ? grading::writeGradedWorkbook(table, summary, path)
                          : grading::saveWhole(
                                path, grading::gradedCsv(table, grading::ByteOrderMark::With));
        }
        const double cpuSeconds = processCpuSeconds() - cpuBefore;
        const qint64 elapsed = timer.nsecsElapsed();
        const qint64 peak = statusKilobytes("VmHWM");
        QCOMPARE(failure, QString());
        qInfo("%s: %d rows in %.0f ms of CPU time (%.0f rows per second), %.0f ms on the wall "
              "clock; %lld kB file; resident %lld kB with the table, peak %lld kB while "
              "writing%s",
              QTest::currentDataTag(), Rows, cpuSeconds * 1e3, Rows / cpuSeconds,
              double(elapsed) / 1e6, QFileInfo(path).size() / 1024, before, peak,
              peakReset ? "" : " (peak since start: this kernel cannot reset it)");
    }
};

QTEST_GUILESS_MAIN(BenchGradeFiles)
#include "bench_gradefiles.moc"
