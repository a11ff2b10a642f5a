/*
 * Writes a graded table to an xlsx workbook with two sheets, 成绩 for the students' rows and 统计 for
 * the summary. GradedWorkbookWriter creates both sheets and the heading row when it is
 * constructed. write then adds each row and records the widest text seen in every column. saveTo
 * applies those widths, fills 统计 from the summary and saves. writeGradedWorkbook runs this order
 * for a whole table at once.
 */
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

// A text width of 3 gives 8 and one of 70 gives 60; the int from std::clamp is returned as a
// double.
double widthFor(int textWidth) {
    return std::clamp(textWidth + ColumnMargin, NarrowestColumn, WidestColumn);
}

// Printed as a class list is read: across, as wide as one page, with the
// cells' lines.
void printWide(lxw_worksheet *sheet) {
    worksheet_set_landscape(sheet);
    worksheet_set_paper(sheet, PaperA4);
    // One page wide, with no limit on how many pages tall.
    worksheet_fit_to_pages(sheet, 1, 0);
    worksheet_gridlines(sheet, LXW_SHOW_ALL_GRIDLINES);
}

// A student's row on sheet 成绩, at line.
void writeGradedRow(XlsxBook &book, lxw_worksheet *sheet, const QList<GradedColumn> &columns,
                    const StudentRow &row, int line) {
    for (qsizetype column = 0; column < columns.size(); ++column) {
        const QString cell = row.cells.value(column);
        // Texts are written in the text format "@". Results and relative errors go through
        // writeShown. Every cell's style also carries row.refused, so all the cells of a refused
        // row share that flag.
        switch (columns.at(column).kind) {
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
            // A mark that parses as an integer is written as a number in the format "0"; an empty
            // or non-numeric mark stays text.
            bool ok = false;
            const int mark = cell.toInt(&ok);
            if (ok)
                book.writeNumber(sheet, line, int(column), mark, {WholeNumber, false, row.refused});
            else
                book.writeText(sheet, line, int(column), cell,
                               {QStringLiteral("@"), false, row.refused});
            break;
        }
        }
    }
}

// Sheet 统计: the counts, a row of statistics for each result, the
// relative errors' bands and the marks, each block under its bold headings.
void writeSummary(XlsxBook &book, lxw_worksheet *sheet, const Summary &summary) {
    // No summary is written when its sheet could not be added.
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
    // The first column is made wide enough for its longest label, whether that is 被拒绝的行 or one of
    // the result headings.
    int firstWidth = displayWidth(QStringLiteral("被拒绝的行"));
    for (const ColumnStatistics &column : summary.results)
        firstWidth = std::max(firstWidth, displayWidth(column.heading));
    worksheet_set_column(sheet, 0, 0, widthFor(firstWidth), nullptr);
    // Columns 1 to 7 are each given width 18 (16 plus the margin).
    worksheet_set_column(sheet, 1, lxw_col_t(statisticsHeadings.size() - 1), widthFor(16), nullptr);
    printWide(sheet);

    const CellStyle count = {WholeNumber, false, false};
    int row = 0;
    // Writes a label and its count on the current row, then moves down one row.
    const auto countRow = [&](const QString &label, int value) {
        book.writeText(sheet, row, 0, label, HeadingStyle);
        book.writeNumber(sheet, row, 1, value, count);
        ++row;
    };
    countRow(QStringLiteral("学生"), summary.students);
    countRow(QStringLiteral("已计算"), summary.graded);
    countRow(QStringLiteral("被拒绝"), summary.refused);
    if (!summary.refusedLines.isEmpty()) {
        // The lines in as many cells beneath one another as a workbook's
        // limit of 32,767 characters a cell needs.
        constexpr qsizetype MostCellCharacters = 32767;
        book.writeText(sheet, row, 0, QStringLiteral("被拒绝的行"), HeadingStyle);
        QString lines;
        for (const int line : summary.refusedLines) {
            const QString number = QString::number(line);
            // Each 、 counts as one character. With 32,760 characters gathered and a next number of
            // "1234", the total 32,760 + 1 + 4 exceeds 32,767. The gathered text then goes into
            // this row and a new cell starts on the row below.
            if (!lines.isEmpty() && lines.size() + 1 + number.size() > MostCellCharacters) {
                book.writeText(sheet, row++, 1, lines);
                lines.clear();
            }
            if (!lines.isEmpty())
                lines += u'、';
            lines += number;
        }
        // The last piece is written, and the row advances past it.
        book.writeText(sheet, row++, 1, lines);
    }

    // An empty row separates the counts from the statistics block.
    ++row;
    for (qsizetype column = 0; column < statisticsHeadings.size(); ++column)
        book.writeText(sheet, row, int(column), statisticsHeadings.at(column), HeadingStyle);
    ++row;
    for (const ColumnStatistics &column : summary.results) {
        book.writeText(sheet, row, 0, column.heading);
        book.writeNumber(sheet, row, 1, column.count, count);
        // The six figures go into columns 2 to 7, written through writeShown as their texts.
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
        // The count of students without a mark closes the marks block.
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
    GradedWorkbookWriter writer(table.columns);
    for (const StudentRow &row : table.rows)
        writer.write(row);
    return writer.saveTo(summary, path);
}

GradedWorkbookWriter::GradedWorkbookWriter(const QList<GradedColumn> &columns)
    : m_book(std::make_unique<XlsxBook>(true)), m_columns(columns) {
    // Both sheets now, in their order; 统计 is filled once every row is in.
    m_grades = m_book->addSheet(gradesSheetName());
    m_summary = m_book->addSheet(summarySheetName());
    if (!m_grades)
        return;
    // The heading row stays in view while the rows scroll.
    worksheet_freeze_panes(m_grades, 1, 0);
    printWide(m_grades);
    // Every printed page starts with the headings.
    worksheet_repeat_rows(m_grades, 0, 0);
    for (qsizetype column = 0; column < m_columns.size(); ++column) {
        const QString &heading = m_columns.at(column).heading;
        // Widths start from the headings, and only as many columns as there are headings are
        // measured.
        m_widths.append(displayWidth(heading));
        m_book->writeText(m_grades, 0, int(column), heading, HeadingStyle);
    }
}

GradedWorkbookWriter::~GradedWorkbookWriter() = default;

void GradedWorkbookWriter::write(const StudentRow &row) {
    // A row's missing cells are measured as empty text, and cells beyond the last heading are
    // ignored.
    for (qsizetype column = 0; column < m_widths.size(); ++column)
        m_widths[column] = std::max(m_widths.at(column), displayWidth(row.cells.value(column)));
    // m_line moves down one line with each row written.
    writeGradedRow(*m_book, m_grades, m_columns, row, m_line++);
}

QString GradedWorkbookWriter::saveTo(const Summary &summary, const QString &path) {
    // A column's width is kept apart from its rows: set last, it is written
    // where it belongs all the same.
    if (m_grades) {
        // The widths are set only here, once every row has been measured.
        for (qsizetype column = 0; column < m_widths.size(); ++column)
            worksheet_set_column(m_grades, lxw_col_t(column), lxw_col_t(column),
                                 widthFor(m_widths.at(column)), nullptr);
    }
    writeSummary(*m_book, m_summary, summary);
    // Returns whatever the book's own save returns.
    return m_book->saveTo(path);
}

} // namespace grading
