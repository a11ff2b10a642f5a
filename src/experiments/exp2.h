#pragma once

#include "entry/readings.h"
#include "experiments/definition.h"
#include "experiments/outcome.h"

namespace experiments {

// Experiment 2, calcium and magnesium by EDTA: the carbonate and EDTA
// concentrations, the total and the calcium from the carbonate weighing (MassA,
// MassB), the standardisation volume (VolumeA), the total volume (VolumeC) and
// the calcium volume (VolumeD). Both results are judged, or neither.
Outcome<Results> computeExp2(const entry::Readings &r, const entry::Standards &s);

// The captions of the report and of the relative errors the hint can give.
ReportShape exp2ReportShape();

const ExperimentDefinition &exp2Definition();

} // namespace experiments
