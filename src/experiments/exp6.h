#pragma once

#include "entry/readings.h"
#include "experiments/definition.h"
#include "experiments/outcome.h"

namespace experiments {

// Experiment 6, nickel in steel: the nickel content from the steel weighing
// (MassA, MassB) and the crucible, empty (MassC) and with the precipitate
// (MassD).
Outcome<Results> computeExp6(const entry::Readings &r, const entry::Standards &s);

// The captions of the report and of the relative errors the hint can give.
ReportShape exp6ReportShape();

const ExperimentDefinition &exp6Definition();

} // namespace experiments
