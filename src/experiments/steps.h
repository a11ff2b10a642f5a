#pragma once

// Steps several computations share.

#include "entry/readings.h"
#include "experiments/outcome.h"
#include "toolkit/extended.h"

namespace experiments {

// What a weighing by difference took from the balance, in extended precision:
// the initial reading less the final one.
inline toolkit::Extended weighed(double initial, double final) {
    return toolkit::Extended(initial) - toolkit::Extended(final);
}

// The relative error of a single result, against the first standard while it
// is set.
QList<ErrorFigure> resultError(double result, const entry::Standards &standards);

// The refusal of an empty sample: the message, the sample's two masses in the
// given fields emptied with their flags, the focus on the first.
Refusal emptySample(const QString &message, int firstField);

} // namespace experiments
