#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace app {

// The grading side of the program, in a module of its own (diheng-grading,
// beside the program or in its library folder) that the program loads only
// when it grades: the bench window then starts without the grading's
// libraries (Qt Charts, libzip with OpenSSL, libxlsxwriter), which cost more
// at start than the whole window does.
struct GradingEntry {
    // `diheng grade` (app::gradeCommand).
    int (*gradeCommand)(std::span<const std::string_view> arguments, std::ostream &out,
                        std::ostream &err);
    // The grading window, on file when one is given, until it is closed.
    int (*runGradingWindow)(const std::string &file);
};

// The function the module exports, returning its entry.
inline constexpr char GradingEntrySymbol[] = "diheng_grading_entry";

// The module's entry, loaded the first time; null when the module cannot be
// loaded, after telling err which file and why.
const GradingEntry *loadGrading(std::ostream &err);

// `diheng grade` through the module.
int runGradeCommand(std::span<const std::string_view> arguments, std::ostream &out,
                    std::ostream &err);

} // namespace app
