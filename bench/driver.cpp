/*
 * Runs the real main window under test input for the benchmarks. The constructor picks the
 * offscreen platform when none is set, builds the application, the form and the About box, then
 * shows the form and waits for it to be exposed. Scripts are used in the order open, enter,
 * nextEntry and close. enter types each character into the focused widget or clicks a named
 * control, timing every event with a Stopwatch. Every message the program shows goes into a shared
 * list, and the next failOnMessages ends the process with that list. residentBytes and spreadOf
 * turn the samples into figures.
 */
#include "driver.h"

#include "experiments/registry.h"
#include "numbers/numeric.h"
#include "toolkit/application.h"
#include "toolkit/dialogs.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

namespace bench {

namespace {

// Filled by the sink installed in the constructor. Any entry makes the next failOnMessages end the
// process.
QStringList s_messages;
QtMessageHandler s_defaultHandler = nullptr;

// Drops the offscreen platform's warnings about what it cannot do.
void dropPlatformNoise(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    // Only warnings that begin with this text are dropped; every other message goes on to the
    // handler that was installed before.
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support ")))
        return;
    s_defaultHandler(type, context, text);
}

// Counts the calling thread only, so work done on other threads is not part of an event's
// processor time.
qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Times one event the user causes.
class Stopwatch {
  public:
    // Both clocks start when the Stopwatch is built, and read measures from that point without
    // stopping them.
    Stopwatch() : m_cpu(threadCpuNs()) { m_wall.start(); }
    Driver::Timing read() const {
        Driver::Timing timing;
        timing.wallNs = m_wall.nsecsElapsed();
        timing.cpuNs = threadCpuNs() - m_cpu;
        return timing;
    }

  private:
    QElapsedTimer m_wall;
    qint64 m_cpu;
};

// Posted events are delivered first and then whatever else is pending, so each keystroke's effects
// have landed before the next one is timed.
void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

const QList<PanelScript> &panelScripts() {
    // A function-local static, so the list is built and checked once, on the first call.
    static const QList<PanelScript> scripts = [] {
        // A step that starts with @ names a child widget to click; any other step is typed one
        // character at a time. nextEntry names the button for the next student. The
        // standard-values script uses number 0 and has no nextEntry.
        const QList<PanelScript> written = {
            {QStringLiteral("experiment 1"),
             1,
             {"16.5432", "15.2154", "24.85", "25.10", "@CalcButton"},
             QStringLiteral("@Button2")},
            {QStringLiteral("experiment 2"),
             2,
             {"18.5463", "18.2863", "25.48", "18.36", "12.12", "@CalcButton"},
             QStringLiteral("@Button2")},
            {QStringLiteral("experiment 3"),
             3,
             {"21.4732", "19.8174", "25.12", "14.3620", "14.1620", "28.90", "@CalcButton"},
             QStringLiteral("@Button2")},
            {QStringLiteral("experiment 4"),
             4,
             {"15.2345", "13.7654", "20.1234", "19.9234", "25.00", "@CalcButton"},
             QStringLiteral("@Button2")},
            {QStringLiteral("experiment 5"),
             5,
             {"15.2345", "15.0345", "30.00", "@FinishButton", "20.1234", "20.0234", "25.00",
              "@CalcButton"},
             QStringLiteral("@Button2")},
            {QStringLiteral("experiment 6"),
             6,
             {"14.5678", "14.0678", "25.1234", "25.4321", "@CalcButton"},
             QStringLiteral("@Button2")},
            {QStringLiteral("standard values"),
             0,
             {"0.1850", "@EntryEdit2", "0.2000", "@Button3"},
             QString()},
        };
        // The order follows the registry. A registered experiment without a script ends the
        // process, a nonzero script with no registered experiment is left out, and the number-0
        // scripts come last.
        QList<PanelScript> ordered;
        for (const experiments::ExperimentDefinition *experiment :
             experiments::registeredExperiments()) {
            const auto script =
                std::find_if(written.begin(), written.end(), [experiment](const PanelScript &s) {
                    return s.experiment == experiment->number;
                });
            if (script == written.end()) {
                std::fprintf(stderr, "no benchmark script for experiment %d\n", experiment->number);
                std::exit(1);
            }
            ordered.append(*script);
        }
        for (const PanelScript &script : written) {
            if (script.experiment == 0)
                ordered.append(script);
        }
        return ordered;
    }();
    return scripts;
}

// The platform must be chosen before the application object is built, and an existing setting is
// kept.
Driver::Driver(int &argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    s_defaultHandler = qInstallMessageHandler(dropPlatformNoise);
    m_application = std::make_unique<toolkit::Application>(argc, argv);
    toolkit::setApplicationTitle(app::ProgramTitle);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // The locale is Chinese, but the decimal separator is forced to '.' so that scripted values
    // such as 16.5432 are read as intended.
    numbers::setDecimalSeparator(QLatin1Char('.'));
    toolkit::setMessageSink(
        [](const toolkit::ShownMessage &message) { s_messages.append(message.text); });
    m_form = std::make_unique<app::TForm1>();
    m_aboutBox = std::make_unique<app::TAboutBox>();
    // The soak monkey finds the About box through this global, and it points at the box this
    // Driver owns.
    app::AboutBox = m_aboutBox.get();
    m_form->show();
    // Making the form active lets focusWidget report one of its widgets, and enter relies on that
    // before any click.
    QApplication::setActiveWindow(m_form.get());
    if (!QTest::qWaitForWindowExposed(m_form.get())) {
        std::fprintf(stderr, "the main window was not exposed\n");
        std::exit(1);
    }
    settle();
}

// The About box is released before the form, in that order whatever the declaration order of the
// members.
Driver::~Driver() {
    m_aboutBox.reset();
    m_form.reset();
}

// Falls back to N11, the standard-values screen, when no registered number matches. Otherwise it
// takes the action at the matching registry index, which assumes experimentActions runs parallel
// to the registry.
void Driver::open(const PanelScript &script) {
    QAction *item = m_form->N11;
    const auto &registered = experiments::registeredExperiments();
    for (qsizetype i = 0; i < registered.size(); ++i) {
        if (registered.at(i)->number == script.experiment)
            item = m_form->experimentActions.at(i);
    }
    item->trigger();
    settle();
    failOnMessages(QStringLiteral("opening ") + script.name);
}

void Driver::enter(const PanelScript &script, const std::function<void(const Timing &)> &onEvent) {
    for (qsizetype i = 0; i < script.steps.size(); ++i) {
        const QString &step = script.steps[i];
        if (step.startsWith(QLatin1Char('@'))) {
            click(step.mid(1), onEvent, i == script.steps.size() - 1);
            continue;
        }
        for (const QChar c : step) {
            QWidget *target = QApplication::focusWidget();
            if (!target) {
                std::fprintf(stderr, "%s: no control has the focus\n", qPrintable(script.name));
                std::exit(1);
            }
            const Stopwatch stopwatch;
            // Only the key press is timed. The release and the settling that follows fall outside
            // the figure.
            QTest::keyPress(target, c.toLatin1());
            const Timing timing = stopwatch.read();
            // The press may have moved the focus, so the release goes to the widget that has the
            // focus now.
            QTest::keyRelease(QApplication::focusWidget() ? QApplication::focusWidget() : target,
                              c.toLatin1());
            settle();
            if (onEvent)
                onEvent(timing);
        }
    }
    failOnMessages(script.name);
    // Every script that has a next-entry button must leave lines in the result box.
    if (!script.nextEntry.isEmpty() && m_form->ResultBox->lines().isEmpty()) {
        std::fprintf(stderr, "%s: no report\n", qPrintable(script.name));
        std::exit(1);
    }
}

void Driver::click(const QString &name, const std::function<void(const Timing &)> &onEvent,
                   bool last) {
    auto *control = m_form->findChild<QWidget *>(name);
    if (!control || !control->isVisible() || !control->isEnabled()) {
        std::fprintf(stderr, "%s cannot be clicked\n", qPrintable(name));
        std::exit(1);
    }
    const Stopwatch stopwatch;
    QTest::mouseClick(control, Qt::LeftButton);
    Timing timing = stopwatch.read();
    settle();
    // Only a CalcButton that is the script's last step is reported. Earlier clicks, such as
    // experiment 5's FinishButton, are carried out but not timed into onEvent.
    timing.computeClick = last && name == QLatin1String("CalcButton");
    if (onEvent && timing.computeClick)
        onEvent(timing);
}

void Driver::nextEntry(const PanelScript &script) {
    if (!script.nextEntry.isEmpty())
        click(script.nextEntry.mid(1), {}, false);
    failOnMessages(script.name + QStringLiteral(", next student"));
}

void Driver::close(const PanelScript &script) {
    // Scripts without nextEntry, such as the standard-values script, click Button3 themselves as
    // their last step. N1 being enabled again is the sign that the panel has closed.
    if (!script.nextEntry.isEmpty())
        click(QStringLiteral("Button3"), {}, false);
    failOnMessages(script.name + QStringLiteral(", close"));
    if (!m_form->N1->isEnabled()) {
        std::fprintf(stderr, "%s did not close\n", qPrintable(script.name));
        std::exit(1);
    }
}

void Driver::failOnMessages(const QString &where) {
    if (s_messages.isEmpty())
        return;
    std::fprintf(stderr, "%s: unexpected message \"%s\"\n", qPrintable(where),
                 qPrintable(s_messages.join(QStringLiteral("\", \""))));
    std::exit(1);
}

qint64 Driver::residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm counts resident pages. For example, 5,000 pages of 4,096 bytes
    // give 20,480,000 bytes.
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

Spread spreadOf(std::vector<qint64> nanoseconds) {
    Spread spread;
    if (nanoseconds.empty())
        return spread;
    std::sort(nanoseconds.begin(), nanoseconds.end());
    const size_t n = nanoseconds.size();
    // For n = 10, ceil(9.9) - 1 gives index 9, the largest sample; for n = 1 it gives index 0. The
    // min keeps the index inside the vector.
    const size_t p99 = std::min(n - 1, size_t(std::ceil(0.99 * double(n))) - 1);
    // For an even count this takes the upper of the two middle samples; for n = 4 it is index 2.
    spread.medianUs = double(nanoseconds[n / 2]) / 1e3;
    spread.p99Us = double(nanoseconds[p99]) / 1e3;
    return spread;
}

} // namespace bench
