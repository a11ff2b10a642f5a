#pragma once

#include "entry/readings.h"
#include "experiments/definition.h"
#include "grading/classtemplate.h"
#include "grading/csv.h"
#include "grading/gradedtable.h"
#include "grading/sheet.h"

#include <functional>

namespace grading {

// The empty class sheet of an experiment: 学号, then a heading for every
// reading column, as docs/grading.md names them; an experiment that
// standardises in groups with room for three.
ClassTemplate classTemplate(const experiments::ExperimentDefinition &experiment);

// Every record after the header graded: the header's first cell heading
// the ids, the results, the relative errors and the messages.
GradedTable gradedTable(const experiments::ExperimentDefinition &experiment,
                        const QList<CsvRecord> &records, const entry::Standards &standards);

// The experiment whose reading headings (as the template writes them) a
// header row holds, all of them; 0 when it holds no experiment's.
int experimentOfHeader(const QStringList &header);

// The columns before an experiment's first reading heading in a header row
// (学号, 姓名 ...), at least 1.
int idColumnsOfHeader(const experiments::ExperimentDefinition &experiment,
                      const QStringList &header);

// How a sheet's rows are read.
struct SheetGrading {
    // The first columns, copied unchanged (学号, 姓名, 班级 ...).
    int idColumns = 1;
    // A mass or volume with fewer decimals than its field needs is read as
    // if padded with zeros (15.39 as 15.3900): a spreadsheet dropped them.
    bool padDecimals = false;
};

// A reading padded with zeros to its field's decimals when it has fewer;
// any other text as it is.
QString paddedReading(const QString &text, entry::ReadingKind kind);

// Every row of a sheet graded: the id columns, the readings as typed, the
// results, the relative errors and the message. A row whose structure is
// broken or whose reading columns do not fit the experiment is refused with
// its message; the others are graded around it. faultyColumn names the
// refused reading's column. keepGoing, when given, is asked after every
// thousand rows with the count done; false stops the grading there.
GradedTable gradedSheet(const experiments::ExperimentDefinition &experiment, const SheetRow &header,
                        const QList<SheetRow> &rows, const entry::Standards &standards,
                        const SheetGrading &options,
                        const std::function<bool(qsizetype)> &keepGoing = {});

// The table without its reading columns: what the grading command writes.
GradedTable withoutReadings(const GradedTable &table);

} // namespace grading
