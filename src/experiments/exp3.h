#pragma once

#include "entry/readings.h"
#include "experiments/definition.h"
#include "experiments/outcome.h"

namespace experiments {

// Experiment 3, aluminium in alum by back titration: the lead nitrate and
// EDTA concentrations and the aluminium content from the lead nitrate weighing
// (MassA, MassB), the standardisation volume (VolumeA), the alum weighing
// (MassC, MassD) and the back-titration volume (VolumeB).
Outcome<Results> computeExp3(const entry::Readings &r, const entry::Standards &s);

// The captions of the report and of the relative errors the hint can give.
ReportShape exp3ReportShape();

const ExperimentDefinition &exp3Definition();

} // namespace experiments
