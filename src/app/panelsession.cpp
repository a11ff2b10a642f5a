/*
 * Keeps the controls and the state of an open panel. PanelControls maps numbers and button roles
 * onto its slots: four groups, six labels, six edits and three buttons. It gives each control its
 * slot name and, on destruction, deletes labels, edits and buttons before the groups. PanelSession
 * holds the experiment definition and layout by reference and adds the standardisation progress to
 * the inherited readings; its field lookup turns a layout field the experiment lacks into an
 * error.
 */
#include "app/panelsession.h"

#include "numbers/errors.h"

namespace app {

// A slot that was never used, or whose control is already gone, yields null, and deleting null
// does nothing.
PanelControls::~PanelControls() {
    for (int number = 1; number <= 6; ++number)
        delete entryLabel(number);
    for (int number = 1; number <= 6; ++number)
        delete entryEditSlot(number);
    delete CalcButton;
    delete NextGroupButton;
    delete FinishButton;
    for (int number = 1; number <= 4; ++number)
        delete entryGroup(number);
}

QPointer<toolkit::GroupBox> &PanelControls::entryGroup(int number) {
    QPointer<toolkit::GroupBox> *groups[] = {&EntryGroup1, &EntryGroup2, &EntryGroup3,
                                             &EntryGroup4};
    // Q_ASSERT checks the 1 to 4 range only in debug builds.
    Q_ASSERT(number >= 1 && number <= 4);
    return *groups[number - 1];
}

QPointer<toolkit::Label> &PanelControls::entryLabel(int number) {
    QPointer<toolkit::Label> *labels[] = {&EntryLabel1, &EntryLabel2, &EntryLabel3,
                                          &EntryLabel4, &EntryLabel5, &EntryLabel6};
    Q_ASSERT(number >= 1 && number <= 6);
    return *labels[number - 1];
}

QPointer<toolkit::Edit> &PanelControls::entryEditSlot(int number) {
    QPointer<toolkit::Edit> *edits[] = {&EntryEdit1, &EntryEdit2, &EntryEdit3,
                                        &EntryEdit4, &EntryEdit5, &EntryEdit6};
    Q_ASSERT(number >= 1 && number <= 6);
    return *edits[number - 1];
}

// Returns null for an unused slot or for a control that has been destroyed.
toolkit::Edit *PanelControls::entryEdit(int number) const {
    const QPointer<toolkit::Edit> edits[] = {EntryEdit1, EntryEdit2, EntryEdit3,
                                             EntryEdit4, EntryEdit5, EntryEdit6};
    Q_ASSERT(number >= 1 && number <= 6);
    return edits[number - 1];
}

QPointer<toolkit::Button> &PanelControls::buttonSlot(PanelButton::Role role) {
    switch (role) {
    case PanelButton::NextGroup:
        return NextGroupButton;
    case PanelButton::Finish:
        return FinishButton;
    case PanelButton::Compute:
        break;
    }
    return CalcButton;
}

// The control must already be stored in its slot. For example, once createEdit stores an edit in
// EntryEdit3, the result is "EntryEdit3".
QString PanelControls::slotName(const QObject *control) const {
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
        // The null check keeps a null control from matching an unused, null slot.
        if (control && slot == control)
            return QLatin1String(name);
    }
    return {};
}

// Both the experiment and the layout are held by reference and must outlive the session; the
// layout comes from panelLayout's static list.
PanelSession::PanelSession(const experiments::ExperimentDefinition &experiment,
                           const PanelLayout &layout)
    : experiment(experiment), layout(layout) {}

// The base class clears the readings' flags, and this class adds its own flag on top.
void PanelSession::ResetEntryFlags() {
    entry::Readings::ResetEntryFlags();
    StandardizationDone = false;
}

// The three values are copied out in one bundle for a grouped computation.
experiments::Standardisation PanelSession::standardisation() const {
    return {ConcentrationSum, GroupCount, StandardizationDone};
}

const experiments::FieldDefinition &PanelSession::field(int number) const {
    const experiments::FieldDefinition *field = experiment.field(number);
    if (!field)
        throw numbers::Error(QStringLiteral("Panel layout '%1' has a field %2 that experiment %3 "
                                            "does not define")
                                 .arg(layout.name)
                                 .arg(number)
                                 .arg(experiment.number));
    return *field;
}

// Returns the first groupFieldCount fields in definition order; a count of 0 gives an empty list.
QList<experiments::FieldDefinition> PanelSession::groupFields() const {
    return experiment.fields.mid(0, experiment.groupFieldCount());
}

} // namespace app
