#pragma once

#include "entry/readings.h"
#include "experiments/definition.h"
#include "experiments/outcome.h"

namespace experiments {

// Experiment 1, sodium hydroxide by neutralisation: the carbonate, acid and
// hydroxide concentrations from the carbonate weighing (MassA, MassB), the
// standardisation volume (VolumeA) and the titration volume (VolumeB).
Outcome<Results> computeExp1(const entry::Readings &r, const entry::Standards &s);

// The captions of the report and of the relative errors the hint can give.
ReportShape exp1ReportShape();

const ExperimentDefinition &exp1Definition();

} // namespace experiments
