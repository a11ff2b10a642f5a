/*
 * Writes an empty class sheet for one experiment, as a workbook when the path names one and as CSV
 * otherwise. The workbook sets each column's width from its heading and its number format from its
 * kind, writes the heading in bold as text with the unit note as a cell comment, and freezes the
 * heading row. The CSV holds only the headings, as one record built through gradedCsv with every
 * column copied.
 */
#include "grading/classtemplate.h"

#include "grading/gradedcsv.h"
#include "grading/savedfile.h"
#include "grading/xlsxbook.h"

#include <algorithm>

namespace grading {

namespace {

// A column's width is its heading's display width plus ColumnMargin, but never below
// NarrowestColumn: a heading of width 4 gives 12, one of width 14 gives 16.
constexpr int NarrowestColumn = 12;
constexpr int ColumnMargin = 2;

QString numberFormatFor(TemplateKind kind) {
    switch (kind) {
    case TemplateKind::Identifier:
        return QStringLiteral("@");
    case TemplateKind::Mass:
        return QStringLiteral("0.0000");
    case TemplateKind::Volume:
        return QStringLiteral("0.00");
    }
    // Reached only for a value outside the enum; it is then formatted as text.
    return QStringLiteral("@");
}

QString writeWorkbook(const ClassTemplate &sheet, const QString &path) {
    XlsxBook book(false);
    lxw_worksheet *worksheet = book.addSheet(sheet.sheetName);
    if (worksheet) {
        for (qsizetype column = 0; column < sheet.columns.size(); ++column) {
            const TemplateColumn &entry = sheet.columns.at(column);
            const int width = std::max(displayWidth(entry.heading) + ColumnMargin, NarrowestColumn);
            // The column's format is what a typed value takes: 15.39 shows
            // 15.3900, and 00123 stays a text.
            worksheet_set_column(worksheet, lxw_col_t(column), lxw_col_t(column), width,
                                 book.format({numberFormatFor(entry.kind), false, false}));
            book.writeText(worksheet, 0, int(column), entry.heading,
                           {QStringLiteral("@"), true, false});
            worksheet_write_comment(worksheet, 0, lxw_col_t(column),
                                    templateNote(entry.kind).toUtf8().constData());
        }
        // One frozen row and no frozen columns keeps the headings in view while the rows scroll.
        worksheet_freeze_panes(worksheet, 1, 0);
    }
    return book.saveTo(path);
}

} // namespace

QString templateNote(TemplateKind kind) {
    switch (kind) {
    case TemplateKind::Identifier:
        return QStringLiteral("学号，按文本保存");
    case TemplateKind::Mass:
        return QStringLiteral("g，小数点后四位");
    case TemplateKind::Volume:
        return QStringLiteral("mL，小数点后两位");
    }
    // An empty note for a value outside the enum.
    return {};
}

QByteArray classTemplateCsv(const ClassTemplate &sheet, ByteOrderMark mark) {
    GradedTable headings;
    for (const TemplateColumn &column : sheet.columns)
        headings.columns.append({column.heading, ColumnKind::Copied});
    return gradedCsv(headings, mark);
}

QString writeClassTemplate(const ClassTemplate &sheet, const QString &path) {
    if (isWorkbookName(path))
        return writeWorkbook(sheet, path);
    // The CSV is written with a byte order mark.
    return saveWhole(path, classTemplateCsv(sheet, ByteOrderMark::With));
}

} // namespace grading
