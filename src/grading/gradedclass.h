#pragma once

#include "experiments/definition.h"
#include "grading/classtemplate.h"
#include "grading/gradedtable.h"
#include "grading/sheet.h"

#include <QStringList>

#include <functional>
#include <variant>

namespace grading {

// The empty class sheet of an experiment: 学号, then every reading column
// under the header name the sheet reader finds it by; an experiment that
// standardises in groups with room for three (草酸初始质量1 … 标定体积3).
ClassTemplate classTemplate(const experiments::ExperimentDefinition &experiment);

// The experiment whose every reading column a header row names (as the
// template writes them), or 0 when it names no experiment's.
int experimentOfHeader(const QStringList &header);

// The columns before the first reading column an experiment's names find in
// a header row (学号, 姓名 ...), at least 1.
int idColumnsOfHeader(const experiments::ExperimentDefinition &experiment,
                      const QStringList &header);

// How a sheet's rows are read: the options of the grading command.
struct SheetGrading {
    // The first columns, copied unchanged (学号, 姓名, 班级 ...).
    int idColumns = 1;
    // A mass or volume with fewer decimals than its field needs is read as
    // if padded with zeros (15.39 as 15.3900): a spreadsheet dropped them.
    bool padDecimals = false;
};

// Every row of a sheet graded as the grading command grades it, its readings
// found by SheetColumns: the id columns, then each reading as typed (in the
// experiment's order), the results, the relative errors and the message. A
// row whose structure is broken or whose readings cannot be read is refused
// with its message; the others are graded around it. faultyColumn is the
// table's column of the refused reading. keepGoing, when given, is asked
// after every thousand rows with the count done; false stops the grading
// there. The message says why a header fits neither by name nor by position.
std::variant<GradedTable, QString>
gradedSheet(const experiments::ExperimentDefinition &experiment, const SheetRow &header,
            const QList<SheetRow> &rows, const entry::Standards &standards,
            const SheetGrading &options, const std::function<bool(qsizetype)> &keepGoing = {});

// The table without its reading columns: what the grading command writes.
GradedTable withoutReadings(const GradedTable &table);

} // namespace grading
