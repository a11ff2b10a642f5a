/*
 * Builds a spreadsheet with libxlsxwriter in a temporary folder owned by the book, then checks it
 * and copies it whole to its target. The constructor opens the workbook inside that folder;
 * addSheet records each sheet it makes, and every cell write picks a shared format through
 * format(). The write methods do not stop at an error: they keep the first one in m_failure, and
 * saveTo reports it. saveTo must be called after all cells are written. It measures each sheet's
 * row file, closes the workbook, checks the archive against those sizes, and only then copies the
 * file out.
 */
#include "grading/xlsxbook.h"

#include "grading/savedfile.h"

#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <utility>

namespace grading {

namespace {

// A pale red, as spreadsheets mark a bad cell.
constexpr lxw_color_t HighlightColour = 0xFFC7CE;

} // namespace

// The format repeats the digits after the point as zeros: "0.050110" gives "0.000000", "-9.52"
// gives "0.00". "1.23E+003" gives "0.00E+000", because the exponent keeps its digit count. "E+" in
// a number format shows the exponent's sign either way, so "1.5E-004" needs no format of its own.
QString numberFormatOf(const QString &shown) {
    static const QRegularExpression fixed(QStringLiteral("\\A-?[0-9]+(?:\\.([0-9]+))?\\z"));
    static const QRegularExpression scientific(
        QStringLiteral("\\A-?[0-9](?:\\.([0-9]+))?E([+-])([0-9]+)\\z"));
    if (const QRegularExpressionMatch match = fixed.match(shown); match.hasMatch()) {
        const qsizetype decimals = match.capturedLength(1);
        return decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, u'0');
    }
    if (const QRegularExpressionMatch match = scientific.match(shown); match.hasMatch()) {
        const qsizetype decimals = match.capturedLength(1);
        QString format =
            decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, u'0');
        return format + QStringLiteral("E+") + QString(match.capturedLength(3), u'0');
    }
    return {};
}

// Counts UTF-16 code units, so each half of a surrogate pair also counts two. "ab中" is 1 + 1 + 2 =
// 4.
int displayWidth(const QString &text) {
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x1100 ? 2 : 1;
    return width;
}

// If the folder or the workbook cannot be made, m_workbook stays null, every later call does
// nothing, and saveTo returns the failure. m_folderName is a member because options.tmpdir points
// into its bytes for as long as the workbook lives.
XlsxBook::XlsxBook(bool constantMemory) {
    if (!m_folder.isValid()) {
        m_failure = QStringLiteral("cannot make a temporary folder: ") + m_folder.errorString();
        return;
    }
    m_folderName = QFile::encodeName(m_folder.path());
    m_file = m_folder.filePath(QStringLiteral("workbook.xlsx"));
    lxw_workbook_options options = {};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    options.tmpdir = m_folderName.data();
    m_workbook = workbook_new_opt(QFile::encodeName(m_file).constData(), &options);
    if (!m_workbook)
        m_failure = QStringLiteral("cannot start a workbook");
}

XlsxBook::~XlsxBook() {
    // Closing frees it; what it writes goes with the temporary folder.
    if (m_workbook)
        workbook_close(m_workbook);
}

lxw_worksheet *XlsxBook::addSheet(const QString &name) {
    if (!m_workbook)
        return nullptr;
    lxw_worksheet *sheet = workbook_add_worksheet(m_workbook, name.toUtf8().constData());
    if (sheet)
        m_sheets.append(sheet);
    return sheet;
}

// optimize_tmpfile exists only for constant-memory sheets. The flush pushes buffered rows out, so
// fstat sees what reached the disk. An empty result on any error makes saveTo's size comparison
// fail.
QList<qint64> XlsxBook::writtenRowBytes() {
    QList<qint64> sizes;
    for (lxw_worksheet *sheet : std::as_const(m_sheets)) {
        FILE *rows = sheet->optimize_tmpfile;
        if (!rows) {
            sizes.append(0);
            continue;
        }
        struct stat status = {};
        if (std::fflush(rows) != 0 || std::ferror(rows) || fstat(fileno(rows), &status) != 0)
            return {};
        sizes.append(qint64(status.st_size));
    }
    return sizes;
}

// Sheets are named sheet1.xml, sheet2.xml, … in the order addSheet made them, matching the order
// of rowBytes. zip_stat gives the uncompressed size, and the sheet's XML wraps its rows in more
// markup, so a whole sheet is strictly longer. A sheet kept in memory (0 bytes) only needs to
// exist.
bool XlsxBook::holdsRows(const QList<qint64> &rowBytes) const {
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(m_file).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return false;
    bool whole = true;
    for (qsizetype i = 0; i < rowBytes.size() && whole; ++i) {
        const QByteArray entry = "xl/worksheets/sheet" + QByteArray::number(i + 1) + ".xml";
        zip_stat_t status;
        zip_stat_init(&status);
        whole = zip_stat(archive, entry.constData(), 0, &status) == 0 &&
                (status.valid & ZIP_STAT_SIZE) && qint64(status.size) > rowBytes.at(i);
    }
    zip_discard(archive);
    return whole;
}

// The key is the number format followed by two flags, for example "0.00|b-" for bold and not
// highlighted. Equal styles share one lxw_format instead of adding one per cell.
lxw_format *XlsxBook::format(const CellStyle &style) {
    if (!m_workbook)
        return nullptr;
    const QString key = style.numberFormat + u'|' + QChar(style.bold ? u'b' : u'-') +
                        QChar(style.highlighted ? u'h' : u'-');
    if (lxw_format *known = m_formats.value(key))
        return known;
    lxw_format *format = workbook_add_format(m_workbook);
    format_set_num_format(format, style.numberFormat.toUtf8().constData());
    if (style.bold)
        format_set_bold(format);
    if (style.highlighted) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, HighlightColour);
    }
    m_formats.insert(key, format);
    return format;
}

void XlsxBook::writeText(lxw_worksheet *sheet, int row, int column, const QString &text,
                         const CellStyle &style) {
    if (!sheet)
        return;
    // libxlsxwriter refuses a longer text with a message that names no cell.
    constexpr qsizetype MostCellCharacters = 32767;
    // Code points never outnumber UTF-16 units, so the cheap size test comes first. The UCS-4
    // count, which is libxlsxwriter's measure, is taken only when the units exceed the limit. Only
    // the first such failure is kept.
    if (text.size() > MostCellCharacters && text.toUcs4().size() > MostCellCharacters) {
        if (m_failure.isEmpty()) {
            char cell[LXW_MAX_CELL_NAME_LENGTH];
            lxw_rowcol_to_cell(cell, lxw_row_t(row), lxw_col_t(column));
            m_failure = QStringLiteral("cell %1 of sheet %2 would hold %3 characters; a workbook "
                                       "cell holds at most 32,767")
                            .arg(QString::fromLatin1(cell), QString::fromUtf8(sheet->name))
                            .arg(text.toUcs4().size());
        }
        return;
    }
    lxw_format *cellFormat = format(style);
    // A blank still carries the format, so an empty highlighted cell keeps its colour.
    lxw_error error =
        text.isEmpty() ? worksheet_write_blank(sheet, lxw_row_t(row), lxw_col_t(column), cellFormat)
                       : worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column),
                                                text.toUtf8().constData(), cellFormat);
    if (error != LXW_NO_ERROR && m_failure.isEmpty())
        m_failure = QString::fromUtf8(lxw_strerror(error));
}

void XlsxBook::writeShown(lxw_worksheet *sheet, int row, int column, const QString &shown,
                          bool highlighted) {
    // "-9.52" becomes the number -9.52 with format "0.00". "1.23E+003" becomes 1230 shown as
    // 1.23E+003. A text such as "n/a" matches neither pattern and is written as text with format
    // "@".
    const QString numberFormat = numberFormatOf(shown);
    if (numberFormat.isEmpty()) {
        writeText(sheet, row, column, shown, {QStringLiteral("@"), false, highlighted});
        return;
    }
    writeNumber(sheet, row, column, shown.toDouble(), {numberFormat, false, highlighted});
}

void XlsxBook::writeNumber(lxw_worksheet *sheet, int row, int column, double value,
                           const CellStyle &style) {
    if (!sheet)
        return;
    const lxw_error error =
        worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), value, format(style));
    if (error != LXW_NO_ERROR && m_failure.isEmpty())
        m_failure = QString::fromUtf8(lxw_strerror(error));
}

QString XlsxBook::saveTo(const QString &path) {
    if (!m_workbook)
        return QStringLiteral("cannot write %1: %2").arg(path, m_failure);
    // libxlsxwriter does not check its writes to its temporary files: a
    // full disk would give a workbook cut short, and no error. The rows'
    // files are checked before closing, and each sheet of the finished
    // workbook must be longer than its rows.
    const QList<qint64> rowBytes = writtenRowBytes();
    // The row sizes must be read before closing, while the row files are still open. m_workbook is
    // cleared so the destructor does not close it again.
    const lxw_error closed = workbook_close(m_workbook);
    m_workbook = nullptr;
    // A failure kept from a cell write is reported before the close's own error.
    if (!m_failure.isEmpty())
        return QStringLiteral("cannot write %1: %2").arg(path, m_failure);
    if (closed != LXW_NO_ERROR)
        return QStringLiteral("cannot write %1: %2")
            .arg(path, QString::fromUtf8(lxw_strerror(closed)));
    if (rowBytes.size() != m_sheets.size() || !holdsRows(rowBytes))
        return QStringLiteral("cannot write %1: %2")
            .arg(path, QStringLiteral("a temporary file could not be written whole (is the disk "
                                      "full?)"));
    QFile written(m_file);
    if (!written.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot write %1: %2").arg(path, written.errorString());
    // saveWholeFrom's message is returned as it is. The temporary workbook is removed whether or
    // not the copy succeeded.
    const QString failure = saveWholeFrom(path, written);
    written.close();
    written.remove();
    return failure;
}

} // namespace grading
