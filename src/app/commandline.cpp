/*
 * Decides from the command line whether to open the window, run a subcommand without one, or print
 * something and stop. readCommandLine first rewrites `grade --window [FILE]` into the window's own
 * arguments. It then sends a leading bare word to the Commands table and walks the remaining
 * arguments: our options print and end the program, Qt's options pass through (those needing a
 * value take the next argument), and anything else is a usage error. Last it checks that the
 * chosen platform has a display server to draw on.
 */
#include "app/commandline.h"

#include "app/gradingmodule.h"
#include "app/programinfo.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

namespace app {

namespace {

constexpr std::string_view ProgramName = "diheng";
constexpr std::string_view GradeCommand = "grade";
constexpr std::string_view GradingWindowOption = "--window";

// An option of our own that answers and ends the program.
struct Option {
    std::string_view shortName; // empty when there is none
    std::string_view longName;
    std::string_view summary;
    void (*print)(std::ostream &out);
};

// A subcommand, `diheng NAME ARGUMENTS...`: it runs without any window and
// its status ends the program.
struct Command {
    std::string_view name;
    std::string_view synopsis; // what follows the name on the usage line
    std::string_view summary;
    // Receives the arguments after the name, and its return value becomes the exit status. A null
    // run marks an entry that only appears in the usage text and is never dispatched.
    int (*run)(std::span<const std::string_view> arguments, std::ostream &out, std::ostream &err);
};

void printUsage(std::ostream &out) {
    out << usageText();
}

void printVersion(std::ostream &out) {
    out << ProgramName << ' ' << Version << '\n';
}

constexpr std::array Options{
    Option{"-h", "--help", "print this help and exit", printUsage},
    Option{"", "--version", "print the version and exit", printVersion},
};

// Both entries are named grade. Dispatch takes the first one that has a run function, so the
// --window entry only adds a usage line.
constexpr std::array Commands{
    Command{"grade", "--experiment N [OPTION...] [FILE]",
            "grade a whole class from a sheet of readings, CSV or xlsx (grade --help: the "
            "options and columns)",
            runGradeCommand},
#ifdef DIHENG_GRADING_WINDOW
    Command{"grade", "--window [FILE]", "open the grading window, on FILE when one is given",
            nullptr},
#else
    Command{"grade", "--window [FILE]", "open the grading window (not in this build)", nullptr},
#endif
};

// Qt's own options, which the application object takes from the arguments
// itself: those followed by a value, and those that stand alone or carry
// theirs after "=".
constexpr std::array QtOptionsWithValue{
    std::string_view("platform"),        std::string_view("platformpluginpath"),
    std::string_view("platformtheme"),   std::string_view("plugin"),
    std::string_view("qwindowgeometry"), std::string_view("qwindowicon"),
    std::string_view("qwindowtitle"),    std::string_view("session"),
    std::string_view("style"),           std::string_view("stylesheet"),
    std::string_view("display"),         std::string_view("geometry"),
};
// An entry ending in '=' matches any argument that starts with it, so -style=fusion is taken
// whole; the spaced form "-style fusion" goes through the with-value list.
constexpr std::array QtOptionsAlone{
    std::string_view("reverse"),        std::string_view("widgetcount"),
    std::string_view("style="),         std::string_view("stylesheet="),
    std::string_view("qmljsdebugger="), std::string_view("dialogs="),
    std::string_view("fontengine="),
};

template <std::size_t N>
bool contains(const std::array<std::string_view, N> &names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isAloneQtOption(std::string_view name) {
    return std::any_of(QtOptionsAlone.begin(), QtOptionsAlone.end(), [name](std::string_view o) {
        return o.ends_with('=') ? name.starts_with(o) : name == o;
    });
}

// The Qt option an argument names, without its leading dashes (Qt takes one
// dash or two), or nothing.
std::optional<std::string_view> qtOptionName(std::string_view argument) {
    if (!argument.starts_with('-'))
        return std::nullopt;
    // Both -platform and --platform become "platform". A lone "-" becomes empty and matches no
    // name.
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    if (contains(QtOptionsWithValue, argument) || isAloneQtOption(argument))
        return argument;
    return std::nullopt;
}

// Whether the platform Qt will load draws on an X11 or Wayland display: the
// default, or a list of platforms ("wayland;xcb") each with its options
// after ":".
bool needsDisplayServer(std::string_view platforms) {
    while (!platforms.empty()) {
        // When no ';' is left, find gives npos, so the clamp makes the last entry the whole
        // remainder; the second clamp keeps end + 1 from passing the size.
        const std::size_t end = std::min(platforms.find(';'), platforms.size());
        std::string_view platform = platforms.substr(0, end);
        platforms.remove_prefix(std::min(end + 1, platforms.size()));
        platform = platform.substr(0, platform.find(':'));
        // Empty entries such as the tail of "xcb;" are skipped. "offscreen" or "wayland;offscreen"
        // gives false, "wayland-egl:x;xcb" gives true, and an empty string (no platform chosen)
        // gives true.
        if (!platform.empty() && platform != "xcb" && !platform.starts_with("wayland"))
            return false;
    }
    return true;
}

int usageError(std::ostream &err, std::string_view what, std::string_view argument) {
    // Prints the complaint followed by the full usage text, and returns the status the caller
    // exits with.
    err << ProgramName << ": " << what << " '" << argument << "'\n\n" << usageText();
    return UsageError;
}

std::string environmentValue(const char *name) {
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

DisplayEnvironment DisplayEnvironment::ofProcess() {
    // Unset variables become empty strings, which readCommandLine reads as no platform chosen and
    // no display.
    DisplayEnvironment environment{environmentValue("QT_QPA_PLATFORM"), environmentValue("DISPLAY"),
                                   environmentValue("WAYLAND_DISPLAY")};
#ifdef _WIN32
    // Windows always has its display, which Qt's default platform there
    // draws on: no DISPLAY is needed.
    if (environment.qpaPlatform.empty())
        environment.qpaPlatform = "windows";
#endif
    return environment;
}

std::string usageText() {
    std::ostringstream text;
    text << "Usage: " << ProgramName << " [OPTION]\n";
    for (const Command &command : Commands)
        text << "       " << ProgramName << ' ' << command.name << ' ' << command.synopsis << '\n';
    text << "\n滴衡 " << Version
         << ": results of quantitative chemical analysis lab experiments.\n"
            "Without arguments it opens its window.\n";
    if (!Commands.empty()) {
        text << "\nCommands:\n";
        for (const Command &command : Commands)
            text << "  " << command.name << "  " << command.summary << '\n';
    }
    text << "\nOptions:\n";
    for (const Option &option : Options) {
        std::string names =
            option.shortName.empty() ? "    " : std::string(option.shortName) + ", ";
        names += option.longName;
        // Pads the names to at least 16 columns, always leaving at least two spaces: "-h, --help"
        // is 10 characters and is padded to 16, so the summaries line up.
        names.resize(std::max<std::size_t>(names.size() + 2, 16), ' ');
        text << "  " << names << option.summary << '\n';
    }
    text << "\nQt's own options (-platform, -style, ...) are passed on to Qt.\n";
    return text.str();
}

Start readCommandLine(std::span<const std::string_view> arguments,
                      const DisplayEnvironment &environment, std::ostream &out, std::ostream &err) {
    return readCommandLine(
        arguments, environment,
        {[&out]() -> std::ostream & { return out; }, [&err]() -> std::ostream & { return err; }});
}

Start readCommandLine(std::span<const std::string_view> arguments,
                      const DisplayEnvironment &environment, const OutputStreams &streams) {
    Start start{true, EXIT_SUCCESS};
    std::vector<std::string_view> windowArguments;
    // `grade --window [FILE]` opens a window: what follows is read as the
    // program's own arguments, with the one file.
    if (arguments.size() >= 2 && arguments.front() == GradeCommand &&
        std::find(arguments.begin(), arguments.end(), GradingWindowOption) != arguments.end()) {
        start.gradingWindow = true;
        for (const std::string_view argument : arguments.subspan(1)) {
            if (argument != GradingWindowOption)
                windowArguments.push_back(argument);
        }
        // From here on, arguments views windowArguments. "grade" and every --window are dropped,
        // so `grade a.csv --window` also leaves just a.csv.
        arguments = windowArguments;
    }
    // After the rewrite, the front may be a file name, so the grading window skips command
    // dispatch.
    if (!start.gradingWindow && !arguments.empty() && !arguments.front().starts_with('-')) {
        const std::string_view name = arguments.front();
        for (const Command &command : Commands) {
            if (command.name == name && command.run)
                return {false, command.run(arguments.subspan(1), streams.out(), streams.err())};
        }
        return {false, usageError(streams.err(), "unexpected argument", name)};
    }

    std::string_view platform = environment.qpaPlatform;
    // Either variable counts as a display, and a -display argument counts as well.
    bool displayGiven = !environment.x11Display.empty() || !environment.waylandDisplay.empty();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const auto option = std::find_if(Options.begin(), Options.end(), [&](const Option &o) {
            return argument == o.longName || (!o.shortName.empty() && argument == o.shortName);
        });
        if (option != Options.end()) {
            // Our own options win over any Qt options before them: `-style fusion --version`
            // prints the version.
            option->print(streams.out());
            return {false, EXIT_SUCCESS};
        }
        if (!argument.starts_with('-')) {
            // Only the first bare word becomes the grading file; a second one is an unexpected
            // argument.
            if (start.gradingWindow && start.gradingFile.empty()) {
                start.gradingFile = argument;
                continue;
            }
            return {false, usageError(streams.err(), "unexpected argument", argument)};
        }
        const std::optional<std::string_view> qtOption = qtOptionName(argument);
        if (!qtOption)
            return {false, usageError(streams.err(), "unknown option", argument)};
        if (!contains(QtOptionsWithValue, *qtOption))
            continue;
        // A value-taking option with nothing after it, such as a trailing -platform, is an error,
        // so the argument list is never read past its end.
        if (i + 1 == arguments.size())
            return {false, usageError(streams.err(), "missing value after", argument)};
        const std::string_view value = arguments[++i];
        // The command line's -platform overrides QT_QPA_PLATFORM, so QT_QPA_PLATFORM=xcb together
        // with -platform offscreen needs no display.
        if (*qtOption == "platform")
            platform = value;
        else if (*qtOption == "display")
            displayGiven = true;
    }

    // This check comes last, so help, version, commands and usage errors all work without a
    // display.
    if (needsDisplayServer(platform) && !displayGiven) {
        streams.err()
            << ProgramName
            << ": no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set);"
               " start it from a desktop session, or without one under Xvfb: xvfb-run "
            << ProgramName << '\n';
        return {false, NoDisplay};
    }
    return start;
}

} // namespace app
