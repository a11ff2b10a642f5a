#include "grading/gradedcsv.h"

#include "grading/csv.h"

namespace grading {

QByteArray gradedCsv(const GradedTable &table, ByteOrderMark mark) {
    QByteArray csv;
    if (mark == ByteOrderMark::With)
        csv += "\xEF\xBB\xBF";
    QStringList headings;
    for (const GradedColumn &column : table.columns)
        headings.append(column.heading);
    csv += csvRecord(headings);
    for (const StudentRow &row : table.rows)
        csv += csvRecord(row.cells);
    return csv;
}

} // namespace grading
