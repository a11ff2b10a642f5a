// The grading window with a class sheet: the time from opening a 200-row
// sheet to its table and histogram shown (goal under 0.3 s), and a
// 100,000-row sheet opened and regraded with a new standard value while a
// 10 ms timer measures how long the event loop ever waits (goal: never more
// than 50 ms). A wait on a busy machine is partly the GUI thread's own work
// and partly its waiting for a core other programs hold: the time it worked
// is given beside each wait. Measures; asserts nothing.
//
//   bench_gradingwindow [runs] [rows of the big sheet]   (defaults 10, 100000;
//   the big sheet is opened and regraded runs / 3 times, 1 to 5)

#include "app/grading/gradingwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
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

// The calling thread's time on a core and its time waiting for one while
// it could run, in ns, as Linux counts them (/proc/thread-self/schedstat).
struct ThreadTimes {
    qint64 runNs = 0;
    qint64 queuedNs = 0;
};

ThreadTimes threadTimes() {
    ThreadTimes times;
    if (FILE *file = std::fopen("/proc/thread-self/schedstat", "r")) {
        long long run = 0;
        long long queued = 0;
        if (std::fscanf(file, "%lld %lld", &run, &queued) == 2)
            times = {run, queued};
        std::fclose(file);
    }
    return times;
}

// The event loop's longest wait: a 10 ms timer on the GUI thread notes how
// long it ever waited between two ticks, and when. On a busy machine a wait
// is partly the GUI thread's own work and partly its waiting for a core
// that other programs hold: the longest wait is given with both, and the
// most the GUI thread worked within any one wait.
class GapMeter {
  public:
    struct Waits {
        // The longest wait, the GUI thread's time on a core in it and its
        // time waiting for one.
        double longestMs = 0;
        double longestRunMs = 0;
        double longestQueuedMs = 0;
        double endingMs = 0;
        // The most time on a core the GUI thread took within one wait.
        double busiestMs = 0;
    };

    explicit GapMeter(QObject *context) {
        m_ticker.setInterval(10);
        QObject::connect(&m_ticker, &QTimer::timeout, context, [this] { tick(); });
    }
    void start() {
        m_waits = {};
        m_since.start();
        m_sinceTick.start();
        m_atTick = threadTimes();
        m_ticker.start();
    }
    // The waits since start, the one still running included.
    Waits stop() {
        tick();
        m_ticker.stop();
        return m_waits;
    }

  private:
    void tick() {
        const double gap = double(m_sinceTick.nsecsElapsed()) / 1e6;
        const ThreadTimes now = threadTimes();
        const double run = double(now.runNs - m_atTick.runNs) / 1e6;
        const double queued = double(now.queuedNs - m_atTick.queuedNs) / 1e6;
        if (gap > m_waits.longestMs) {
            m_waits.longestMs = gap;
            m_waits.longestRunMs = run;
            m_waits.longestQueuedMs = queued;
            m_waits.endingMs = double(m_since.nsecsElapsed()) / 1e6;
        }
        m_waits.busiestMs = std::max(m_waits.busiestMs, run);
        m_sinceTick.start();
        m_atTick = now;
    }

    QTimer m_ticker;
    QElapsedTimer m_since;
    QElapsedTimer m_sinceTick;
    ThreadTimes m_atTick;
    Waits m_waits;
};

// Waits for the next class shown after action, then paints the window and
// lets the event loop run a little longer for the work a view does late
// (its delayed layout, the chart's scene); the milliseconds until the class
// was shown and painted, or -1.
double showAfter(app::gradingwindow::GradingWindow &window, const std::function<void()> &action) {
    QSignalSpy shown(&window, &app::gradingwindow::GradingWindow::classShown);
    QElapsedTimer clock;
    clock.start();
    action();
    if (!shown.wait(600000))
        return -1;
    // The table and the chart painted.
    window.repaint();
    QApplication::processEvents();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    QTest::qWait(300);
    return ms;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    int bigRows = argc > 2 ? std::max(1, atoi(argv[2])) : 100000;
    if (const QByteArray rows = qgetenv("DIHENG_BENCH_ROWS"); !rows.isEmpty())
        bigRows = std::max(1, rows.toInt());
    // The big sheet is opened and regraded fewer times: each takes seconds.
    const int bigRuns = std::clamp(runs / 3, 1, 5);
    QTemporaryDir folder;
    // The window remembers its rubric and recent files: here, not in the
    // user's settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       folder.filePath(QStringLiteral("settings")));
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
    // The standard value through its edit, as an instructor gives it, and
    // marks by the rubric, so that every column and the chart's bands are
    // there.
    auto *standard = window.findChild<QLineEdit *>(QStringLiteral("standard1Edit"));
    standard->setFocus();
    QTest::keyClicks(standard, QStringLiteral("0.1010"));
    window.findChild<QCheckBox *>(QStringLiteral("rubricBox"))->setChecked(true);

    QList<double> times;
    for (int run = 0; run < runs; ++run)
        times.append(showAfter(window, [&] { window.openSheet(small); }));
    std::sort(times.begin(), times.end());
    std::printf("200-row sheet opened to table and chart shown: median %.1f ms, best %.1f ms, "
                "worst %.1f ms over %d runs (goal under 300 ms)\n",
                times.at(times.size() / 2), times.first(), times.last(), runs);

    // The event loop's longest wait while the big sheet is read, graded and
    // shown, and again while a new standard value regrades it.
    GapMeter gaps(&window);
    struct Figures {
        QList<double> shownMs, longestMs, busiestMs;
        void add(double shown, const GapMeter::Waits &waits) {
            shownMs.append(shown);
            longestMs.append(waits.longestMs);
            busiestMs.append(waits.busiestMs);
        }
    };
    Figures opening;
    Figures regrading;
    bool failed = times.first() < 0;
    const auto measure = [&](Figures &figures, const char *what,
                             const std::function<void()> &action) {
        gaps.start();
        const double shown = showAfter(window, action);
        const GapMeter::Waits waits = gaps.stop();
        figures.add(shown, waits);
        failed = failed || shown < 0;
        std::printf("  %s shown after %.0f ms; longest wait %.1f ms ending at %.0f ms (GUI "
                    "thread on a core %.1f ms of it, waiting for one %.1f ms); the most the GUI "
                    "thread worked in one wait %.1f ms\n",
                    what, shown, waits.longestMs, waits.endingMs, waits.longestRunMs,
                    waits.longestQueuedMs, waits.busiestMs);
    };
    for (int run = 0; run < bigRuns; ++run) {
        measure(opening, "opening:  ", [&] { window.openSheet(big); });
        measure(regrading, "regrading:", [&] {
            standard->setText(run % 2 == 0 ? QStringLiteral("0.1012") : QStringLiteral("0.1010"));
        });
    }
    const auto report = [&](const Figures &figures, const char *what) {
        std::printf("%d-row sheet %s in %.0f ms; longest wait of a 10 ms timer %.1f ms, the "
                    "most the GUI thread worked in one wait %.1f ms (medians of %d runs; goal: "
                    "the event loop answers within 50 ms)\n",
                    bigRows, what, median(figures.shownMs), median(figures.longestMs),
                    median(figures.busiestMs), bigRuns);
    };
    report(opening, "opened");
    report(regrading, "regraded");
    return failed ? 1 : 0;
}
