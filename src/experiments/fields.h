#pragma once

// What the experiments' definitions share: the readings' kinds and the
// labels several panels use.

#include "entry/readings.h"

#include <QString>

namespace experiments::fields {

using R = entry::Readings;
inline constexpr auto Mass = entry::ReadingKind::Mass;
inline constexpr auto Volume = entry::ReadingKind::Volume;

inline QString initialMass() {
    return QStringLiteral("初始质量");
}
inline QString finalMass() {
    return QStringLiteral("终了质量");
}
inline QString meanVolume() {
    return QStringLiteral("滴定体积(平均值)");
}
inline QString volume() {
    return QStringLiteral("滴定体积");
}

} // namespace experiments::fields
