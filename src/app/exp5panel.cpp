// Experiment 5: calcium in dolomite by permanganate, reported as calcium
// oxide. The permanganate solution is standardised against oxalate in one or
// more groups; the mean of their concentrations serves every dolomite sample
// of the student.

#include "app/tform1.h"

#include "toolkit/dialogs.h"
#include "toolkit/extended.h"

namespace app {

namespace {

using toolkit::Extended;

// Molar masses in g/mol: the oxalate weighed for the standardisation, and
// calcium oxide.
constexpr Extended OxalateMolarMass = 134;
constexpr Extended CalciumOxideMolarMass = 56.08L;
// Two permanganate ions oxidise five oxalate ions, and so account for five
// calcium ions precipitated as oxalate.
constexpr Extended PermanganateIons = 2;
constexpr Extended OxalateIons = 5;
constexpr Extended LitresPerMillilitre = 0.001L;
constexpr Extended Percent = 100;

// Shown both for a weighing left incomplete and for one that cannot be right.
const QString OxalateWeighingMessage = QStringLiteral("草酸称量输入错误！");
const QString DolomiteWeighingMessage = QStringLiteral("白云石称量输入错误！");

} // namespace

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

bool TForm1::exp5OxalateTaken() {
    // A group whose final reading is not below its initial one has no
    // concentration; it must not enter the mean.
    if (Extended(MassA) - Extended(MassB) > 0)
        return true;
    toolkit::ShowMessage(OxalateWeighingMessage);
    EntryEdit1->setFocus();
    return false;
}

void TForm1::exp5AddGroup() {
    const Extended permanganateMoles = toolkit::divide(
        toolkit::divide((Extended(MassA) - Extended(MassB)) * PermanganateIons, OxalateMolarMass),
        OxalateIons);
    const double c = toolkit::storeDouble(
        toolkit::divide(permanganateMoles, LitresPerMillilitre * Extended(VolumeA)));
    // Both values are formed before either is kept, so that a group whose
    // arithmetic fails is not half counted.
    const double sum = toolkit::storeDouble(Extended(ConcentrationSum) + Extended(c));
    GroupCount += 1;
    ConcentrationSum = sum;
    // Each group shows its own concentration, never the mean.
    writeReport({{QStringLiteral("高锰酸钾的浓度(mol/L)"), c, 4, 3}});
}

void TForm1::Exp5NextGroupClick() {
    if (!MassABOk) {
        toolkit::ShowMessage(OxalateWeighingMessage);
        EntryEdit1->setFocus();
        return;
    }
    if (!VolumeAOk) {
        toolkit::ShowMessage(QStringLiteral("标定体积输入错误！"));
        EntryEdit3->setFocus();
        return;
    }
    if (!exp5OxalateTaken())
        return;

    exp5AddGroup();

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
    if (!MassABOk || !VolumeAOk) {
        toolkit::ShowMessage(QStringLiteral("数据输入还未完成！"));
        EntryEdit1->setFocus();
        return;
    }
    if (!exp5OxalateTaken())
        return;

    exp5AddGroup();
    StandardizationDone = true;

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

    if (!StandardizationDone) {
        toolkit::ShowMessage(QStringLiteral("标定高锰酸钾数据输入错误！"));
        EntryEdit1->setFocus();
        return;
    }
    if (!MassCDOk) {
        toolkit::ShowMessage(DolomiteWeighingMessage);
        EntryEdit4->setFocus();
        return;
    }
    if (!VolumeBOk) {
        toolkit::ShowMessage(QStringLiteral("测定体积输入错误！"));
        EntryEdit6->setFocus();
        return;
    }

    const double mean =
        toolkit::storeDouble(toolkit::divide(Extended(ConcentrationSum), Extended(GroupCount)));
    const double n = toolkit::storeDouble(
        toolkit::divide(Extended(mean) * OxalateIons * Extended(VolumeB) * LitresPerMillilitre,
                        PermanganateIons) *
        CalciumOxideMolarMass);

    const Extended dolomite = Extended(MassC) - Extended(MassD);
    if (dolomite == 0) {
        refuseEmptySample(QStringLiteral("错误！样品白云石的质量为零"));
        return;
    }
    // A final reading above the initial one is a misread balance, not a
    // negative content.
    if (dolomite < 0) {
        toolkit::ShowMessage(DolomiteWeighingMessage);
        EntryEdit4->setFocus();
        return;
    }

    const double w = toolkit::storeDouble(toolkit::divide(Extended(n), dolomite) * Percent);

    writeReport({{QStringLiteral("高锰酸钾浓度的平均值(mol/L)"), mean, 4},
                 {QStringLiteral("氧化钙的百分含量(%)"), w, 4, 2}});
    finishReport(resultErrorText(w));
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
