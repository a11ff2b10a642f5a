// Experiment 4's panel: total iron in ore. One student weighs the dichromate
// once, then enters sample after sample: the compute button turns into a
// next-sample button after each result.

#include "app/tform1.h"

#include "experiments/exp4.h"

namespace app {

void TForm1::N5Click() {
    NextSampleMode = false;
    openPanel(QStringLiteral("无汞盐法测矿石中的全铁"));
    ShowStandardIndicator();

    // There is no standardisation: the second mass hands the focus straight
    // to the ore.
    createWeighingGroup(QStringLiteral("重铬酸钾的称量"), 3);

    createSampleGroup(QStringLiteral("矿样的称量及滴定体积"), 150, [this] { Exp4CalcClick(); });

    showResultBox();
    showPanelButtons([this] { Exp4NextStudentClick(); }, [this] { Exp4CloseClick(); });
}

void TForm1::Exp4CalcClick() {
    if (NextSampleMode) {
        // The dichromate readings stay: every sample of this student is
        // computed with the same concentration.
        startNextSample();
        return;
    }
    if (showOutcome(experiments::computeExp4(*this, *this)))
        enterNextSampleMode();
}

void TForm1::Exp4NextStudentClick() {
    ResetEntryFlags();
    ClearForNextStudent();
    EntryEdit5->setText(QString());
    EntryEdit6->setText(QString());
    leaveNextSampleMode();
}

void TForm1::Exp4CloseClick() {
    CloseExperiment();
    delete EntryLabel5;
    delete EntryLabel6;
    delete EntryEdit5;
    delete EntryEdit6;
    delete EntryGroup1;
    delete EntryGroup3;
}

} // namespace app
