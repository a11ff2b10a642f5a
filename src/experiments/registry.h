#pragma once

#include "experiments/definition.h"

#include <QList>

namespace experiments {

// Every experiment the program knows, in the menu's order: numbers 1, 2, ...
// without a gap. The menu, the panels, the grading command, the tests and
// the benchmarks loop over this list; an experiment is added by defining it
// and registering it in registry.cpp.
const QList<const ExperimentDefinition *> &registeredExperiments();

// The experiment with this number, or null: a number outside the registry is
// an error for whoever receives it.
const ExperimentDefinition *findExperiment(int number);

} // namespace experiments
