#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace grading {

// How a cell looks: its number format ("@" for text, "0.0000" …), bold,
// and highlighted (a refused row).
struct CellStyle {
    QString numberFormat = QStringLiteral("@");
    bool bold = false;
    bool highlighted = false;
};

// A workbook being written by libxlsxwriter into a temporary folder of its
// own, then saved whole to its target. Cells are only ever written as
// strings, numbers or blanks, never as formulas.
class XlsxBook {
  public:
    // With constant memory, each row goes to disk once the next begins:
    // rows must be written in order, and memory stays flat for any size.
    explicit XlsxBook(bool constantMemory);
    ~XlsxBook();
    XlsxBook(const XlsxBook &) = delete;
    XlsxBook &operator=(const XlsxBook &) = delete;

    lxw_worksheet *addSheet(const QString &name);
    lxw_format *format(const CellStyle &style);

    void writeText(lxw_worksheet *sheet, int row, int column, const QString &text,
                   const CellStyle &style = {});
    // A figure as shown ("0.050110", "-9.52", "1.23E+003"): a number whose
    // format shows exactly those digits; a text that is no such figure is
    // written as text, an empty one as a blank.
    void writeShown(lxw_worksheet *sheet, int row, int column, const QString &shown,
                    bool highlighted = false);
    void writeNumber(lxw_worksheet *sheet, int row, int column, double value,
                     const CellStyle &style);

    // Finishes the workbook and saves it whole to path; the message says
    // why it failed, empty when it did not.
    QString saveTo(const QString &path);

  private:
    // The bytes of rows each sheet has in its temporary file so far (0 for
    // a sheet kept in memory); none when a write to one failed.
    QList<qint64> writtenRowBytes();
    // Whether the finished workbook's sheets are each longer than their
    // rows were.
    bool holdsRows(const QList<qint64> &rowBytes) const;

    QTemporaryDir m_folder;
    QByteArray m_folderName;
    QString m_file;
    lxw_workbook *m_workbook = nullptr;
    QList<lxw_worksheet *> m_sheets;
    QHash<QString, lxw_format *> m_formats;
    QString m_failure;
};

// The number format that shows a figure with exactly its digits: "0.000"
// for "0.050", "0.00E+000" for "1.23E+003"; empty for a text that is no
// plain figure.
QString numberFormatOf(const QString &shown);

// How wide a text is in a spreadsheet's columns: two for a wide (CJK)
// character, one for the others.
int displayWidth(const QString &text);

} // namespace grading
