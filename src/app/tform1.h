#pragma once

#include "app/entrystate.h"
#include "app/panel.h"
#include "experiments/exp5.h"
#include "experiments/outcome.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

#include <QAction>
#include <QMenu>

namespace app {

// The program title: the idle caption, and the caption of every message box.
inline const QString ProgramTitle = QStringLiteral("滴衡");

// The main window. It holds the menu, the design-time controls, the shared
// steps of every panel and the result report; each experiment's handlers
// live in that experiment's own unit.
class TForm1 : public toolkit::Form, public app::EntryState {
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

    QMenu *ExperimentsMenu;
    QAction *N1, *N2, *N3, *N4, *N5, *N6, *N7, *N8, *N9, *N10, *N11;

    // The relative-error text of the last successful computation.
    QString ErrorText;

    void N2Click();
    void N3Click();
    void N4Click();
    void N5Click();
    void N6Click();
    void N7Click();
    void N8Click();
    void N9Click();
    void N11Click();
    void ShowRError();

    void ShowStandardIndicator();
    void ClearForNextStudent();
    void CloseExperiment();

    // The standard-values screen.
    void Standard1Change();
    void Standard2Change();
    void StandardsCloseClick();

    void Exp1CalcClick();
    void Exp1NextStudentClick();
    void Exp1CloseClick();
    void Exp2CalcClick();
    void Exp2NextStudentClick();
    void Exp2CloseClick();
    void Exp3CalcClick();
    void Exp3NextStudentClick();
    void Exp3CloseClick();
    void Exp4CalcClick();
    void Exp4NextStudentClick();
    void Exp4CloseClick();
    void Exp5NextGroupClick();
    void Exp5FinishClick();
    void Exp5CalcClick();
    void Exp5NextStudentClick();
    void Exp5CloseClick();
    void Exp6CalcClick();
    void Exp6NextStudentClick();
    void Exp6CloseClick();

    // The relative error in parts per thousand after its caption.
    QString relativeErrorText(const QString &caption, double result, double standard) const;

  private:
    void createMenu();
    void createDesignControls();

    // The panel of a description: opened, its next student, its next sample,
    // closed.
    void openExperiment(const PanelDescription &panel);
    void nextStudent(const PanelDescription &panel);
    void closeExperiment(const PanelDescription &panel);
    void startNextSample(const PanelDescription &panel);
    // The compute button of a panel with samples: after a result it starts
    // the next sample, else it shows what compute returns and, for a result,
    // turns into the next-sample button.
    void computeSample(const PanelDescription &panel,
                       const std::function<experiments::Outcome<experiments::Results>()> &compute);

    // Panel building, in the order the description gives: parent, position
    // and size, caption, font; an edit's rules are bound right after its font.
    void openPanel(const QString &name);
    void showStandardIndicator(bool bothStandards);
    QPointer<toolkit::Button> &buttonSlot(PanelButton::Slot slot);
    void showResultBox();
    void showPanelButtons(std::function<void()> nextStudent, std::function<void()> close);
    toolkit::GroupBox *createGroup(QPointer<toolkit::GroupBox> &slot, const QString &caption,
                                   int left, int top, int width, int height);
    toolkit::Label *createLabel(QPointer<toolkit::Label> &slot, QWidget *parent,
                                const QString &caption, int left, int top);
    // focusFirst: the edit takes the focus once sized, before its font is set.
    toolkit::Edit *createEdit(QPointer<toolkit::Edit> &slot, QWidget *parent, int left, int top,
                              int row, bool focusFirst = false);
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
    // The rule row bound to each entry edit by the open panel (0: none).
    int BoundRow[7] = {};
    // The compute button of experiments 3 to 6 turns into a next-sample
    // button after a result, and back when the next sample starts.
    void enterNextSampleMode();
    void leaveNextSampleMode();

    // Experiment 5: the permanganate standardisation, entered in groups.
  public:
    // Sum of the concentrations of the groups added since the panel opened
    // or the last next student, in mol/L.
    double ConcentrationSum = 0;

  private:
    experiments::Standardisation standardisation() const;
    // Counts the group the computation returned and reports its
    // concentration; or shows its refusal. Tells whether it was counted.
    bool exp5AddGroup(const experiments::Outcome<experiments::GroupResult> &outcome);
};

} // namespace app
