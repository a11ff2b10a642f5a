#include "grading/gradedworkbook.h"

#include "grading/xlsxbook.h"

#include <QStringList>

#include <algorithm>

namespace grading {

namespace {

constexpr int NarrowestColumn = 8;
constexpr int WidestColumn = 60;
// Room beside the widest text for the filter arrow and the margins.
constexpr int ColumnMargin = 2;

const CellStyle HeadingStyle = {QStringLiteral("@"), true, false};
const QString WholeNumber = QStringLiteral("0");
// Excel's paper size 9.
constexpr uint8_t PaperA4 = 9;

double widthFor(int textWidth) {
    return std::clamp(textWidth + ColumnMargin, NarrowestColumn, WidestColumn);
}

// Printed as a class list is read: across, as wide as one page, with the
// cells' lines.
void printWide(lxw_worksheet *sheet) {
    worksheet_set_landscape(sheet);
    worksheet_set_paper(sheet, PaperA4);
    worksheet_fit_to_pages(sheet, 1, 0);
    worksheet_gridlines(sheet, LXW_SHOW_ALL_GRIDLINES);
}

void writeGrades(XlsxBook &book, const GradedTable &table) {
    lxw_worksheet *sheet = book.addSheet(gradesSheetName());
    if (!sheet)
        return;
    // Widths and the frozen heading first: in constant memory the rows go
    // to disk as they are written.
    for (qsizetype column = 0; column < table.columns.size(); ++column) {
        int width = displayWidth(table.columns.at(column).heading);
        for (const StudentRow &row : table.rows)
            width = std::max(width, displayWidth(row.cells.value(column)));
        worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column), widthFor(width), nullptr);
    }
    worksheet_freeze_panes(sheet, 1, 0);
    printWide(sheet);
    // Every printed page starts with the headings.
    worksheet_repeat_rows(sheet, 0, 0);

    for (qsizetype column = 0; column < table.columns.size(); ++column)
        book.writeText(sheet, 0, int(column), table.columns.at(column).heading, HeadingStyle);
    int line = 1;
    for (const StudentRow &row : table.rows) {
        for (qsizetype column = 0; column < table.columns.size(); ++column) {
            const QString cell = row.cells.value(column);
            switch (table.columns.at(column).kind) {
            case ColumnKind::Copied:
            case ColumnKind::Reading:
            case ColumnKind::Message:
                book.writeText(sheet, line, int(column), cell,
                               {QStringLiteral("@"), false, row.refused});
                break;
            case ColumnKind::Result:
            case ColumnKind::RelativeError:
                book.writeShown(sheet, line, int(column), cell, row.refused);
                break;
            case ColumnKind::Mark: {
                bool ok = false;
                const int mark = cell.toInt(&ok);
                if (ok)
                    book.writeNumber(sheet, line, int(column), mark,
                                     {WholeNumber, false, row.refused});
                else
                    book.writeText(sheet, line, int(column), cell,
                                   {QStringLiteral("@"), false, row.refused});
                break;
            }
            }
        }
        ++line;
    }
}

// Sheet 统计: the counts, a row of statistics for each result, the
// relative errors' bands and the marks, each block under its bold headings.
void writeSummary(XlsxBook &book, const Summary &summary) {
    lxw_worksheet *sheet = book.addSheet(summarySheetName());
    if (!sheet)
        return;
    const QStringList statisticsHeadings = {QStringLiteral("结果"),
                                            QStringLiteral("人数"),
                                            QStringLiteral("平均值"),
                                            QStringLiteral("标准偏差"),
                                            QStringLiteral("相对标准偏差(‰)"),
                                            QStringLiteral("中位数"),
                                            QStringLiteral("最小值"),
                                            QStringLiteral("最大值")};
    int firstWidth = displayWidth(QStringLiteral("被拒绝的行"));
    for (const ColumnStatistics &column : summary.results)
        firstWidth = std::max(firstWidth, displayWidth(column.heading));
    worksheet_set_column(sheet, 0, 0, widthFor(firstWidth), nullptr);
    worksheet_set_column(sheet, 1, lxw_col_t(statisticsHeadings.size() - 1), widthFor(16), nullptr);
    printWide(sheet);

    const CellStyle count = {WholeNumber, false, false};
    int row = 0;
    const auto countRow = [&](const QString &label, int value) {
        book.writeText(sheet, row, 0, label, HeadingStyle);
        book.writeNumber(sheet, row, 1, value, count);
        ++row;
    };
    countRow(QStringLiteral("学生"), summary.students);
    countRow(QStringLiteral("已计算"), summary.graded);
    countRow(QStringLiteral("被拒绝"), summary.refused);
    if (!summary.refusedLines.isEmpty()) {
        QStringList lines;
        for (const int line : summary.refusedLines)
            lines.append(QString::number(line));
        book.writeText(sheet, row, 0, QStringLiteral("被拒绝的行"), HeadingStyle);
        book.writeText(sheet, row, 1, lines.join(QStringLiteral("、")));
        ++row;
    }

    ++row;
    for (qsizetype column = 0; column < statisticsHeadings.size(); ++column)
        book.writeText(sheet, row, int(column), statisticsHeadings.at(column), HeadingStyle);
    ++row;
    for (const ColumnStatistics &column : summary.results) {
        book.writeText(sheet, row, 0, column.heading);
        book.writeNumber(sheet, row, 1, column.count, count);
        const QStringList figures = {
            column.meanText,   column.standardDeviationText, column.relativeDeviationText,
            column.medianText, column.minimumText,           column.maximumText};
        for (qsizetype i = 0; i < figures.size(); ++i)
            book.writeShown(sheet, row, int(i + 2), figures.at(i));
        ++row;
    }

    if (summary.errorBands) {
        ++row;
        book.writeText(sheet, row, 0, QStringLiteral("相对误差"), HeadingStyle);
        book.writeText(sheet, row, 1, QStringLiteral("人数"), HeadingStyle);
        ++row;
        countRow(QStringLiteral("±1‰ 以内"), summary.errorBands->within1);
        countRow(QStringLiteral("±2‰ 以内"), summary.errorBands->within2);
        countRow(QStringLiteral("±5‰ 以内"), summary.errorBands->within5);
        countRow(QStringLiteral("超过 ±5‰"), summary.errorBands->beyond5);
    }

    if (summary.hasMarks) {
        ++row;
        book.writeText(sheet, row, 0, markHeading(), HeadingStyle);
        book.writeText(sheet, row, 1, QStringLiteral("人数"), HeadingStyle);
        ++row;
        for (const MarkCount &mark : summary.marks) {
            book.writeNumber(sheet, row, 0, mark.mark, count);
            book.writeNumber(sheet, row, 1, mark.students, count);
            ++row;
        }
        book.writeText(sheet, row, 0, QStringLiteral("无成绩"));
        book.writeNumber(sheet, row, 1, summary.unmarked, count);
    }
}

} // namespace

QString gradesSheetName() {
    return QStringLiteral("成绩");
}

QString summarySheetName() {
    return QStringLiteral("统计");
}

QString writeGradedWorkbook(const GradedTable &table, const Summary &summary, const QString &path) {
    XlsxBook book(true);
    writeGrades(book, table);
    writeSummary(book, summary);
    return book.saveTo(path);
}

} // namespace grading
