#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace app {

// `diheng grade` on the program's command line (grading::runGrade): the
// arguments after "grade", the process's standard input, and out and err
// for its output and messages.
int gradeCommand(std::span<const std::string_view> arguments, std::ostream &out, std::ostream &err);

} // namespace app
