#pragma once

#include "app/panel.h"
#include "app/panelsession.h"
#include "app/readingrules.h"
#include "experiments/definition.h"
#include "experiments/outcome.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

#include <QAction>
#include <QMenu>

#include <memory>

namespace app {

// The program title: the idle caption, and the caption of every message box.
inline const QString ProgramTitle = QStringLiteral("滴衡");

// The main window. It holds the menu, the design-time controls and the
// result report, and builds each registered experiment's panel from its
// definition and its layout; one set of handlers serves every panel. The
// panel open holds its readings and controls in the window's panel session.
class TForm1 : public toolkit::Form {
    Q_OBJECT
  public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Design-time controls.
    toolkit::Label *background;
    toolkit::Memo *ResultBox;
    toolkit::Button *Button2;
    toolkit::Button *Button3;
    toolkit::Image *Image1;
    toolkit::Image *Image2;

    QMenu *ExperimentsMenu = nullptr;
    // The experiments' menu (N1), its separator (N10), the standard values
    // (N11), About (N8) and Exit (N9).
    QAction *N1 = nullptr, *N8 = nullptr, *N9 = nullptr, *N10 = nullptr, *N11 = nullptr;
    // One menu item for each registered experiment, in the registry's order.
    QList<QAction *> experimentActions;

    // The relative-error text of the last successful computation.
    QString ErrorText;

    // The open experiment panel, null while none is open.
    PanelSession *session() const { return m_session.get(); }
    // The standard-values screen's controls, null while it is closed.
    const PanelControls *standardsScreen() const { return m_standardsScreen.get(); }
    // The standard values in force: set on their screen, measured against by
    // the next panel opened, forgotten as it closes.
    const entry::Standards &standards() const { return m_standards; }

  private:
    // The menu items About, Exit and the standard values; a double click on
    // the result box.
    void N8Click();
    void N9Click();
    void N11Click();
    void ShowRError();

    // The standard-values screen: its two edits and its close button.
    void Standard1Change();
    void Standard2Change();
    void StandardsCloseClick();

    void createMenu();
    void createDesignControls();

    // A registered experiment's panel, built from its definition and its
    // layout, and the handlers of its buttons.
    void openExperiment(const experiments::ExperimentDefinition &experiment);
    void computeClick();
    void nextStudentClick();
    void closeClick();
    void startNextSample();
    // The compute button of a panel with samples: after a result it starts
    // the next sample, else it shows what compute returns and, for a result,
    // turns into the next-sample button.
    void computeSample(const std::function<experiments::Outcome<experiments::Results>()> &compute);
    // What the panels share: the window buttons and dots after the panel, the
    // next student's emptied fields and the window left idle on close.
    void clearForNextStudent();
    void closePanel();
    // Where the focus goes when a field of the session's panel is complete.
    static FocusRoad focusRoad(const PanelSession &session,
                               const experiments::FieldDefinition &field);

    // Panel building, in the order the layout gives: parent, position
    // and size, caption, font; an edit's rules are bound right after its font.
    void openPanel(const QString &name);
    void showStandardDots(bool bothStandards);
    void showResultBox();
    void showPanelButtons(std::function<void()> nextStudent, std::function<void()> close);
    // Each control goes into its slot of the open panel's controls, whose
    // name it takes as its object name.
    toolkit::GroupBox *createGroup(QPointer<toolkit::GroupBox> &slot, const QString &caption,
                                   int left, int top, int width, int height);
    toolkit::Label *createLabel(QPointer<toolkit::Label> &slot, QWidget *parent,
                                const QString &caption, int left, int top);
    // focusFirst: the edit takes the focus once sized, before its font is set.
    toolkit::Edit *createEdit(QPointer<toolkit::Edit> &slot, QWidget *parent, int left, int top,
                              const experiments::FieldDefinition &field, bool focusFirst = false);
    toolkit::Button *createButton(QPointer<toolkit::Button> &slot, QWidget *parent,
                                  const QString &caption, int left, int top,
                                  std::function<void()> onClick);

    // The result report: entries formatted first, so that a value that
    // cannot be formatted leaves the box as it was.
    void writeReport(const QList<experiments::ReportEntry> &entries);
    void finishReport(const QString &errorText);
    // What a computation returned: the report and its hint, or the refusal.
    // Tells whether there was a result.
    bool showOutcome(const experiments::Outcome<experiments::Results> &outcome);
    // A refusal: its message, the fields it empties emptied and their flags
    // cleared, the focus on its field.
    void showRefusal(const experiments::Refusal &refusal);
    // The compute button of experiments 3 to 6 turns into a next-sample
    // button after a result, and back when the next sample starts.
    void enterNextSampleMode();
    void leaveNextSampleMode();

    // A standardisation entered in groups (experiment 5).
    // Counts the group the computation returned and reports its
    // concentration; or shows its refusal. Tells whether it was counted.
    bool addGroup(const experiments::Outcome<experiments::GroupResult> &outcome);
    // The 下一组 and 完 成 buttons.
    void nextGroupClick();
    void finishClick();

    entry::Standards m_standards;
    // Made as a panel opens and destroyed, with the controls it built, as it
    // closes: no control or reading of a closed panel outlives it.
    std::unique_ptr<PanelSession> m_session;
    std::unique_ptr<PanelControls> m_standardsScreen;
};

} // namespace app
