// Experiment 5's panel: calcium in dolomite by permanganate, with the
// standardisation entered in groups.

#include "app/tform1.h"

#include "experiments/exp5.h"

namespace app {

void TForm1::N6Click() {
    NextSampleMode = false;
    GroupCount = 0;
    ConcentrationSum = 0;
    openPanel(QStringLiteral("高锰酸钾法测钙"));
    ShowStandardIndicator();

    toolkit::GroupBox *oxalate =
        createGroup(EntryGroup1, QStringLiteral("草酸的称量及高锰酸钾的标定"), 5, 10, 200, 140);
    createLabel(EntryLabel1, oxalate, QStringLiteral("初始质量"), 15, 20);
    createEdit(EntryEdit1, oxalate, 120, 15, 1, true);
    createLabel(EntryLabel2, oxalate, QStringLiteral("终了质量"), 15, 45);
    createEdit(EntryEdit2, oxalate, 120, 40, 2);
    createLabel(EntryLabel3, oxalate, QStringLiteral("滴定体积"), 15, 70);
    createEdit(EntryEdit3, oxalate, 120, 65, 5);
    createButton(NextGroupButton, oxalate, QStringLiteral("下一组"), 50, 110,
                 [this] { Exp5NextGroupClick(); });
    createButton(FinishButton, oxalate, QStringLiteral("完 成"), 125, 110,
                 [this] { Exp5FinishClick(); });

    createSampleGroup(QStringLiteral("白云石的称量及滴定体积"), 180, [this] { Exp5CalcClick(); });

    showResultBox();
    showPanelButtons([this] { Exp5NextStudentClick(); }, [this] { Exp5CloseClick(); });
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
    if (NextSampleMode) {
        // Only the dolomite fields empty: the mean serves the next sample too.
        startNextSample();
        return;
    }
    if (showOutcome(experiments::computeExp5(*this, standardisation(), *this)))
        enterNextSampleMode();
}

void TForm1::Exp5NextStudentClick() {
    ConcentrationSum = 0;
    GroupCount = 0;
    ResetEntryFlags();
    EntryEdit3->setText(QString());
    EntryEdit5->setText(QString());
    EntryEdit6->setText(QString());
    // Enabled before the shared step, which focuses EntryEdit1.
    EntryEdit1->setEnabled(true);
    EntryEdit2->setEnabled(true);
    EntryEdit3->setEnabled(true);
    NextGroupButton->setEnabled(true);
    FinishButton->setEnabled(true);
    ClearForNextStudent();
    leaveNextSampleMode();
}

void TForm1::Exp5CloseClick() {
    CloseExperiment();
    delete EntryLabel3;
    delete EntryLabel5;
    delete EntryLabel6;
    delete EntryEdit3;
    delete EntryEdit5;
    delete EntryEdit6;
    delete NextGroupButton;
    delete FinishButton;
    delete EntryGroup1;
    delete EntryGroup3;
}

} // namespace app
