// Experiment 1's panel: sodium hydroxide by neutralisation.

#include "app/tform1.h"

#include "experiments/exp1.h"

namespace app {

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
    showOutcome(experiments::computeExp1(*this, *this));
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
