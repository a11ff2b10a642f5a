#pragma once

namespace entry {

enum class ReadingKind { Mass, Volume };

// The decimals a complete reading has: 4 for a mass, 2 for a volume.
int decimalsOf(ReadingKind kind);

// The readings and the flags the computations read: plain data.
struct Readings {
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

    // Clears the ten completion and pair flags, and nothing else.
    void ResetEntryFlags();
};

// The instructor's reference values for the relative error; a value counts
// only while its flag is set.
struct Standards {
    double Standard1 = 0;
    double Standard2 = 0;
    bool Standard1Set = false;
    bool Standard2Set = false;
};

} // namespace entry
