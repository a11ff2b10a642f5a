// Experiment 5's panel: calcium in dolomite by permanganate, with the
// standardisation entered in groups.

#include "app/tform1.h"

#include "experiments/exp5.h"

namespace app {

void TForm1::N6Click() {
    openExperiment(panelDescription(5));
}

experiments::Standardisation TForm1::standardisation() const {
    return {ConcentrationSum, GroupCount, StandardizationDone};
}

bool TForm1::exp5AddGroup(const experiments::Outcome<experiments::GroupResult> &outcome) {
    if (const auto *refusal = std::get_if<experiments::Refusal>(&outcome)) {
        showRefusal(*refusal);
        return false;
    }
    const auto &group = std::get<experiments::GroupResult>(outcome);
    GroupCount = group.after.GroupCount;
    ConcentrationSum = group.after.ConcentrationSum;
    // Each group shows its own concentration, never the mean. A value that
    // cannot be shown leaves the group counted and the standardisation open.
    writeReport({group.entry});
    StandardizationDone = group.after.StandardizationDone;
    return true;
}

void TForm1::Exp5NextGroupClick() {
    if (!exp5AddGroup(experiments::exp5NextGroup(*this, standardisation())))
        return;

    MassAOk = false;
    MassBOk = false;
    MassABOk = false;
    VolumeAOk = false;
    EntryEdit1->setText(QString());
    EntryEdit2->setText(QString());
    EntryEdit3->setText(QString());
    EntryEdit1->setFocus();
}

void TForm1::Exp5FinishClick() {
    if (!exp5AddGroup(experiments::exp5Finish(*this, standardisation())))
        return;

    EntryEdit1->setText(QString());
    EntryEdit2->setText(QString());
    EntryEdit3->setText(QString());
    EntryEdit1->setEnabled(false);
    EntryEdit2->setEnabled(false);
    EntryEdit3->setEnabled(false);
    NextGroupButton->setEnabled(false);
    FinishButton->setEnabled(false);
    EntryEdit4->setFocus();
}

void TForm1::Exp5CalcClick() {
    computeSample(panelDescription(5),
                  [this] { return experiments::computeExp5(*this, standardisation(), *this); });
}

void TForm1::Exp5NextStudentClick() {
    nextStudent(panelDescription(5));
}

void TForm1::Exp5CloseClick() {
    closeExperiment(panelDescription(5));
}

} // namespace app
