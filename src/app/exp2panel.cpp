// Experiment 2: calcium and magnesium by EDTA titration. Calcium carbonate
// is weighed by difference and made up to a standard solution, the EDTA
// solution is standardised against it, and the sample is titrated once for
// calcium and magnesium together and once for calcium alone.

#include "app/tform1.h"

#include "toolkit/dialogs.h"
#include "toolkit/extended.h"

namespace app {

namespace {

using toolkit::Extended;

// Molar mass of calcium carbonate, 100.09 g/mol, times the 0.250 L flask.
constexpr Extended CarbonateMolesDivisor = 25.0225L;
// Every titrated portion is 25.00 mL.
constexpr Extended AliquotVolume = 25;
// Molar mass of calcium, g/mol.
constexpr Extended CalciumMolarMass = 40.08L;

const QString MassMessage = QStringLiteral("碳酸钙称量输入错误！");

} // namespace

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
    if (!MassABOk) {
        toolkit::ShowMessage(MassMessage);
        EntryEdit1->setFocus();
        return;
    }
    if (!VolumeAOk) {
        toolkit::ShowMessage(QStringLiteral("标定体积输入错误！"));
        EntryEdit3->setFocus();
        return;
    }
    if (!VolumeCOk) {
        toolkit::ShowMessage(QStringLiteral("总量测定体积输入错误！"));
        EntryEdit4->setFocus();
        return;
    }
    if (!VolumeDOk) {
        toolkit::ShowMessage(QStringLiteral("钙量测定体积输入错误！"));
        EntryEdit5->setFocus();
        return;
    }
    // The final reading must lie below the initial one: no carbonate taken
    // gives no concentration to report.
    if (!(Extended(MassA) - Extended(MassB) > 0)) {
        toolkit::ShowMessage(MassMessage);
        EntryEdit1->setFocus();
        return;
    }

    const double carbonate = toolkit::storeDouble(
        toolkit::divide(Extended(MassA) - Extended(MassB), CarbonateMolesDivisor));
    const double edta = toolkit::storeDouble(
        toolkit::divide(Extended(carbonate) * AliquotVolume, Extended(VolumeA)));
    const double total = toolkit::storeDouble(Extended(edta) * Extended(VolumeC));
    const double calcium = toolkit::storeDouble(
        toolkit::divide(Extended(edta) * Extended(VolumeD) * CalciumMolarMass, AliquotVolume));

    writeReport({{QStringLiteral("碳酸钙的浓度(mol/L)"), carbonate, 4},
                 {QStringLiteral("EDTA 的浓度(mol/L)"), edta, 4},
                 {QStringLiteral("钙、镁总量(mmol/25.00mL)"), total, 4},
                 {QStringLiteral("钙含量(mg/mL)"), calcium, 4}});
    // Both results are judged or neither: one standard alone gives no error.
    finishReport(
        Standard1Set && Standard2Set
            ? relativeErrorText(QStringLiteral("总量相对误差千分之："), total, Standard1) +
                  QLatin1Char('\r') +
                  relativeErrorText(QStringLiteral("钙量相对误差千分之："), calcium, Standard2)
            : noStandardText());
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
