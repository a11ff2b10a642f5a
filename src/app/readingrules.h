#pragma once

#include "app/entrystate.h"

namespace toolkit {
class Form;
}

namespace app {

// One row of the rule table: which edit, which reading and flags, and where
// the focus goes when the reading has its decimals.
struct RuleRow {
    int number;
    QPointer<toolkit::Edit> EntryState::*edit;
    double EntryState::*reading;
    bool EntryState::*complete;
    entry::ReadingKind kind;
    // The control that takes the focus on completion, and a second one that
    // takes it on from there (null where there is none).
    QWidget *(*next)(const EntryState &);
    QWidget *(*thenNext)(const EntryState &);
    // The partner's completion flag and the pair flag, null for volumes.
    bool EntryState::*partnerComplete;
    bool EntryState::*pairComplete;
};

constexpr int RuleRowCount = 12;

// Row 1 to 12.
const RuleRow &ruleRow(int number);

// Binds the change rule and the leave rule of a row to the row's edit.
void bindRule(toolkit::Form &form, EntryState &state, int row);

} // namespace app
