// 滴衡 started exactly as src/app/main.cpp starts it, ending once its window
// is first exposed: what the start-up benchmark measures of the program.
// Keep the steps in step with main().

#include "firstexpose.h"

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
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    const app::Start start =
        app::readCommandLine(arguments, app::DisplayEnvironment::ofProcess(), std::cout, std::cerr);
    if (!start.openWindow)
        return start.exitStatus;

    toolkit::Application application(argc, argv);
    bench::QuitAtFirstExpose quit;
    application.installEventFilter(&quit);

    app::identifyProgram();
    app::TForm1 form;
    app::TAboutBox aboutBox;
    app::AboutBox = &aboutBox;
    form.show();
    return application.exec();
}
