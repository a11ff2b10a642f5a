/*
 * Gives each reading kind its decimal count and clears the entry flags.
 */
#include "entry/readings.h"

namespace entry {

int decimalsOf(ReadingKind kind) {
    return kind == ReadingKind::Mass ? 4 : 2;
}

void Readings::ResetEntryFlags() {
    MassAOk = MassBOk = MassABOk = false;
    MassCOk = MassDOk = MassCDOk = false;
    VolumeAOk = VolumeBOk = VolumeCOk = VolumeDOk = false;
}

} // namespace entry
