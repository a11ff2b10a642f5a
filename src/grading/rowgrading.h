#pragma once

#include "entry/readings.h"
#include "experiments/definition.h"
#include "grading/graderow.h"
#include "grading/gradesheet.h"
#include "grading/sheet.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace grading {

// One row of a class sheet as it was graded, handed on at once: the command
// writes it out, the grading window gathers it into its table.
struct GradedSheetRow {
    // Why the row was refused, if it was.
    enum class Refusal {
        None,
        // Its structure is broken (SheetRow::fault).
        Structure,
        // Its cells cannot be read as the experiment's readings
        // (SheetReadings::refusal).
        Readings,
        // The window's rules or the computation refused it (graded.error).
        Judged,
    };

    // The sheet's row, valid while the row is handed on.
    const SheetRow *row = nullptr;
    // Its readings as typed; none for a broken row.
    SheetReadings readings;
    // The readings' texts as they were judged: padded with zeros when that
    // was asked for, else as typed.
    QStringList judged;
    // What the window shows for the readings, when they were judged.
    GradedRow graded;
    Refusal refusal = Refusal::None;
    // What the row's message column says: empty for a computed row.
    QString message;
    // The sheet column (0-based) the refusal is about, or -1 when it is
    // about the whole row.
    int faultySheetColumn = -1;

    bool refused() const { return refusal != Refusal::None; }
};

// Gives the next row of a sheet, false when there is none.
using SheetRowSource = std::function<bool(SheetRow &)>;
// Takes a graded row; false stops the grading there.
using GradedRowSink = std::function<bool(const GradedSheetRow &)>;

// Grades the rows next gives, one at a time, each handed to take as soon as
// it is graded, so that nothing of a row is kept once take returns. A
// broken row or one whose readings cannot be read is refused with what is
// wrong; the readings of the others are judged in the experiment's order
// and computed (gradeRow), padded with zeros first when padWithZeros asks.
void gradeSheetRows(const experiments::ExperimentDefinition &experiment, const GradeLayout &layout,
                    const SheetColumns &columns, const entry::Standards &standards,
                    bool padWithZeros, const SheetRowSource &next, const GradedRowSink &take);

} // namespace grading
