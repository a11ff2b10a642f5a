// Experiment 1's panel: sodium hydroxide by neutralisation.

#include "app/tform1.h"

#include "experiments/exp1.h"

namespace app {

void TForm1::N2Click() {
    openExperiment(panelDescription(1));
}

void TForm1::Exp1CalcClick() {
    showOutcome(experiments::computeExp1(*this, *this));
}

void TForm1::Exp1NextStudentClick() {
    nextStudent(panelDescription(1));
}

void TForm1::Exp1CloseClick() {
    closeExperiment(panelDescription(1));
}

} // namespace app
