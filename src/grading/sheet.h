#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace grading {

// One row of a class sheet as a spreadsheet shows it: each cell's text
// without the blanks around it, no empty cells after the last one with
// content. A row whose structure is broken (a stray quote, a quote that
// never closes, bytes of another encoding) keeps what could be read and says
// what is wrong, so that the rows around it are read as usual.
struct SheetRow {
    // The line of a text file where the row starts, or the workbook's row
    // number; 1-based.
    int number = 0;
    QStringList cells;
    // Empty, or what is wrong with the row's structure, in Chinese.
    QString fault;
    // The column (0-based) the fault is in, or -1 when it is about the row.
    int faultColumn = -1;
};

// What kind of file a sheet was read from, and how.
struct SheetFormat {
    enum Kind { DelimitedText, Workbook };
    Kind kind = DelimitedText;
    // Delimited text: the encoding read ("UTF-8", "UTF-16LE", "UTF-16BE",
    // "GB18030" or the name given), whether it was found from the bytes
    // (rather than given), and the separator.
    QString encoding;
    bool encodingDetected = true;
    QChar separator = u',';
    // Workbook: the name of the worksheet read.
    QString sheetName;
};

// Rows, one at a time, so that a sheet of any length needs the memory of a
// few rows only.
class SheetReader {
  public:
    virtual ~SheetReader() = default;
    // The next row with content; false at the end of the sheet, or when the
    // file breaks off so that nothing more can be read (failure() says why).
    virtual bool next(SheetRow &row) = 0;
    // Why reading stopped before the end of the sheet, or empty.
    virtual QString failure() const = 0;
    virtual SheetFormat format() const = 0;
};

// A cell's text without the blanks around it: ASCII blanks, tabs, the
// no-break space and the ideographic space U+3000.
QString trimmedCell(QStringView text);

// A row's cells as a spreadsheet leaves them: trailing empty cells dropped.
// True when a cell with content is left.
bool dropTrailingEmptyCells(QStringList &cells);

// A number typed with full-width characters (１６．６１９２, －１) in ASCII;
// other characters stay as they are.
QString asciiDigits(QStringView text);

// The spreadsheet's name of a column: 0 is "A", 25 "Z", 26 "AA".
QString columnLetters(int column);

// The column (0-based) that letters such as "AB" name, or -1.
int columnOfLetters(QStringView letters);

} // namespace grading
