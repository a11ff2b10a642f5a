#include "app/programstart.h"

#include "app/commandline.h"
#include "app/programidentity.h"
#include "app/tform1.h"

#include "toolkit/application.h"

#ifdef DIHENG_GRADING_WINDOW
#include "app/grading/gradingwindow.h"
#endif

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <QString>

#include <cstdio>
#include <string>

// windows.h first: shellapi.h needs its types. No min and max macros.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#endif

namespace app {

namespace {

#ifdef DIHENG_GRADING_WINDOW
// The grading window, alone: the bench window is not made.
int runGradingWindow(const std::string &file) {
    identifyGradingWindow();
    gradingwindow::GradingWindow window;
    window.show();
    if (!file.empty())
        window.openSheet(QString::fromUtf8(file.data(), qsizetype(file.size())));
    return QApplication::exec();
}
#else
// A build without Qt Charts has no grading window; the command grades all
// the same.
int runGradingWindow(const std::string &) {
    std::cerr << "diheng: this build has no grading window; grade from the command line "
                 "instead: diheng grade --experiment N FILE (diheng grade --help)\n";
    return EXIT_FAILURE;
}
#endif

} // namespace

#ifdef _WIN32
namespace {

// Windows hands main() its arguments in the ANSI code page, which holds few
// of the characters a file name may have: they are read again from the
// command line as Windows keeps it (UTF-16) and passed on in UTF-8, as on
// Linux.
std::vector<std::string> argumentsInUtf8() {
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; wide && i < count; ++i)
        arguments.push_back(QString::fromWCharArray(wide[i]).toStdString());
    LocalFree(wide);
    return arguments;
}

// The program is a Windows GUI program, so that starting it from the Start
// menu opens no console window beside it. Started from a console, it writes
// what the console did not redirect to that console.
void useParentConsole() {
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (_fileno(stdout) < 0)
        std::freopen("CONOUT$", "w", stdout);
    if (_fileno(stderr) < 0)
        std::freopen("CONOUT$", "w", stderr);
}

} // namespace
#endif

int runProgram(int argc, char *argv[],
               const std::function<void(toolkit::Application &)> &beforeWindows) {
#ifdef _WIN32
    useParentConsole();
    // The standard streams carry their bytes unchanged, as on Linux: the
    // grading output has CRLF line ends of its own, and an input file read
    // from the standard input keeps its line ends and does not end at a
    // Ctrl-Z.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    // The arguments are read before the application object exists: what
    // ends the program here needs no display.
#ifdef _WIN32
    const std::vector<std::string> texts = argumentsInUtf8();
    const std::vector<std::string_view> arguments(
        texts.begin() + std::min<std::size_t>(texts.size(), 1), texts.end());
#else
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
#endif
    const Start start =
        readCommandLine(arguments, DisplayEnvironment::ofProcess(), std::cout, std::cerr);
    if (!start.openWindow)
        return start.exitStatus;

    toolkit::Application application(argc, argv);
    if (beforeWindows)
        beforeWindows(application);
    identifyProgram();
    loadQtTranslation();
    if (start.gradingWindow)
        return runGradingWindow(start.gradingFile);
    TForm1 form;
    // The About box is made when it is first shown: nothing of it is seen
    // before, and the window comes up without its cost.
    form.show();
    return application.exec();
}

} // namespace app
