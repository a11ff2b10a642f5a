#include "app/programstart.h"

#include "app/commandline.h"
#include "app/programidentity.h"
#include "app/tform1.h"

#include "toolkit/application.h"

#include <algorithm>
#include <iostream>
#include <string_view>
#include <vector>

namespace app {

int runProgram(int argc, char *argv[],
               const std::function<void(toolkit::Application &)> &beforeWindows) {
    // The arguments are read before the application object exists: what
    // ends the program here needs no display.
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    const Start start =
        readCommandLine(arguments, DisplayEnvironment::ofProcess(), std::cout, std::cerr);
    if (!start.openWindow)
        return start.exitStatus;

    toolkit::Application application(argc, argv);
    if (beforeWindows)
        beforeWindows(application);
    identifyProgram();
    loadQtTranslation();
    TForm1 form;
    // The About box is made when it is first shown: nothing of it is seen
    // before, and the window comes up without its cost.
    form.show();
    return application.exec();
}

} // namespace app
