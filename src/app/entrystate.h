#pragma once

#include "entry/readings.h"
#include "toolkit/controls.h"

#include <QPointer>

namespace app {

// The readings, their flags, the standard values and the entry slots: the
// state every panel and the standard-values screen share for as long as the
// program runs. The computations read its readings and standards as they are.
struct EntryState : entry::Readings, entry::Standards {
    // The compute button currently means next sample.
    bool NextSampleMode = false;
    // The grouped standardisation has been finished.
    bool StandardizationDone = false;
    // Standardisation groups added so far.
    int GroupCount = 0;

    // Entry slots: the controls the open panel or screen created. They do not
    // own their controls; a destroyed control leaves its slot null.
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

    // The slot name of a control the open panel created ("EntryEdit1" ...),
    // empty for any other; it becomes the control's object name.
    QString slotName(const QObject *control) const;

    // Clears the ten completion and pair flags and StandardizationDone, and
    // nothing else.
    void ResetEntryFlags();
};

} // namespace app
