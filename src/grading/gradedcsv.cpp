#include "grading/gradedcsv.h"

#include "toolkit/csv.h"

namespace grading {

QByteArray gradedCsv(const GradedTable &table, ByteOrderMark mark) {
    QByteArray csv;
    if (mark == ByteOrderMark::With)
        csv += "\xEF\xBB\xBF";
    QStringList headings;
    for (const GradedColumn &column : table.columns)
        headings.append(column.heading);
    csv += toolkit::csvRecord(headings);
    for (const GradedRow &row : table.rows)
        csv += toolkit::csvRecord(row.cells);
    return csv;
}

} // namespace grading
