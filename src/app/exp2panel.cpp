// Experiment 2's panel: calcium and magnesium by EDTA titration.

#include "app/tform1.h"

#include "experiments/exp2.h"

namespace app {

void TForm1::N3Click() {
    openExperiment(panelDescription(2));
}

void TForm1::Exp2CalcClick() {
    showOutcome(experiments::computeExp2(*this, *this));
}

void TForm1::Exp2NextStudentClick() {
    nextStudent(panelDescription(2));
}

void TForm1::Exp2CloseClick() {
    closeExperiment(panelDescription(2));
}

} // namespace app
