// The grading module's one export: the grading command and the grading
// window, for the program to call once it has loaded the module.

#include "app/grade.h"
#include "app/grading/gradingwindow.h"
#include "app/gradingmodule.h"

#include <QApplication>
#include <QtGlobal>

namespace {

int runGradingWindow(const std::string &file) {
    app::gradingwindow::GradingWindow window;
    window.show();
    if (!file.empty())
        window.openSheet(QString::fromUtf8(file.data(), qsizetype(file.size())));
    return QApplication::exec();
}

const app::GradingEntry Entry{app::gradeCommand, runGradingWindow};

} // namespace

extern "C" Q_DECL_EXPORT const app::GradingEntry *diheng_grading_entry() {
    return &Entry;
}
