#pragma once

#include "entry/decimals.h"
#include "toolkit/controls.h"

#include <QPointer>

namespace entry {

// The readings, their flags, the standard values and the entry slots: the
// state every panel and the standard-values screen share for as long as the
// program runs.
struct EntryState {
    // Balance readings in grams and burette readings in millilitres. Only the
    // change rule of a field bound to a reading writes it; nothing resets it.
    double MassA = 0;
    double MassB = 0;
    double MassC = 0;
    double MassD = 0;
    double VolumeA = 0;
    double VolumeB = 0;
    double VolumeC = 0;
    double VolumeD = 0;

    // Completion flags: the field's text converts and has its decimals.
    bool MassAOk = false;
    bool MassBOk = false;
    bool MassCOk = false;
    bool MassDOk = false;
    bool VolumeAOk = false;
    bool VolumeBOk = false;
    bool VolumeCOk = false;
    bool VolumeDOk = false;
    // Pair flags: both masses of the pair are complete.
    bool MassABOk = false;
    bool MassCDOk = false;

    // The compute button currently means next sample.
    bool NextSampleMode = false;
    // The grouped standardisation has been finished.
    bool StandardizationDone = false;
    // Standardisation groups added so far.
    int GroupCount = 0;

    // Reference values for the relative error; a value counts only while its
    // flag is set.
    double Standard1 = 0;
    double Standard2 = 0;
    bool Standard1Set = false;
    bool Standard2Set = false;

    // Entry slots: the controls the open panel or screen created. They do not
    // own their controls; a destroyed control leaves its slot null.
    QPointer<toolkit::GroupBox> EntryGroup1, EntryGroup2, EntryGroup3, EntryGroup4;
    QPointer<toolkit::Label> EntryLabel1, EntryLabel2, EntryLabel3, EntryLabel4, EntryLabel5,
        EntryLabel6;
    QPointer<toolkit::Edit> EntryEdit1, EntryEdit2, EntryEdit3, EntryEdit4, EntryEdit5, EntryEdit6;
    QPointer<toolkit::Button> CalcButton, NextGroupButton, FinishButton;

    // The slot name of a control the open panel created ("EntryEdit1" ...),
    // empty for any other; it becomes the control's object name.
    QString slotName(const QObject *control) const;

    // Clears the ten completion and pair flags and StandardizationDone, and
    // nothing else.
    void ResetEntryFlags();
};

} // namespace entry
