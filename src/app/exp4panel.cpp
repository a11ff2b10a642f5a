// Experiment 4's panel: total iron in ore. One student weighs the dichromate
// once, then enters sample after sample: the compute button turns into a
// next-sample button after each result.

#include "app/tform1.h"

#include "experiments/exp4.h"

namespace app {

void TForm1::N5Click() {
    openExperiment(panelDescription(4));
}

void TForm1::Exp4CalcClick() {
    computeSample(panelDescription(4), [this] { return experiments::computeExp4(*this, *this); });
}

void TForm1::Exp4NextStudentClick() {
    nextStudent(panelDescription(4));
}

void TForm1::Exp4CloseClick() {
    closeExperiment(panelDescription(4));
}

} // namespace app
