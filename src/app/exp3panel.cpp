// Experiment 3's panel: aluminium in alum by back titration. One student
// weighs and standardises once, then enters sample after sample: the compute
// button turns into a next-sample button after each result.

#include "app/tform1.h"

#include "experiments/exp3.h"

namespace app {

void TForm1::N4Click() {
    openExperiment(panelDescription(3));
}

void TForm1::Exp3CalcClick() {
    computeSample(panelDescription(3), [this] { return experiments::computeExp3(*this, *this); });
}

void TForm1::Exp3NextStudentClick() {
    nextStudent(panelDescription(3));
}

void TForm1::Exp3CloseClick() {
    closeExperiment(panelDescription(3));
}

} // namespace app
