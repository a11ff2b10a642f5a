// A whole day at the bench, and a term of them: seeded random use of the
// real window (keys, pastes, clicks on every button and field, double-clicks
// on the result box, every experiment, the standard-values screen and the
// About box) for millions of events. Prints, for each block of events, the
// time the block took and the resident size at its end; the last block
// should cost what the first did. The goal is printed, never enforced.
//
//   bench_soak [events] [block]      (default 10,000,000 events in blocks of 100,000)

#include "driver.h"

#include "toolkit/dialogs.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

namespace {

double mebibytes(qint64 bytes) {
    return double(bytes) / (1024.0 * 1024.0);
}

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

const char *const Pastes[] = {"16.5432", "24.85", "0.0000", "-1.2345", "1e400", "abc",
                              "1,5",     "",      "25.10",  "1.2.3",   "0.0001"};

class Monkey {
  public:
    explicit Monkey(app::TForm1 &form) : m_form(form), m_random(20261213) {}

    // Draws one number from 0 to 99 and splits it into shares of the event mix: 45 single
    // characters, 12 editing and movement keys, 15 typed numbers, 3 pastes, 17 clicks, 2
    // double-clicks, 2 About boxes and 4 menu choices. The menu choice happens only while N1 is
    // enabled; otherwise that draw does nothing.
    void event() {
        const int kind = below(100);
        if (kind < 45) {
            // Digits appear three times over, so they outweigh the punctuation and letters. sizeof
            // counts the closing zero, and subtracting one keeps it from being drawn, which leaves
            // 44 characters to choose from.
            static const char keys[] = "0123456789012345678901234567890.....,eE+-ax ";
            QTest::keyClick(keyTarget(), keys[below(int(sizeof keys) - 1)]);
        } else if (kind < 57) {
            static const Qt::Key keys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Tab,
                                           Qt::Key_Backtab,   Qt::Key_Return, Qt::Key_Space,
                                           Qt::Key_Left,      Qt::Key_Home,   Qt::Key_End};
            // The 9 matches the number of entries in keys. Backtab is sent with Shift, as a real
            // keyboard produces it.
            const Qt::Key key = keys[below(9)];
            QTest::keyClick(keyTarget(), key,
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (kind < 72) {
            const bool mass = below(100) < 60;
            // Draws a value from 0 up to but not including 40. The 60% branch writes it with four
            // decimals (for example 16.5432) and the rest with two (for example 24.85), and each
            // character is then typed on its own.
            const double value = std::uniform_real_distribution<double>(0, 40)(m_random);
            for (const QChar c : QString::number(value, 'f', mass ? 4 : 2))
                QTest::keyClick(keyTarget(), c.toLatin1());
        } else if (kind < 75) {
            // The 11 matches the number of entries in Pastes, so every entry can be drawn, the
            // empty one included.
            QGuiApplication::clipboard()->setText(QLatin1String(Pastes[below(11)]));
            QTest::keyClick(keyTarget(), Qt::Key_V, Qt::ControlModifier);
        } else if (kind < 92) {
            // The list is rebuilt on every click because panels open and close and change what is
            // visible and enabled. Only line edits, push buttons and the result box are
            // candidates.
            QList<QWidget *> widgets;
            for (QWidget *w : m_form.client()->findChildren<QWidget *>()) {
                if (w->isVisible() && w->isEnabled() &&
                    (qobject_cast<QLineEdit *>(w) || qobject_cast<QPushButton *>(w) ||
                     w == m_form.ResultBox))
                    widgets.append(w);
            }
            if (!widgets.isEmpty())
                QTest::mouseClick(widgets[below(int(widgets.size()))], Qt::LeftButton);
        } else if (kind < 94) {
            // The double-click goes to the viewport, because in a scroll area the viewport is the
            // widget that receives mouse events.
            if (m_form.ResultBox->isVisible())
                QTest::mouseDClick(m_form.ResultBox->viewport(), Qt::LeftButton);
        } else if (kind < 96) {
            about();
        } else if (m_form.N1->isEnabled()) {
            // Every experiment, and the standard-values screen as often as
            // two of them.
            QList<QAction *> items = m_form.experimentActions;
            items << m_form.N11 << m_form.N11;
            // The trigger is queued and then delivered by the processEvents that follows, so a
            // panel or dialog it opens starts from the event loop.
            QMetaObject::invokeMethod(items[below(int(items.size()))], &QAction::trigger,
                                      Qt::QueuedConnection);
            QCoreApplication::processEvents();
        }
    }

  private:
    // The distribution includes both ends, so the upper bound is n - 1 and n must be at least 1;
    // below(100) gives 0 to 99.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    // Keys go to whichever widget has the focus, and to the form when no widget has it.
    QWidget *keyTarget() {
        QWidget *focused = QApplication::focusWidget();
        return focused ? focused : static_cast<QWidget *>(&m_form);
    }

    // The About box is modal: it is answered with Enter from inside its loop.
    void about() {
        // Both calls are queued, and they are delivered in order. The trigger runs first and opens
        // the modal box, so the lambda is delivered from inside the box's own loop. If the box is
        // not the active modal widget by then, the lambda does nothing.
        QMetaObject::invokeMethod(m_form.N8, &QAction::trigger, Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            &m_form,
            [] {
                QWidget *box = app::AboutBox;
                if (!box || QApplication::activeModalWidget() != box)
                    return;
                (void)QTest::qWaitFor([box] { return QApplication::activeWindow() == box; });
                QWidget *focused = QApplication::focusWidget();
                QTest::keyClick(focused ? focused : box, Qt::Key_Return);
                // When Enter did not close the box, done ends its loop anyway, so the monkey never
                // waits inside the dialog.
                if (box->isVisible())
                    app::AboutBox->done(QDialog::Rejected);
            },
            Qt::QueuedConnection);
        // Afterwards it waits at most one second for the main form to become the active window
        // again, so the next event does not land on a closing dialog.
        QCoreApplication::processEvents();
        (void)QTest::qWaitFor([this] { return QApplication::activeWindow() == &m_form; }, 1000);
    }

    app::TForm1 &m_form;
    std::mt19937_64 m_random;
};

} // namespace

int main(int argc, char **argv) {
    // A missing argument gives the default; an argument that does not parse becomes 0 from atoll
    // and is raised to 1.
    const long long events = argc > 1 ? std::max(1LL, std::atoll(argv[1])) : 10000000LL;
    const long long block = argc > 2 ? std::max(1LL, std::atoll(argv[2])) : 100000LL;
    bench::Driver driver(argc, argv);
    // Random use meets every message the program has; they are counted, not
    // shown.
    long long messages = 0;
    // This sink is installed after the Driver's constructor has installed its own, so messages are
    // counted here and the soak run does not stop on them.
    toolkit::setMessageSink([&messages](const toolkit::ShownMessage &) { ++messages; });
    Monkey monkey(driver.form());

    std::printf("Random use of the window, %lld events in blocks of %lld: time and processor "
                "time per %lld events, resident size at the end of each block\n",
                events, block, block);
    std::printf("  %12s %10s %10s %12s\n", "events", "wall s", "cpu s", "resident MiB");
    std::fflush(stdout);

    double firstWall = 0, firstCpu = 0, lastWall = 0, lastCpu = 0;
    qint64 firstResident = 0, lastResident = 0;
    long long done = 0;
    int blocks = 0;
    while (done < events) {
        // The last block holds what is left over. For example, 250,000 events in blocks of 100,000
        // give rows of 100,000, 100,000 and 50,000 events.
        const long long count = std::min(block, events - done);
        QElapsedTimer wall;
        wall.start();
        // The processor time covers every thread of the process, measured from the same point as
        // the wall clock.
        const double cpuStart = processCpuSeconds();
        for (long long i = 0; i < count; ++i)
            monkey.event();
        done += count;
        lastWall = double(wall.nsecsElapsed()) / 1e9;
        lastCpu = processCpuSeconds() - cpuStart;
        // residentBytes gives -1 when statm cannot be read. The firstResident > 0 test then makes
        // the memory ratio 1.
        lastResident = bench::Driver::residentBytes();
        // The post-increment makes this true only on the first pass, so the first block is the
        // baseline for every ratio.
        if (blocks++ == 0) {
            firstWall = lastWall;
            firstCpu = lastCpu;
            firstResident = lastResident;
        }
        std::printf("  %12lld %10.2f %10.2f %12.2f\n", done, lastWall, lastCpu,
                    mebibytes(lastResident));
        std::fflush(stdout);
    }
    // For example, a first block of 2.00 s and a last block of 2.15 s give 1.075, which counts as
    // met.
    const auto verdict = [](double ratio) { return ratio <= 1.10 ? "met" : "MISSED"; };
    // A first figure of zero gives a ratio of 1 rather than a division by zero.
    const double wallRatio = firstWall > 0 ? lastWall / firstWall : 1;
    const double cpuRatio = firstCpu > 0 ? lastCpu / firstCpu : 1;
    const double residentRatio =
        firstResident > 0 ? double(lastResident) / double(firstResident) : 1;
    std::printf("  last block against the first: wall %.2fx, cpu %.2fx, resident %.2fx "
                "(%+.2f MiB) (goal <= 1.10x: %s, %s, %s)\n",
                wallRatio, cpuRatio, residentRatio, mebibytes(lastResident - firstResident),
                verdict(wallRatio), verdict(cpuRatio), verdict(residentRatio));
    std::printf("  %lld messages shown on the way\n", messages);
    return 0;
}
