#pragma once

#include "app/panel.h"
#include "entry/readings.h"
#include "experiments/definition.h"
#include "toolkit/controls.h"

#include <QPointer>

namespace app {

// The controls an open panel or the standard-values screen built, under the
// names they carry as object names. It owns them: they are destroyed with
// it, children before their group boxes. A slot the panel does not use is
// null, and so is one whose control is gone.
struct PanelControls {
    PanelControls() = default;
    PanelControls(const PanelControls &) = delete;
    PanelControls &operator=(const PanelControls &) = delete;
    ~PanelControls();

    QPointer<toolkit::GroupBox> EntryGroup1, EntryGroup2, EntryGroup3, EntryGroup4;
    QPointer<toolkit::Label> EntryLabel1, EntryLabel2, EntryLabel3, EntryLabel4, EntryLabel5,
        EntryLabel6;
    QPointer<toolkit::Edit> EntryEdit1, EntryEdit2, EntryEdit3, EntryEdit4, EntryEdit5, EntryEdit6;
    QPointer<toolkit::Button> CalcButton, NextGroupButton, FinishButton;

    // The slots by number: EntryGroup1..4, EntryLabel1..6, EntryEdit1..6.
    QPointer<toolkit::GroupBox> &entryGroup(int number);
    QPointer<toolkit::Label> &entryLabel(int number);
    QPointer<toolkit::Edit> &entryEditSlot(int number);
    toolkit::Edit *entryEdit(int number) const;
    QPointer<toolkit::Button> &buttonSlot(PanelButton::Role role);

    // The slot name of a control held here ("EntryEdit1" ...), empty for any
    // other; it becomes the control's object name.
    QString slotName(const QObject *control) const;
};

// The experiment panel being worked on: its readings and flags, where its
// standardisation and samples stand, and the controls it built. The window
// makes one as a panel opens and destroys it, controls and all, as the
// panel closes; the next panel starts from a new one.
class PanelSession : public entry::Readings {
  public:
    PanelSession(const experiments::ExperimentDefinition &experiment, const PanelLayout &layout);

    const experiments::ExperimentDefinition &experiment;
    const PanelLayout &layout;

    // The compute button currently means next sample.
    bool NextSampleMode = false;
    // The grouped standardisation has been finished.
    bool StandardizationDone = false;
    // Standardisation groups added so far.
    int GroupCount = 0;
    // Sum of the concentrations of the groups added since the panel opened
    // or the last next student, in mol/L.
    double ConcentrationSum = 0;

    // Clears the ten completion and pair flags and StandardizationDone, and
    // nothing else.
    void ResetEntryFlags();
    experiments::Standardisation standardisation() const;

    // The panel's field of this number; an error when the experiment does
    // not define it.
    const experiments::FieldDefinition &field(int number) const;
    // The fields of one standardisation group.
    QList<experiments::FieldDefinition> groupFields() const;

    // Declared last: the controls go first, while the readings their rules
    // write are still there.
    PanelControls panel;
};

} // namespace app
