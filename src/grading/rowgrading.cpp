// A class sheet graded a row at a time: the one loop both the grading
// command and the grading window run.

#include "grading/rowgrading.h"

namespace grading {

void gradeSheetRows(const experiments::ExperimentDefinition &experiment, const GradeLayout &layout,
                    const SheetColumns &columns, const entry::Standards &standards,
                    bool padWithZeros, const SheetRowSource &next, const GradedRowSink &take) {
    // One SheetRow is reused for every row: next refills it and graded.row points into it, so a
    // GradedSheetRow handed to take is only valid until next is called again.
    SheetRow row;
    while (next(row)) {
        GradedSheetRow graded;
        graded.row = &row;
        // A structural fault is checked first, so the cells of a broken row are never read. A
        // fault column below 0 means the message is about the whole row; otherwise the column's
        // letters and "列：" come before the fault.
        if (!row.fault.isEmpty()) {
            graded.refusal = GradedSheetRow::Refusal::Structure;
            graded.faultySheetColumn = row.faultColumn;
            graded.message = row.faultColumn < 0 ? row.fault
                                                 : columnLetters(row.faultColumn) +
                                                       QStringLiteral("列：") + row.fault;
        } else if (graded.readings = columns.readingsOf(row.cells);
                   !graded.readings.refusal.isEmpty()) {
            // The column readingsOf blames becomes the faulty sheet column, and its refusal is the
            // row's message.
            graded.refusal = GradedSheetRow::Refusal::Readings;
            graded.faultySheetColumn = graded.readings.refusalColumn;
            graded.message = graded.readings.refusal;
        } else {
            graded.judged = graded.readings.texts;
            // Padding changes only judged, so readings.texts keeps the texts as typed;
            // readings.kinds is indexed alongside judged and needs an entry for each text.
            if (padWithZeros) {
                for (qsizetype i = 0; i < graded.judged.size(); ++i)
                    graded.judged[i] =
                        padDecimals(graded.judged.at(i), graded.readings.kinds.at(i));
            }
            graded.graded = gradeRow(experiment, layout, graded.judged, standards);
            if (!graded.graded.error.isEmpty()) {
                graded.refusal = GradedSheetRow::Refusal::Judged;
                graded.message = graded.graded.error;
                // gradeRow's faultColumn counts the judged readings, not the sheet, so
                // readings.columns maps it back to a sheet column; a negative one leaves
                // faultySheetColumn at -1, meaning the whole row.
                if (const qsizetype index = graded.graded.faultColumn; index >= 0)
                    graded.faultySheetColumn = graded.readings.columns.at(index);
            }
        }
        // A false from take ends the grading at once, and no later row is asked of next.
        if (!take(graded))
            return;
    }
}

} // namespace grading
