// Experiment 6: nickel in steel by dimethylglyoxime. The steel sample is
// weighed by difference; the nickel is precipitated as its dimethylglyoximate
// and weighed in a crucible, empty and with the dried precipitate.

#include "app/tform1.h"

#include "toolkit/dialogs.h"
#include "toolkit/extended.h"

namespace app {

namespace {

using toolkit::Extended;

// Molar masses in g/mol: nickel dimethylglyoximate and nickel.
constexpr Extended NickelDimethylglyoximateMolarMass = 288.92L;
constexpr Extended NickelMolarMass = 58.69L;
constexpr Extended Percent = 100;

// Shown both for a weighing left incomplete and for one that cannot be right.
const QString SteelWeighingMessage = QStringLiteral("钢样称量输入错误！");
const QString CrucibleWeighingMessage = QStringLiteral("坩埚及沉淀称量输入错误！");

} // namespace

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

    if (!MassABOk) {
        toolkit::ShowMessage(SteelWeighingMessage);
        EntryEdit1->setFocus();
        return;
    }
    if (!MassCDOk) {
        toolkit::ShowMessage(CrucibleWeighingMessage);
        EntryEdit4->setFocus();
        return;
    }

    const double nickel = toolkit::storeDouble(
        toolkit::divide(Extended(MassD) - Extended(MassC), NickelDimethylglyoximateMolarMass) *
        NickelMolarMass);

    const Extended steel = Extended(MassA) - Extended(MassB);
    if (steel == 0) {
        toolkit::ShowMessage(QStringLiteral("错误！样品的质量为零"));
        EntryEdit1->setText(QString());
        EntryEdit2->setText(QString());
        MassAOk = false;
        MassBOk = false;
        MassABOk = false;
        EntryEdit1->setFocus();
        return;
    }
    // A content is reported only for steel taken from the balance and
    // precipitate found in the crucible; anything else is a misread balance.
    if (steel < 0) {
        toolkit::ShowMessage(SteelWeighingMessage);
        EntryEdit1->setFocus();
        return;
    }
    if (!(Extended(MassD) - Extended(MassC) > 0)) {
        toolkit::ShowMessage(CrucibleWeighingMessage);
        EntryEdit4->setFocus();
        return;
    }

    const double w = toolkit::storeDouble(toolkit::divide(Extended(nickel), steel) * Percent);

    writeReport({{QStringLiteral("镍的百分含量(%)"), w, 4, 3}});
    finishReport(resultErrorText(w));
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
