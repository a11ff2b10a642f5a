#pragma once

#include "app/graderow.h"

#include "grading/classtemplate.h"
#include "grading/gradedtable.h"
#include "toolkit/csv.h"

namespace app {

// The header's heading of a reading column, as the empty class sheet
// writes it and the reader finds it.
QString readingHeading(const ReadingColumn &column, int group = 0);

// The empty class sheet of an experiment: the id, then every reading
// column; experiment 5 with room for three standardisation groups.
grading::ClassTemplate classTemplate(int experiment);

// Every record after the header graded: the header's first cell heading
// the ids, the results, the relative errors and the messages.
grading::GradedTable gradedTable(int experiment, const QList<toolkit::CsvRecord> &records,
                                 const entry::Standards &standards);

} // namespace app
