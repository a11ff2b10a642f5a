/*
 * Gives the EntryState's numbered control slots an index-based interface and maps a control back
 * to the name of the slot that holds it. The number-based accessors let a panel fill or read its
 * slots in a loop, and slotName is the reverse lookup. Flag resets clear only the entry flags and
 * leave the group counter and sample mode alone.
 */
#include "app/entrystate.h"

namespace app {

// The base Readings clears its own flags first; GroupCount, NextSampleMode and the slots keep
// their values.
void EntryState::ResetEntryFlags() {
    entry::Readings::ResetEntryFlags();
    StandardizationDone = false;
}

// The array holds addresses so that the returned reference lets a caller assign a new control into
// the slot itself; number runs from 1 to 4, so 1 gives EntryGroup1.
QPointer<toolkit::GroupBox> &EntryState::entryGroup(int number) {
    QPointer<toolkit::GroupBox> *groups[] = {&EntryGroup1, &EntryGroup2, &EntryGroup3,
                                             &EntryGroup4};
    Q_ASSERT(number >= 1 && number <= 4);
    return *groups[number - 1];
}

QPointer<toolkit::Label> &EntryState::entryLabel(int number) {
    QPointer<toolkit::Label> *labels[] = {&EntryLabel1, &EntryLabel2, &EntryLabel3,
                                          &EntryLabel4, &EntryLabel5, &EntryLabel6};
    Q_ASSERT(number >= 1 && number <= 6);
    return *labels[number - 1];
}

QPointer<toolkit::Edit> &EntryState::entryEditSlot(int number) {
    QPointer<toolkit::Edit> *edits[] = {&EntryEdit1, &EntryEdit2, &EntryEdit3,
                                        &EntryEdit4, &EntryEdit5, &EntryEdit6};
    Q_ASSERT(number >= 1 && number <= 6);
    return *edits[number - 1];
}

// Returns the raw pointer, which is null when the slot was never filled or its control has been
// destroyed.
toolkit::Edit *EntryState::entryEdit(int number) const {
    const QPointer<toolkit::Edit> edits[] = {EntryEdit1, EntryEdit2, EntryEdit3,
                                             EntryEdit4, EntryEdit5, EntryEdit6};
    Q_ASSERT(number >= 1 && number <= 6);
    return edits[number - 1];
}

// A linear search over the 19 slots; the first slot holding the control wins.
QString EntryState::slotName(const QObject *control) const {
    const std::pair<const QObject *, const char *> named[] = {
        {EntryGroup1, "EntryGroup1"},   {EntryGroup2, "EntryGroup2"},
        {EntryGroup3, "EntryGroup3"},   {EntryGroup4, "EntryGroup4"},
        {EntryLabel1, "EntryLabel1"},   {EntryLabel2, "EntryLabel2"},
        {EntryLabel3, "EntryLabel3"},   {EntryLabel4, "EntryLabel4"},
        {EntryLabel5, "EntryLabel5"},   {EntryLabel6, "EntryLabel6"},
        {EntryEdit1, "EntryEdit1"},     {EntryEdit2, "EntryEdit2"},
        {EntryEdit3, "EntryEdit3"},     {EntryEdit4, "EntryEdit4"},
        {EntryEdit5, "EntryEdit5"},     {EntryEdit6, "EntryEdit6"},
        {CalcButton, "CalcButton"},     {NextGroupButton, "NextGroupButton"},
        {FinishButton, "FinishButton"},
    };
    for (const auto &[slot, name] : named) {
        // The null check keeps a null argument from matching an empty slot, which also holds null.
        if (control && slot == control)
            return QLatin1String(name);
    }
    return {};
}

} // namespace app
