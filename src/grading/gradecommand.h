#pragma once

#include <QIODevice>
#include <QStringList>
#include <QTextStream>

namespace grading {

// Exit statuses of the grading command.
enum GradeStatus { GradeDone = 0, GradeInputError = 1, GradeUsageError = 2 };

// `diheng grade`: every row of a CSV of readings computed as the window
// computes it. arguments are those after "grade". Reads FILE, or input
// when there is none; writes the graded CSV to output only once the whole
// input has been read and checked; messages go to errors. Needs no display
// and no application object.
int runGrade(const QStringList &arguments, QIODevice &input, QIODevice &output,
             QTextStream &errors);

// What `diheng grade --help` prints: the usage and each registered
// experiment's columns.
QString gradeHelp();

} // namespace grading
