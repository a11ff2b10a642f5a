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
    if (NextSampleMode) {
        // The dichromate readings stay: every sample of this student is
        // computed with the same concentration.
        startNextSample(panelDescription(4));
        return;
    }
    if (showOutcome(experiments::computeExp4(*this, *this)))
        enterNextSampleMode();
}

void TForm1::Exp4NextStudentClick() {
    nextStudent(panelDescription(4));
}

void TForm1::Exp4CloseClick() {
    CloseExperiment();
}

} // namespace app
