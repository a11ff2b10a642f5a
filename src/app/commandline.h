#pragma once

#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace app {

// The parts of the process environment that decide whether the window can be
// shown at all.
struct DisplayEnvironment {
    std::string qpaPlatform;    // QT_QPA_PLATFORM
    std::string x11Display;     // DISPLAY
    std::string waylandDisplay; // WAYLAND_DISPLAY

    static DisplayEnvironment ofProcess();
};

// What the program start does once the arguments have been read.
struct Start {
    // Create the application object and open the main window.
    bool openWindow = false;
    // Otherwise the program ends at once with this status.
    int exitStatus = 0;
    // `diheng grade --window [FILE]`: the grading window instead, on FILE
    // when one is given.
    bool gradingWindow = false;
    std::string gradingFile{};
};

// The exit statuses of the command line: a usage error as the shells' own
// tools report it, and a start that cannot show its window.
constexpr int UsageError = 2;
constexpr int NoDisplay = 1;

// Reads the arguments (without the program name) before any application
// object exists, so that nothing here needs a display. Options that end the
// program print to `out` (what was asked for) or `err` (what went wrong).
// Qt's own options (-platform, -style, ...) are left for the application
// object to take.
Start readCommandLine(std::span<const std::string_view> arguments,
                      const DisplayEnvironment &environment, std::ostream &out, std::ostream &err);

// Where the command line prints, asked for only when it prints: the program
// start passes the process's standard streams, made when first written to.
struct OutputStreams {
    std::function<std::ostream &()> out;
    std::function<std::ostream &()> err;
};
Start readCommandLine(std::span<const std::string_view> arguments,
                      const DisplayEnvironment &environment, const OutputStreams &streams);

// The usage text that --help prints and a usage error repeats.
std::string usageText();

} // namespace app
