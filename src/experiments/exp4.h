#pragma once

#include "entry/readings.h"
#include "experiments/definition.h"
#include "experiments/outcome.h"

namespace experiments {

// Experiment 4, total iron in ore: the dichromate concentration and the iron
// content from the dichromate weighing (MassA, MassB), the ore weighing
// (MassC, MassD) and the titration volume (VolumeB).
Outcome<Results> computeExp4(const entry::Readings &r, const entry::Standards &s);

// The captions of the report and of the relative errors the hint can give.
ReportShape exp4ReportShape();

const ExperimentDefinition &exp4Definition();

} // namespace experiments
