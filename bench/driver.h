#pragma once

#include "app/aboutbox.h"
#include "app/tform1.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace bench {

// What a user does in one panel or on the standard-values screen: the
// experiment whose menu item opens it (0: the standard-values screen), then
// the readings typed key by key into whichever field has the focus, and
// clicks, written "@ObjectName", in the order a student goes. The last step
// computes (or, on the screen, confirms).
struct PanelScript {
    QString name;
    int experiment;
    QStringList steps;
    // Leaves the panel ready for the next entry (next student); empty for the
    // screen, which closes with its last step.
    QString nextEntry;
};

// Every registered experiment's panel, then the standard-values screen. A
// registered experiment without a script ends the benchmark with an error.
const QList<PanelScript> &panelScripts();

// The program as main() sets it up, with message boxes captured instead of
// shown: any message is a fault of the script, and ends the benchmark.
class Driver {
  public:
    Driver(int &argc, char **argv);
    ~Driver();

    app::TForm1 &form() { return *m_form; }

    void open(const PanelScript &script);
    // Runs the steps once. onEvent is called after each key and after the
    // compute click with the time its handling took: wall-clock time, and the
    // processor time of this thread, which leaves out the moments another
    // process of a busy machine had the processor. The events the handling
    // posted (the repaint) are then run, untimed.
    struct Timing {
        qint64 wallNs = 0;
        qint64 cpuNs = 0;
        bool computeClick = false;
    };
    void enter(const PanelScript &script, const std::function<void(const Timing &)> &onEvent = {});
    void nextEntry(const PanelScript &script);
    void close(const PanelScript &script);

    // Resident set size of this process, in bytes.
    static qint64 residentBytes();

  private:
    void click(const QString &name, const std::function<void(const Timing &)> &onEvent, bool last);
    void failOnMessages(const QString &where);

    std::unique_ptr<QApplication> m_application;
    std::unique_ptr<app::TForm1> m_form;
    std::unique_ptr<app::TAboutBox> m_aboutBox;
};

// Median and 99th percentile of a sample, in microseconds.
struct Spread {
    double medianUs = 0;
    double p99Us = 0;
};
Spread spreadOf(std::vector<qint64> nanoseconds);

} // namespace bench
