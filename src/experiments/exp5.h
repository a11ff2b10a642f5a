#pragma once

#include "entry/readings.h"
#include "experiments/definition.h"
#include "experiments/outcome.h"

namespace experiments {

// Experiment 5, calcium in dolomite by permanganate. The permanganate is
// standardised in groups (oxalate weighing MassA, MassB and volume VolumeA);
// the mean of their concentrations serves every dolomite sample (MassC, MassD,
// volume VolumeB).

// The next group button: the group is counted and the standardisation goes on.
Outcome<GroupResult> exp5NextGroup(const entry::Readings &r, const Standardisation &st);
// The finish button: the group is counted and the standardisation is done.
Outcome<GroupResult> exp5Finish(const entry::Readings &r, const Standardisation &st);
// The compute button: the mean concentration and the calcium oxide content.
Outcome<Results> computeExp5(const entry::Readings &r, const Standardisation &st,
                             const entry::Standards &s);

// The captions of the report and of the relative errors the hint can give.
ReportShape exp5ReportShape();

const ExperimentDefinition &exp5Definition();

} // namespace experiments
