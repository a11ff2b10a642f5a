// Experiment 4: total iron in ore by the mercury-free dichromate method. A
// potassium dichromate standard is weighed by difference, and each ore sample,
// also weighed by difference, is titrated with it. One student weighs the
// dichromate once, then enters sample after sample: the compute button turns
// into a next-sample button after each result.

#include "app/tform1.h"

#include "toolkit/dialogs.h"
#include "toolkit/extended.h"

namespace app {

namespace {

using toolkit::Extended;

// Molar mass of potassium dichromate, 294.18 g/mol, times the 0.250 L flask.
constexpr Extended DichromateMolesDivisor = 73.545L;
// Each dichromate ion oxidises six iron(II) ions.
constexpr Extended IronPerDichromate = 6;
constexpr Extended LitresPerMillilitre = 0.001L;
constexpr Extended IronMolarMass = 55.85L;
constexpr Extended Percent = 100;

} // namespace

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

    if (!MassABOk) {
        toolkit::ShowMessage(QStringLiteral("重铬酸钾称量输入错误！"));
        EntryEdit1->setFocus();
        return;
    }
    if (!MassCDOk) {
        toolkit::ShowMessage(QStringLiteral("矿样称量输入错误！"));
        EntryEdit4->setFocus();
        return;
    }
    if (!VolumeBOk) {
        toolkit::ShowMessage(QStringLiteral("测定体积输入错误！"));
        EntryEdit6->setFocus();
        return;
    }

    const Extended dichromateMass = Extended(MassA) - Extended(MassB);
    const double c = toolkit::storeDouble(toolkit::divide(dichromateMass, DichromateMolesDivisor));
    const double ironMass = toolkit::storeDouble(
        IronPerDichromate * Extended(c) * Extended(VolumeB) * LitresPerMillilitre * IronMolarMass);

    const Extended sampleMass = Extended(MassC) - Extended(MassD);
    if (sampleMass == 0) {
        refuseEmptySample(QStringLiteral("错误！矿样的质量为零"));
        return;
    }

    // A result that is not above zero cannot be reported; the weighing that
    // makes it so is sent back before anything of the report changes.
    if (!(dichromateMass > 0)) {
        toolkit::ShowMessage(QStringLiteral("重铬酸钾称量输入错误！"));
        EntryEdit1->setFocus();
        return;
    }
    if (sampleMass < 0) {
        toolkit::ShowMessage(QStringLiteral("矿样称量输入错误！"));
        EntryEdit4->setFocus();
        return;
    }

    const double iron =
        toolkit::storeDouble(toolkit::divide(Extended(ironMass), sampleMass) * Percent);

    writeReport({{QStringLiteral("重铬酸钾的浓度(mol/L)"), c, 4},
                 {QStringLiteral("铁的百分含量(%)"), iron, 4, 2}});
    finishReport(resultErrorText(iron));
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
