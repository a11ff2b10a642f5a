// 滴衡 started exactly as src/app/main.cpp starts it, ending once its window
// is first exposed: what the start-up benchmark measures of the program.
// Keep the steps in step with main().

#include "firstexpose.h"

#include "app/aboutbox.h"
#include "app/tform1.h"

#include "toolkit/application.h"
#include "toolkit/dialogs.h"

int main(int argc, char *argv[]) {
    toolkit::Application application(argc, argv);
    bench::QuitAtFirstExpose quit;
    application.installEventFilter(&quit);

    toolkit::setApplicationTitle(app::ProgramTitle);
    app::TForm1 form;
    app::TAboutBox aboutBox;
    app::AboutBox = &aboutBox;
    form.show();
    return application.exec();
}
