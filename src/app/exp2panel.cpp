// Experiment 2's panel: calcium and magnesium by EDTA titration.

#include "app/tform1.h"

#include "experiments/exp2.h"

namespace app {

void TForm1::N3Click() {
    openPanel(QStringLiteral("配位滴定法测钙、镁含量"));
    // Two results are judged here, so the green dot needs both standards.
    Image1->show();
    Image2->hide();
    if (!Standard1Set || !Standard2Set) {
        Image1->hide();
        Image2->show();
    }

    createWeighingGroup(QStringLiteral("碳酸钙的称量"), 2);

    createVolumeGroup(EntryGroup2, EntryLabel3, EntryEdit3, QStringLiteral("EDTA 浓度的标定"), 110,
                      4);

    createVolumeGroup(EntryGroup3, EntryLabel4, EntryEdit4, QStringLiteral("钙、镁总量的测定"), 180,
                      7);

    createVolumeGroup(EntryGroup4, EntryLabel5, EntryEdit5, QStringLiteral("钙量的测定"), 250, 9);

    showResultBox();
    createButton(CalcButton, this, QStringLiteral("计 算"), 230, 280, [this] { Exp2CalcClick(); });
    showPanelButtons([this] { Exp2NextStudentClick(); }, [this] { Exp2CloseClick(); });
}

void TForm1::Exp2CalcClick() {
    showOutcome(experiments::computeExp2(*this, *this));
}

void TForm1::Exp2NextStudentClick() {
    ResetEntryFlags();
    ClearForNextStudent();
    EntryEdit3->setText(QString());
    EntryEdit5->setText(QString());
}

void TForm1::Exp2CloseClick() {
    CloseExperiment();
    delete EntryLabel3;
    delete EntryLabel5;
    delete EntryEdit3;
    delete EntryEdit5;
    delete EntryGroup1;
    delete EntryGroup2;
    delete EntryGroup3;
    delete EntryGroup4;
}

} // namespace app
