#pragma once

#include "app/graderow.h"

#include "grading/classtemplate.h"
#include "grading/gradedtable.h"
#include "toolkit/csv.h"

namespace app {

// The empty class sheet of an experiment: 学号, then a heading for every
// reading column, as docs/grading.md names them; experiment 5 with room
// for three standardisation groups.
grading::ClassTemplate classTemplate(int experiment);

// Every record after the header graded: the header's first cell heading
// the ids, the results, the relative errors and the messages.
grading::GradedTable gradedTable(int experiment, const QList<toolkit::CsvRecord> &records,
                                 const entry::Standards &standards);

} // namespace app
