// Experiment 6's panel: nickel in steel by dimethylglyoxime.

#include "app/tform1.h"

#include "experiments/exp6.h"

namespace app {

void TForm1::N7Click() {
    openExperiment(panelDescription(6));
}

void TForm1::Exp6CalcClick() {
    computeSample(panelDescription(6), [this] { return experiments::computeExp6(*this, *this); });
}

void TForm1::Exp6NextStudentClick() {
    nextStudent(panelDescription(6));
}

void TForm1::Exp6CloseClick() {
    closeExperiment(panelDescription(6));
}

} // namespace app
