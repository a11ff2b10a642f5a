#include "app/aboutbox.h"
#include "app/tform1.h"

#include "toolkit/application.h"
#include "toolkit/dialogs.h"

int main(int argc, char *argv[]) {
    toolkit::Application application(argc, argv);
    toolkit::setApplicationTitle(app::ProgramTitle);
    app::TForm1 form;
    app::TAboutBox aboutBox;
    app::AboutBox = &aboutBox;
    form.show();
    return application.exec();
}
