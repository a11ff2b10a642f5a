#pragma once

#include "app/aboutbox.h"
#include "app/tform1.h"
#include "experiments/definition.h"
#include "toolkit/dialogs.h"

#include <QList>
#include <QStringList>
#include <QTest>

#include <initializer_list>
#include <memory>
#include <utility>

// A registered experiment in a test's data table.
Q_DECLARE_METATYPE(const experiments::ExperimentDefinition *)

namespace testsupport {

// Every message box the program showed since the last take, in order.
// Nothing is shown for real: the boxes are captured and answered at once.
QList<toolkit::ShownMessage> takeMessages();
// The texts of the captured plain messages (error reports excluded).
QStringList takeMessageTexts();
// The texts of the captured error reports.
QStringList takeErrorReports();

// A data column "experiment" with a row "experiment N" for every registered
// experiment.
void addEveryExperimentRow();

// Drops the offscreen platform's warnings about what it cannot do (size
// hints, raising windows); every other message still reaches the test log.
void filterPlatformWarnings();

// A fresh main window and About box, as at program start, the window shown
// and active. Each test makes its own, so that readings and flags start
// from zero.
class FormFixture {
  public:
    FormFixture();
    // Also checks that the test left no modal window open.
    ~FormFixture();

    app::TForm1 &form() { return *m_form; }
    // The open experiment panel's session: its readings, flags and state.
    // Ends the run with a message when no panel is open.
    app::PanelSession &session() const;
    // The controls of the open panel or of the standard-values screen; every
    // slot is null while neither is open.
    const app::PanelControls &panel() const;

    // Types text key by key into whichever control has the focus, as a
    // keyboard would: a focus move in the middle sends the rest elsewhere.
    void type(const QString &keys);
    // Types each text in turn, starting in the focused control.
    void typeReadings(const QStringList &texts);
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void click(QWidget *widget);
    void doubleClick(QWidget *widget);
    // Triggers a menu item as a user's choice would.
    void choose(QAction *item);

    QWidget *focused() const;
    // The object name of the control with the focus; empty when none has it.
    QString focusName() const;

    // The edits of the open panel in the order of the experiment's fields,
    // and their texts in the same order.
    QList<toolkit::Edit *> fields(int experiment) const;
    QStringList fieldTexts(int experiment) const;

    // The instructor's way to set standard values: the standard-values screen
    // opened from the menu, each non-empty value typed into its edit, the
    // screen closed without a message. The window must be idle, with no panel
    // open.
    void enterStandards(const QString &first, const QString &second = {});

    // A panel driven as a user would: opened from the menu, readings typed
    // into its fields in their order, the compute button clicked; what the
    // window shows read back.
    void openExperiment(int experiment);
    // Types each non-empty text into the field of the open panel at the same
    // position, clicking the field first.
    void fill(int experiment, const QStringList &texts);
    void compute();
    QStringList report() const;

    // Empty while the window is idle as a closed panel leaves it: caption
    // "滴衡", the experiments menu enabled, the title label shown, the result
    // box, both buttons and the dots hidden, no control of a panel left and
    // both standard values forgotten; else the first thing that differs.
    QString notIdle() const;

  private:
    std::unique_ptr<app::TForm1> m_form;
    std::unique_ptr<app::TAboutBox> m_aboutBox;
};

// Readings in the order of the experiment's fields with some replaced:
// {number of the field's EntryEdit, reading}.
QStringList withReadings(int experiment, QStringList readings,
                         std::initializer_list<std::pair<int, const char *>> changes);

// Runs a suite on the offscreen platform with the locale under test and the
// message capture installed.
int runSuite(QObject &suite, int argc, char **argv);

} // namespace testsupport

#define DIHENG_TEST_MAIN(Suite)                                                                    \
    int main(int argc, char **argv) {                                                              \
        Suite suite;                                                                               \
        return testsupport::runSuite(suite, argc, argv);                                           \
    }
