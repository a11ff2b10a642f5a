#include "app/aboutbox.h"
#include "app/commandline.h"
#include "app/programidentity.h"
#include "app/tform1.h"

#include "toolkit/application.h"

#include <algorithm>
#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char *argv[]) {
    // The arguments are read before the application object exists: what
    // ends the program here needs no display.
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    const app::Start start =
        app::readCommandLine(arguments, app::DisplayEnvironment::ofProcess(), std::cout, std::cerr);
    if (!start.openWindow)
        return start.exitStatus;

    toolkit::Application application(argc, argv);
    app::identifyProgram();
    app::TForm1 form;
    app::TAboutBox aboutBox;
    app::AboutBox = &aboutBox;
    form.show();
    return application.exec();
}
