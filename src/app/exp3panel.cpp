// Experiment 3: aluminium in alum by back titration. A lead nitrate standard
// is weighed by difference, the EDTA solution is standardised against it, and
// each alum sample, treated with 50 mL of EDTA, is titrated back with the lead
// nitrate. One student weighs and standardises once, then enters sample after
// sample: the compute button turns into a next-sample button after each result.

#include "app/tform1.h"

#include "toolkit/dialogs.h"
#include "toolkit/extended.h"

namespace app {

namespace {

using toolkit::Extended;

// Molar mass of lead nitrate, 331.21 g/mol, times the 0.250 L flask.
constexpr Extended LeadNitrateMolesDivisor = 82.8025L;
// EDTA titrated in the standardisation, and EDTA added to each sample, in mL.
constexpr Extended StandardisedEdtaVolume = 25;
constexpr Extended AddedEdtaVolume = 50;
constexpr Extended MolesPerMillimole = 0.001L;
constexpr Extended AluminiumMolarMass = 26.98L;
constexpr Extended Percent = 100;

} // namespace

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

    // The alum weighing is tested before the standardisation volume.
    if (!MassABOk) {
        toolkit::ShowMessage(QStringLiteral("硝酸铅称量输入错误！"));
        EntryEdit1->setFocus();
        return;
    }
    if (!MassCDOk) {
        toolkit::ShowMessage(QStringLiteral("明矾称量输入错误！"));
        EntryEdit4->setFocus();
        return;
    }
    if (!VolumeAOk) {
        toolkit::ShowMessage(QStringLiteral("标定体积输入错误！"));
        EntryEdit3->setFocus();
        return;
    }
    if (!VolumeBOk) {
        toolkit::ShowMessage(QStringLiteral("测定体积输入错误！"));
        EntryEdit6->setFocus();
        return;
    }

    const Extended leadNitrateMass = Extended(MassA) - Extended(MassB);
    const double cLeadNitrate =
        toolkit::storeDouble(toolkit::divide(leadNitrateMass, LeadNitrateMolesDivisor));
    const double cEdta = toolkit::storeDouble(
        toolkit::divide(Extended(cLeadNitrate) * Extended(VolumeA), StandardisedEdtaVolume));
    const double aluminiumMass = toolkit::storeDouble(
        (Extended(cEdta) * AddedEdtaVolume - Extended(cLeadNitrate) * Extended(VolumeB)) *
        MolesPerMillimole * AluminiumMolarMass);

    const Extended sampleMass = Extended(MassC) - Extended(MassD);
    if (sampleMass == 0) {
        refuseEmptySample(QStringLiteral("错误！样品明矾的质量为零"));
        return;
    }

    // A result that is not above zero cannot be reported; the reading that
    // makes it so is sent back before anything of the report changes.
    if (!(leadNitrateMass > 0)) {
        toolkit::ShowMessage(QStringLiteral("硝酸铅称量输入错误！"));
        EntryEdit1->setFocus();
        return;
    }
    if (sampleMass < 0) {
        toolkit::ShowMessage(QStringLiteral("明矾称量输入错误！"));
        EntryEdit4->setFocus();
        return;
    }
    const double aluminium =
        toolkit::storeDouble(toolkit::divide(Extended(aluminiumMass), sampleMass) * Percent);
    // c(EDTA) × 50 is c(Pb(NO3)2) × 2 × VolumeA, so the EDTA left over for the
    // aluminium is there only while VolumeB stays below twice VolumeA. The
    // sign is taken from the volumes: where they cancel, the two rounded
    // products leave a trace of either sign that is no aluminium. The content
    // itself must still come out above zero to be reported at all.
    if (!(2 * Extended(VolumeA) - Extended(VolumeB) > 0) || !(aluminium > 0)) {
        toolkit::ShowMessage(QStringLiteral("测定体积输入错误！"));
        EntryEdit6->setFocus();
        return;
    }

    writeReport({{QStringLiteral("硝酸铅的浓度(mol/L)"), cLeadNitrate, 5},
                 {QStringLiteral("EDTA 的浓度(mol/L)"), cEdta, 4},
                 {QStringLiteral("铝的百分含量(%)"), aluminium, 3}});
    finishReport(resultErrorText(aluminium));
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
