#pragma once

#include <QIcon>

#include <functional>

namespace toolkit {

// An icon that is made by `make` only when something first asks it for a
// size, a pixmap or a drawing, and answers from then on exactly as the made
// icon does. Decoding every size of an icon costs start-up time and memory
// that a platform showing no window icon never needs.
QIcon deferredIcon(std::function<QIcon()> make);

} // namespace toolkit
