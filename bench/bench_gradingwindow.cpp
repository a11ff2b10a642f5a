// The grading window with a class sheet: the time from opening a 200-row
// sheet to its table and histogram shown (goal under 0.3 s), and a
// 100,000-row sheet opened while a 10 ms timer measures how long the event
// loop ever waits (goal: never more than 50 ms). Measures; asserts nothing.
//
//   bench_gradingwindow [runs] [rows of the big sheet]   (defaults 10, 100000)

#include "app/grading/gradingwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

// A made-up class of experiment 1 with the template's headings: readings
// scattered around one titre, about one student in forty refused.
bool writeClass(const QString &path, int students) {
    std::mt19937 random(2026);
    std::uniform_real_distribution<double> first(15.5, 18.5);
    std::uniform_real_distribution<double> taken(1.30, 1.36);
    std::normal_distribution<double> spread(0, 1);
    std::uniform_int_distribution<int> fault(0, 39);
    QByteArray text = "学号,姓名,碳酸钠初始质量,碳酸钠终了质量,标定体积,测定体积\r\n";
    for (int i = 0; i < students; ++i) {
        const double mass = first(random);
        const double used = taken(random);
        const double standardise = 24.85 * used / 1.3278 * (1 + 0.0015 * spread(random));
        const double measure = 25.10 * (1 + 0.0025 * spread(random));
        text += QStringLiteral("2026%1,学生%2,%3,%4,%5,%6\r\n")
                    .arg(i + 1, 7, 10, QLatin1Char('0'))
                    .arg(i + 1)
                    .arg(mass, 0, 'f', 4)
                    .arg(mass - used, 0, 'f', fault(random) == 0 ? 3 : 4)
                    .arg(standardise, 0, 'f', 2)
                    .arg(measure, 0, 'f', 2)
                    .toUtf8();
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Opens the sheet in the window, with the standard value typed first so
// that the histogram has bars; the milliseconds until the class is shown
// and painted.
double openAndShow(app::gradingwindow::GradingWindow &window, const QString &path) {
    QSignalSpy shown(&window, &app::gradingwindow::GradingWindow::classShown);
    QElapsedTimer clock;
    clock.start();
    window.openSheet(path);
    if (!shown.wait(600000))
        return -1;
    // The table and the chart painted.
    window.repaint();
    QApplication::processEvents();
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    int bigRows = argc > 2 ? std::max(1, atoi(argv[2])) : 100000;
    if (const QByteArray rows = qgetenv("DIHENG_BENCH_ROWS"); !rows.isEmpty())
        bigRows = std::max(1, rows.toInt());
    QTemporaryDir folder;
    const QString small = folder.filePath(QStringLiteral("class200.csv"));
    const QString big = folder.filePath(QStringLiteral("class-big.csv"));
    if (!writeClass(small, 200) || !writeClass(big, bigRows)) {
        std::fprintf(stderr, "cannot write the class sheets\n");
        return 1;
    }

    app::gradingwindow::GradingWindow window;
    window.resize(1280, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    // The standard value through its edit, as an instructor gives it.
    auto *standard = window.findChild<QWidget *>(QStringLiteral("standard1Edit"));
    standard->setFocus();
    QTest::keyClicks(standard, QStringLiteral("0.1010"));

    QList<double> times;
    for (int run = 0; run < runs; ++run)
        times.append(openAndShow(window, small));
    std::sort(times.begin(), times.end());
    std::printf("200-row sheet opened to table and chart shown: median %.1f ms, best %.1f ms, "
                "worst %.1f ms over %d runs (goal under 300 ms)\n",
                times.at(times.size() / 2), times.first(), times.last(), runs);

    // The event loop's longest wait while the big sheet is read and graded.
    QElapsedTimer sinceTick;
    QElapsedTimer sinceOpen;
    qint64 longestGapNs = 0;
    qint64 longestGapEndNs = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, &window, [&] {
        if (sinceTick.nsecsElapsed() > longestGapNs) {
            longestGapNs = sinceTick.nsecsElapsed();
            longestGapEndNs = sinceOpen.nsecsElapsed();
        }
        sinceTick.start();
    });
    QObject::connect(&window, &app::gradingwindow::GradingWindow::classShown, &window, [&] {
        std::printf("  shown at %.0f ms\n", double(sinceOpen.nsecsElapsed()) / 1e6);
    });
    sinceOpen.start();
    sinceTick.start();
    ticker.start();
    const double bigMs = openAndShow(window, big);
    longestGapNs = std::max(longestGapNs, sinceTick.nsecsElapsed());
    ticker.stop();
    std::printf("%d-row sheet opened in %.0f ms; longest wait of a 10 ms timer %.1f ms, "
                "ending %.0f ms after the opening (goal: the event loop answers within 50 ms)\n",
                bigRows, bigMs, double(longestGapNs) / 1e6, double(longestGapEndNs) / 1e6);
    return bigMs < 0 || times.first() < 0 ? 1 : 0;
}
