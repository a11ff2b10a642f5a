#pragma once

#include "entry/readings.h"
#include "experiments/definition.h"
#include "grading/classtemplate.h"
#include "grading/csv.h"
#include "grading/gradedtable.h"

namespace grading {

// The empty class sheet of an experiment: 学号, then a heading for every
// reading column, as docs/grading.md names them; an experiment that
// standardises in groups with room for three.
ClassTemplate classTemplate(const experiments::ExperimentDefinition &experiment);

// Every record after the header graded: the header's first cell heading
// the ids, the results, the relative errors and the messages.
GradedTable gradedTable(const experiments::ExperimentDefinition &experiment,
                        const QList<CsvRecord> &records, const entry::Standards &standards);

} // namespace grading
