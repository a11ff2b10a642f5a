// The grading module's one export: the grading command and the grading
// window, for the program to call once it has loaded the module.

#include "app/grade.h"
#include "app/gradingmodule.h"

#ifdef DIHENG_GRADING_WINDOW
#include "app/grading/gradingwindow.h"

#include <QApplication>
#else
#include <cstdlib>
#include <iostream>
#endif
#include <QtGlobal>

namespace {

#ifdef DIHENG_GRADING_WINDOW
int runGradingWindow(const std::string &file) {
    app::gradingwindow::GradingWindow window;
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

const app::GradingEntry Entry{app::gradeCommand, runGradingWindow};

} // namespace

extern "C" Q_DECL_EXPORT const app::GradingEntry *diheng_grading_entry() {
    return &Entry;
}
