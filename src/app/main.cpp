#include "app/tform1.h"

#include "toolkit/application.h"
#include "toolkit/dialogs.h"

int main(int argc, char *argv[]) {
    toolkit::Application application(argc, argv);
    toolkit::setApplicationTitle(app::ProgramTitle);
    app::TForm1 form;
    form.show();
    return application.exec();
}
