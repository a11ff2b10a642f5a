#pragma once

#include <QThreadPool>

#include <memory>
#include <type_traits>

namespace app::gradingwindow {

// Frees a value on a worker thread: a graded class of 100,000 students holds
// over a million strings, and freeing them alone would hold up the event
// loop for longer than it may wait.
template <typename T> void freeOffGuiThread(T &&value) {
    auto held = std::make_shared<std::remove_cvref_t<T>>(std::forward<T>(value));
    QThreadPool::globalInstance()->start([held]() mutable { held.reset(); });
}

} // namespace app::gradingwindow
