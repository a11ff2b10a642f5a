#pragma once

#include "app/grading/roworder.h"
#include "entry/readings.h"
#include "grading/gradedclass.h"
#include "grading/gradedtable.h"
#include "grading/rubric.h"
#include "grading/sheet.h"
#include "grading/summary.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The grading window's one door to grading: a class sheet read, graded with
// the window's settings, saved. Everything it does is the grading command's
// own code; the window keeps no rule of its own.
namespace app::gradingwindow {

// What the settings beside the table ask for.
struct ClassSettings {
    int experiment = 1;
    entry::Standards standards;
    grading::SheetGrading sheet;
    std::optional<grading::Rubric> rubric;
};

// A class sheet as it was read: its header, its rows and how it was read.
struct LoadedSheet {
    QString path;
    grading::SheetFormat format;
    grading::SheetRow header;
    QList<grading::SheetRow> rows;
};

// A graded class: the table the window shows (readings included), its rows
// in each column's order, and the summary of the grading command.
struct GradedClass {
    grading::GradedTable table;
    RowOrder order;
    grading::Summary summary;
    ClassSettings settings;
    // Why the sheet could not be graded with these settings (its header fits
    // the experiment neither by name nor by position), or empty.
    QString failure;
};

// Asked now and then during long work: the rows done so far; false stops it.
using Progress = std::function<bool(qint64 done)>;

// Reads a class sheet; the message says why it cannot be read, in Chinese.
// Stops early (returning no rows) when progress says so.
std::variant<LoadedSheet, QString> loadSheet(const QString &path, const Progress &progress = {});

// The experiment whose column names the sheet's header holds, or 0.
int guessExperiment(const LoadedSheet &sheet);
// The columns before that experiment's first reading column.
int guessIdColumns(const LoadedSheet &sheet, int experiment);

// Grades every row of a sheet with the settings: marks when there is a
// rubric, the rows' order by each column, and the class summary.
GradedClass gradeClass(const LoadedSheet &sheet, const ClassSettings &settings,
                       const Progress &progress = {});

// What the status bar says of how the sheet was read.
QString formatText(const grading::SheetFormat &format);

// Writes the graded class as the grading command writes it, whole or not at
// all: a workbook for a name ending in .xlsx, else CSV with a byte-order
// mark. The message says why it failed, empty when it did not.
QString saveGradedClass(const GradedClass &graded, const QString &path);

// Writes the empty class sheet of an experiment, as the grading command's
// --template does; the message of a failure, or empty.
QString saveTemplate(int experiment, const QString &path);

// The registered experiments' numbers, in the menu's order, and each
// one's name as the menu gives it.
QList<int> experimentNumbers();
QString experimentName(int experiment);

} // namespace app::gradingwindow
