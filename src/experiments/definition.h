#pragma once

#include "entry/readings.h"
#include "experiments/outcome.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

namespace experiments {

// One experiment, defined once: what the menu, the panel, the grading
// command, the tests and the benchmarks know of it.

// A reading field, in the order the focus road visits it.
struct FieldDefinition {
    // EntryEdit<number> on the panel, EntryLabel<number> beside it; a
    // refusal's focus and emptied fields name fields by this number.
    int number;
    QString label;
    // The caption of the group box the field sits in.
    QString group;
    entry::ReadingKind kind;
    // The reading the field fills and its completion flag.
    double entry::Readings::*reading;
    bool entry::Readings::*complete;
    // A mass of a weighing by difference: the other mass's completion flag
    // and the pair flag; null for a volume.
    bool entry::Readings::*partnerComplete = nullptr;
    bool entry::Readings::*pairComplete = nullptr;
};

// A computation from the readings at the compute button.
struct PlainComputation {
    Outcome<Results> (*compute)(const entry::Readings &, const entry::Standards &);
};

// A standardisation in groups so far: the sum of the groups'
// concentrations in mol/L, how many groups, and whether it is finished.
struct Standardisation {
    double ConcentrationSum = 0;
    int GroupCount = 0;
    bool StandardizationDone = false;
};

// A group counted: the standardisation after it, and the group's own
// concentration entry (never the mean).
struct GroupResult {
    Standardisation after;
    ReportEntry entry;
};

// A computation that first standardises in groups: the first groupFields
// fields are typed once for every group and counted by nextGroup (下一组)
// or, for the last group, finish (完 成); the other fields then go to
// compute with the standardisation.
struct GroupedComputation {
    int groupFields;
    Outcome<GroupResult> (*nextGroup)(const entry::Readings &, const Standardisation &);
    Outcome<GroupResult> (*finish)(const entry::Readings &, const Standardisation &);
    Outcome<Results> (*compute)(const entry::Readings &, const Standardisation &,
                                const entry::Standards &);
};

// Which standard values the green dot waits for.
enum class StandardsUsed { First, Both };

struct ExperimentDefinition {
    // 1 for the first item of the experiments' menu, and so on.
    int number;
    // The window caption's suffix ("滴衡 - " and this), and the experiment's
    // name in the grading command.
    QString name;
    // The item of the experiments' menu: its text, and its object name, by
    // which automation and accessibility find it.
    QString menuText;
    QString menuItemName;
    // The name of the panel's geometry (positions and sizes of its groups,
    // fields and buttons), which the window keeps.
    QString panelLayout;
    QList<FieldDefinition> fields;
    ReportShape (*reportShape)();
    std::variant<PlainComputation, GroupedComputation> computation;
    StandardsUsed standards = StandardsUsed::First;
    // The fields a next sample empties, by number; empty where the compute
    // button never turns into a next-sample button.
    QList<int> nextSampleFields = {};
    // A worked example: readings in field order (a grouped standardisation's
    // group once) that give a result. Every registered experiment is tested
    // with it.
    QStringList exampleReadings = {};

    // The field with this number, or null.
    const FieldDefinition *field(int fieldNumber) const;
    // How many of the fields form one standardisation group (0: none).
    int groupFieldCount() const;
};

} // namespace experiments
