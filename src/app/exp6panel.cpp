// Experiment 6's panel: nickel in steel by dimethylglyoxime.

#include "app/tform1.h"

#include "experiments/exp6.h"

namespace app {

void TForm1::N7Click() {
    NextSampleMode = false;
    openPanel(QStringLiteral("丁二酮肟法测镍"));
    ShowStandardIndicator();

    toolkit::GroupBox *sample =
        createGroup(EntryGroup1, QStringLiteral("钢样的称量及镍含量的测定"), 5, 10, 200, 190);
    createLabel(EntryLabel1, sample, QStringLiteral("钢样初始质量"), 15, 20);
    createEdit(EntryEdit1, sample, 120, 15, 1, true);
    createLabel(EntryLabel2, sample, QStringLiteral("钢样终了质量"), 15, 50);
    createEdit(EntryEdit2, sample, 120, 45, 3);
    createLabel(EntryLabel4, sample, QStringLiteral("空坩埚的质量"), 15, 90);
    createEdit(EntryEdit4, sample, 120, 85, 8);
    createLabel(EntryLabel5, sample, QStringLiteral("坩埚+沉淀质量"), 15, 120);
    createEdit(EntryEdit5, sample, 120, 115, 11);
    createButton(CalcButton, sample, QStringLiteral("计 算"), 125, 160,
                 [this] { Exp6CalcClick(); });

    showResultBox();
    showPanelButtons([this] { Exp6NextStudentClick(); }, [this] { Exp6CloseClick(); });
}

void TForm1::Exp6CalcClick() {
    if (NextSampleMode) {
        // Nothing carries over from one steel sample to the next.
        EntryEdit1->setText(QString());
        MassAOk = false;
        EntryEdit2->setText(QString());
        MassBOk = false;
        MassABOk = false;
        EntryEdit4->setText(QString());
        MassCOk = false;
        EntryEdit5->setText(QString());
        MassDOk = false;
        MassCDOk = false;
        leaveNextSampleMode();
        EntryEdit1->setFocus();
        ResultBox->setShowHint(false);
        return;
    }

    if (showOutcome(experiments::computeExp6(*this, *this)))
        enterNextSampleMode();
}

void TForm1::Exp6NextStudentClick() {
    ResetEntryFlags();
    ClearForNextStudent();
    EntryEdit5->setText(QString());
    leaveNextSampleMode();
}

void TForm1::Exp6CloseClick() {
    CloseExperiment();
    delete EntryLabel5;
    delete EntryEdit5;
    delete EntryGroup1;
}

} // namespace app
