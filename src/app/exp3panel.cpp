// Experiment 3's panel: aluminium in alum by back titration. One student
// weighs and standardises once, then enters sample after sample: the compute
// button turns into a next-sample button after each result.

#include "app/tform1.h"

#include "experiments/exp3.h"

namespace app {

void TForm1::N4Click() {
    NextSampleMode = false;
    openPanel(QStringLiteral("返滴定法测定明矾中的铝"));
    ShowStandardIndicator();

    createWeighingGroup(QStringLiteral("硝酸铅的称量"), 2);

    createVolumeGroup(EntryGroup2, EntryLabel3, EntryEdit3, QStringLiteral("EDTA 浓度的标定"), 110,
                      4);

    createSampleGroup(QStringLiteral("明矾的称量及滴定体积"), 180, [this] { Exp3CalcClick(); });

    showResultBox();
    showPanelButtons([this] { Exp3NextStudentClick(); }, [this] { Exp3CloseClick(); });
}

void TForm1::Exp3CalcClick() {
    if (NextSampleMode) {
        // The lead nitrate and standardisation readings stay: every sample of
        // this student is computed with the same two concentrations.
        startNextSample();
        return;
    }
    if (showOutcome(experiments::computeExp3(*this, *this)))
        enterNextSampleMode();
}

void TForm1::Exp3NextStudentClick() {
    ResetEntryFlags();
    ClearForNextStudent();
    EntryEdit3->setText(QString());
    EntryEdit5->setText(QString());
    EntryEdit6->setText(QString());
    leaveNextSampleMode();
}

void TForm1::Exp3CloseClick() {
    CloseExperiment();
    delete EntryLabel3;
    delete EntryLabel5;
    delete EntryLabel6;
    delete EntryEdit3;
    delete EntryEdit5;
    delete EntryEdit6;
    delete EntryGroup1;
    delete EntryGroup2;
    delete EntryGroup3;
}

} // namespace app
