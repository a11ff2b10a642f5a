#pragma once

#include <iosfwd>

namespace app {

// The process's standard output and error as C++ streams, each made the
// first time it is asked for. <iostream>'s own streams are set up before
// main() in every program that includes it, and any stream sets up the C++
// locale with it, half a megabyte of the standard library brought in; a
// start of the window writes nothing and needs none of it.
std::ostream &standardOutput();
std::ostream &standardError();

} // namespace app
