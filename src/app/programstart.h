#pragma once

#include <functional>

namespace toolkit {
class Application;
}

namespace app {

// The whole program: the command line first (what ends the program there
// needs no display), then the application object, the main window (or the
// grading window, from its module), and the event loop. beforeWindows runs once the
// application object exists and before any window is made; the start-up
// benchmark hooks in there, the program passes nothing.
int runProgram(int argc, char *argv[],
               const std::function<void(toolkit::Application &)> &beforeWindows = {});

} // namespace app
