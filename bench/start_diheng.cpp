// 滴衡 started exactly as the program starts, ending once its window is
// first exposed: what the start-up benchmark measures of the program.

#include "firstexpose.h"

#include "app/programstart.h"

#include "toolkit/application.h"

int main(int argc, char *argv[]) {
    bench::QuitAtFirstExpose quit;
    return app::runProgram(argc, argv, [&quit](toolkit::Application &application) {
        application.installEventFilter(&quit);
    });
}
