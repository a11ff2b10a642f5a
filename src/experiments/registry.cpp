/*
 * Keeps the list of experiment definitions and the lookups over it: an experiment by its number, a
 * field by its number within a definition, and how many fields a grouped computation's group
 * holds.
 */
#include "experiments/registry.h"

#include "experiments/exp1.h"
#include "experiments/exp2.h"
#include "experiments/exp3.h"
#include "experiments/exp4.h"
#include "experiments/exp5.h"
#include "experiments/exp6.h"

namespace experiments {

const QList<const ExperimentDefinition *> &registeredExperiments() {
    // A function-local static, built on the first call; it holds pointers to the definitions the
    // Definition functions return by reference.
    static const QList<const ExperimentDefinition *> experiments = {
        &exp1Definition(), &exp2Definition(), &exp3Definition(),
        &exp4Definition(), &exp5Definition(), &exp6Definition(),
    };
    return experiments;
}

const ExperimentDefinition *findExperiment(int number) {
    for (const ExperimentDefinition *experiment : registeredExperiments()) {
        // A linear search; the first definition with a matching number wins.
        if (experiment->number == number)
            return experiment;
    }
    return nullptr;
}

const FieldDefinition *ExperimentDefinition::field(int fieldNumber) const {
    for (const FieldDefinition &candidate : fields) {
        if (candidate.number == fieldNumber)
            return &candidate;
    }
    return nullptr;
}

// Zero for any computation that is not grouped; exp5's grouped computation gives 3.
int ExperimentDefinition::groupFieldCount() const {
    if (const auto *grouped = std::get_if<GroupedComputation>(&computation))
        return grouped->groupFields;
    return 0;
}

} // namespace experiments
