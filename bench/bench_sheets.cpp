// How the grading command copes with large class sheets: the real program
// `diheng grade` run on a sheet of N rows of experiment 1, as CSV and as an
// .xlsx workbook, with the rows per second and the program's peak resident
// size; then CSV sheets of 10,000, 100,000 and 1,000,000 rows graded with
// marks into a CSV file and into a workbook (-o), the peak resident size of
// each and how much it grew for each added row. Goals: 1,000,000 CSV rows in
// under 5 s on one core, and a peak memory that does not grow with the
// sheet (the rows are streamed; the summary keeps each result's distinct
// values, and what is said after the rows goes to temporary files beyond a
// fixed budget).
//
// Run: bench/bench_sheets. Each figure is the median of DIHENG_BENCH_RUNS
// runs (3 by default); DIHENG_BENCH_ROWS gives one row count for all;
// DIHENG_BENCH_BASELINE names another build of the program (an older one)
// to run beside it, its figures printed on the same line.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

namespace {

const QByteArray Header = "学号,碳酸钠初始质量,碳酸钠终了质量,标定体积,测定体积\r\n";
// A fixed-point figure: 165432 with 4 decimals is "16.5432".
QByteArray fixed(int value, int decimals) {
    QByteArray text = QByteArray::number(value);
    while (text.size() <= decimals)
        text.prepend('0');
    text.insert(text.size() - decimals, '.');
    return text;
}

// Row i's readings, as a class gives them: masses and volumes that differ
// from student to student, so that the results spread over a few thousand
// distinct values as a real class's do.
struct RowReadings {
    QByteArray initialMass;
    QByteArray finalMass;
    QByteArray standardisation;
    QByteArray titration;
};

RowReadings readingsOf(int i) {
    const int initial = 160000 + (i * 37) % 9000;
    const int taken = 12000 + (i * 53) % 1000;
    return {fixed(initial, 4), fixed(initial - taken, 4), fixed(2400 + (i * 29) % 200, 2),
            fixed(2400 + (i * 31) % 200, 2)};
}

// A CSV written a piece at a time, so that the benchmark itself stays small.
bool writeCsv(const QString &path, int rows) {
    FILE *file = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!file)
        return false;
    std::fwrite(Header.constData(), 1, size_t(Header.size()), file);
    for (int i = 0; i < rows; ++i) {
        const RowReadings readings = readingsOf(i);
        const QByteArray row = QByteArray::number(20260000 + i) + ',' + readings.initialMass + ',' +
                               readings.finalMass + ',' + readings.standardisation + ',' +
                               readings.titration + "\r\n";
        std::fwrite(row.constData(), 1, size_t(row.size()), file);
    }
    return std::fclose(file) == 0;
}

// A workbook as a spreadsheet writes one: ids as shared strings, masses
// formatted 0.0000 and volumes 0.00, the volumes stored without their
// trailing zeros.
bool writeWorkbook(const QString &path, int rows) {
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray package = "http://schemas.openxmlformats.org/package/2006/relationships";
    QList<std::pair<const char *, QByteArray>> entries;
    entries.append({"_rels/.rels", "<Relationships xmlns=\"" + package +
                                       "\"><Relationship Id=\"r1\" Type=\"" + rel +
                                       "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                                       "</Relationships>"});
    entries.append({"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                                           "\"><sheets><sheet name=\"班级\" sheetId=\"1\" "
                                           "r:id=\"s1\"/></sheets></workbook>"});
    entries.append({"xl/_rels/workbook.xml.rels",
                    "<Relationships xmlns=\"" + package + "\"><Relationship Id=\"s1\" Type=\"" +
                        rel +
                        "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship "
                        "Id=\"s2\" Type=\"" +
                        rel +
                        "/sharedStrings\" Target=\"sharedStrings.xml\"/><Relationship "
                        "Id=\"s3\" Type=\"" +
                        rel + "/styles\" Target=\"styles.xml\"/></Relationships>"});
    entries.append({"xl/styles.xml",
                    "<styleSheet xmlns=\"" + main +
                        "\"><numFmts><numFmt numFmtId=\"164\" formatCode=\"0.0000\"/></numFmts>"
                        "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"2\"/>"
                        "</cellXfs></styleSheet>"});
    QByteArray strings = "<sst xmlns=\"" + main + "\"><si><t>学号</t></si>";
    QByteArray sheet = "<worksheet xmlns=\"" + main +
                       "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
    for (int i = 0; i < rows; ++i) {
        const QByteArray number = QByteArray::number(i + 2);
        strings += "<si><t>" + QByteArray::number(20260000 + i) + "</t></si>";
        // The spreadsheet drops the volumes' trailing zeros, as it does.
        const RowReadings readings = readingsOf(i);
        sheet += "<row r=\"" + number + "\"><c r=\"A" + number + "\" t=\"s\"><v>" +
                 QByteArray::number(i + 1) + "</v></c><c r=\"B" + number + "\" s=\"1\"><v>" +
                 readings.initialMass + "</v></c><c r=\"C" + number + "\" s=\"1\"><v>" +
                 readings.finalMass + "</v></c><c r=\"D" + number + "\" s=\"2\"><v>" +
                 QByteArray::number(readings.standardisation.toDouble()) + "</v></c><c r=\"E" +
                 number + "\" s=\"2\"><v>" + QByteArray::number(readings.titration.toDouble()) +
                 "</v></c></row>";
    }
    strings += "</sst>";
    sheet += "</sheetData></worksheet>";
    entries.append({"xl/sharedStrings.xml", strings});
    entries.append({"xl/worksheets/sheet1.xml", sheet});

    int error = 0;
    zip_t *archive = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto &[name, bytes] : entries) {
        zip_source_t *source =
            zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!source || zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) < 0)
            return false;
    }
    // The entries' bytes must live until the archive is written.
    return zip_close(archive) == 0;
}

struct Measured {
    int status = -1;
    double seconds = 0;
    // The processor time the program used: the figure that counts on a
    // machine shared with other work.
    double cpuSeconds = 0;
    long peakKilobytes = 0;
};

// The program run on the sheet, with extra arguments, its standard output
// thrown away. A child forked, not spawned: a process spawned with vfork
// takes the benchmark's own peak as the start of its peak resident size.
Measured grade(const QByteArray &program, const QString &sheet, const QList<QByteArray> &extra) {
    const QByteArray file = sheet.toLocal8Bit();
    QList<const char *> arguments = {program.constData(), "grade",  "--experiment",  "1",
                                     "--standard1",       "0.1010", "--pad-decimals"};
    for (const QByteArray &argument : extra)
        arguments.append(argument.constData());
    arguments.append(file.constData());
    arguments.append(nullptr);
    Measured measured;
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child < 0)
        return measured;
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(program.constData(), const_cast<char *const *>(arguments.data()));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    measured.seconds = double(timer.nsecsElapsed()) / 1e9;
    measured.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    measured.peakKilobytes = usage.ru_maxrss;
    measured.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                          double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return measured;
}

template <typename Value> Value medianOf(QList<Value> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The median of runs runs: each figure's median on its own.
Measured medianGrade(const QByteArray &program, const QString &sheet,
                     const QList<QByteArray> &extra, int runs) {
    QList<double> seconds;
    QList<double> cpuSeconds;
    QList<long> peaks;
    Measured median;
    median.status = 0;
    for (int run = 0; run < runs; ++run) {
        const Measured measured = grade(program, sheet, extra);
        if (measured.status != 0)
            median.status = measured.status;
        seconds.append(measured.seconds);
        cpuSeconds.append(measured.cpuSeconds);
        peaks.append(measured.peakKilobytes);
    }
    median.seconds = medianOf(seconds);
    median.cpuSeconds = medianOf(cpuSeconds);
    median.peakKilobytes = medianOf(peaks);
    return median;
}

// Makes a sheet in a child process, so that the benchmark stays small for
// the programs it forks.
template <typename Write> bool makeSheet(Write write) {
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0)
        _exit(write() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool report(const char *kind, int rows, const QString &sheet, int runs,
            const QByteArray &baseline) {
    const Measured measured = medianGrade(DIHENG_PROGRAM, sheet, {}, runs);
    std::printf("%-5s %8d rows  %7.2f s (processor %6.2f s)  %8.0f rows/s of processor  "
                "peak %6.1f MB  (status %d)",
                kind, rows, measured.seconds, measured.cpuSeconds,
                rows / std::max(measured.cpuSeconds, 1e-9), double(measured.peakKilobytes) / 1024.0,
                measured.status);
    if (!baseline.isEmpty()) {
        const Measured before = medianGrade(baseline, sheet, {}, runs);
        std::printf("   | before: processor %6.2f s  peak %6.1f MB", before.cpuSeconds,
                    double(before.peakKilobytes) / 1024.0);
    }
    std::printf("\n");
    std::fflush(stdout);
    return measured.status == 0;
}

// The peak of each program for each size of sheet, written to a file named
// output (its ending chooses CSV or a workbook).
struct OutputRun {
    int rows = 0;
    Measured current;
    Measured baseline;
};

void printOutputRun(const char *kind, const OutputRun &run, bool withBaseline) {
    std::printf("CSV -> %-4s %8d rows  processor %6.2f s  peak %7.1f MB", kind, run.rows,
                run.current.cpuSeconds, double(run.current.peakKilobytes) / 1024.0);
    if (withBaseline)
        std::printf("   | before: processor %6.2f s  peak %7.1f MB", run.baseline.cpuSeconds,
                    double(run.baseline.peakKilobytes) / 1024.0);
    std::printf("\n");
}

// The growth of the peak per added row, from the smallest sheet to the
// largest.
void printGrowth(const char *kind, const QList<OutputRun> &runs, bool withBaseline) {
    if (runs.size() < 2)
        return;
    const OutputRun &first = runs.first();
    const OutputRun &last = runs.last();
    const double added = double(last.rows - first.rows);
    const auto perRow = [added](const Measured &small, const Measured &large) {
        return double(large.peakKilobytes - small.peakKilobytes) * 1024.0 / added;
    };
    std::printf("CSV -> %-4s peak grows %6.1f bytes a row", kind,
                perRow(first.current, last.current));
    if (withBaseline)
        std::printf("   | before: %6.1f bytes a row", perRow(first.baseline, last.baseline));
    std::printf("\n");
}

} // namespace

int main() {
    bool ok = false;
    const int given = qEnvironmentVariableIntValue("DIHENG_BENCH_ROWS", &ok);
    const bool oneCount = ok && given > 0;
    const QList<int> csvRows = oneCount ? QList<int>{given} : QList<int>{100000, 1000000};
    const QList<int> workbookRows = oneCount ? QList<int>{given} : QList<int>{100000, 1000000};
    const QList<int> outputRows = oneCount ? QList<int>{given} : QList<int>{10000, 100000, 1000000};
    const int givenRuns = qEnvironmentVariableIntValue("DIHENG_BENCH_RUNS", &ok);
    const int runs = ok && givenRuns > 0 ? givenRuns : 3;
    const QByteArray baseline = qgetenv("DIHENG_BENCH_BASELINE");
    const bool withBaseline = !baseline.isEmpty();

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    bool all = true;
    std::printf("Goals: 1,000,000 CSV rows in under 5 s; peak memory flat with the rows.\n"
                "Medians of %d runs.\n",
                runs);
    for (const int rows : csvRows) {
        const QString path = dir.filePath(QStringLiteral("class-%1.csv").arg(rows));
        all = makeSheet([&] { return writeCsv(path, rows); }) &&
              report("CSV", rows, path, runs, baseline) && all;
        QFile::remove(path);
    }
    for (const int rows : workbookRows) {
        const QString path = dir.filePath(QStringLiteral("class-%1.xlsx").arg(rows));
        all = makeSheet([&] { return writeWorkbook(path, rows); }) &&
              report("xlsx", rows, path, runs, baseline) && all;
        QFile::remove(path);
    }

    // Graded with marks and the summary into files, as an instructor does.
    const QList<std::pair<const char *, QString>> outputs = {
        {"CSV", dir.filePath(QStringLiteral("成绩.csv"))},
        {"xlsx", dir.filePath(QStringLiteral("成绩.xlsx"))}};
    QList<QList<OutputRun>> measured(outputs.size());
    for (const int rows : outputRows) {
        const QString path = dir.filePath(QStringLiteral("class-%1.csv").arg(rows));
        if (!makeSheet([&] { return writeCsv(path, rows); }))
            return 1;
        for (qsizetype i = 0; i < outputs.size(); ++i) {
            const QList<QByteArray> extra = {"--score", "1:100,2:90,3:80,5:60,else:40", "-o",
                                             outputs.at(i).second.toLocal8Bit()};
            OutputRun run;
            run.rows = rows;
            run.current = medianGrade(DIHENG_PROGRAM, path, extra, runs);
            all = run.current.status == 0 && all;
            if (withBaseline)
                run.baseline = medianGrade(baseline, path, extra, runs);
            printOutputRun(outputs.at(i).first, run, withBaseline);
            std::fflush(stdout);
            measured[i].append(run);
            QFile::remove(outputs.at(i).second);
        }
        QFile::remove(path);
    }
    for (qsizetype i = 0; i < outputs.size(); ++i)
        printGrowth(outputs.at(i).first, measured.at(i), withBaseline);
    return all ? 0 : 1;
}
