// Experiment 1: sodium hydroxide by neutralisation. Sodium carbonate is
// weighed by difference, hydrochloric acid is standardised against it, and
// the sodium hydroxide solution is titrated with the acid.

#include "app/tform1.h"

#include "toolkit/dialogs.h"
#include "toolkit/extended.h"

namespace app {

namespace {

using toolkit::Extended;

// Molar mass of sodium carbonate, 105.99 g/mol, times the 0.2500 L flask.
constexpr Extended CarbonateMolesDivisor = 26.4975L;
// Each aliquot is 25.00 mL; each carbonate ion takes up two protons.
constexpr Extended AliquotVolume = 25;
constexpr Extended ProtonsPerCarbonate = 2;

} // namespace

void TForm1::N2Click() {
    openPanel(QStringLiteral("中和法测定氢氧化钠浓度"));
    ShowStandardIndicator();

    createWeighingGroup(QStringLiteral("碳酸钠的称量"), 2);

    toolkit::GroupBox *standardisation =
        createGroup(EntryGroup2, QStringLiteral("盐酸浓度的标定"), 5, 120, 200, 85);
    createLabel(EntryLabel3, standardisation, QStringLiteral("滴定体积(平均值)"), 15, 35);
    createEdit(EntryEdit3, standardisation, 120, 30, 4);

    toolkit::GroupBox *determination =
        createGroup(EntryGroup3, QStringLiteral("氢氧化钠浓度的测定"), 5, 220, 200, 85);
    createLabel(EntryLabel4, determination, QStringLiteral("滴定体积(平均值)"), 15, 35);
    createEdit(EntryEdit4, determination, 120, 30, 6);

    showResultBox();
    createButton(CalcButton, this, QStringLiteral("计 算"), 230, 280, [this] { Exp1CalcClick(); });
    showPanelButtons([this] { Exp1NextStudentClick(); }, [this] { Exp1CloseClick(); });
}

void TForm1::Exp1CalcClick() {
    if (!MassABOk) {
        toolkit::ShowMessage(QStringLiteral("碳酸钠称量输入错误！"));
        EntryEdit1->setFocus();
        return;
    }
    if (!VolumeAOk) {
        toolkit::ShowMessage(QStringLiteral("标定体积输入错误！"));
        EntryEdit3->setFocus();
        return;
    }
    if (!VolumeBOk) {
        toolkit::ShowMessage(QStringLiteral("滴定体积输入错误！"));
        EntryEdit4->setFocus();
        return;
    }
    // The final reading must lie below the initial one: no carbonate taken
    // gives no concentration to report.
    if (!(Extended(MassA) - Extended(MassB) > 0)) {
        toolkit::ShowMessage(QStringLiteral("碳酸钠称量输入错误！"));
        EntryEdit1->setFocus();
        return;
    }

    const double c1 = toolkit::storeDouble(
        toolkit::divide(Extended(MassA) - Extended(MassB), CarbonateMolesDivisor));
    const double c2 = toolkit::storeDouble(
        toolkit::divide(Extended(c1) * AliquotVolume * ProtonsPerCarbonate, Extended(VolumeA)));
    const double c3 =
        toolkit::storeDouble(toolkit::divide(Extended(c2) * Extended(VolumeB), AliquotVolume));

    writeReport({{QStringLiteral("碳酸钠的浓度(mol/L)"), c1, 5},
                 {QStringLiteral("盐酸的浓度(mol/L)"), c2, 4},
                 {QStringLiteral("氢氧化钠的浓度(mol/L)"), c3, 4}});
    finishReport(resultErrorText(c3));
}

void TForm1::Exp1NextStudentClick() {
    ResetEntryFlags();
    ClearForNextStudent();
    EntryEdit3->setText(QString());
}

void TForm1::Exp1CloseClick() {
    CloseExperiment();
    delete EntryLabel3;
    delete EntryEdit3;
    delete EntryGroup1;
    delete EntryGroup2;
    delete EntryGroup3;
}

} // namespace app
