#pragma once

#include "grading/numberformat.h"
#include "grading/sharedstrings.h"
#include "grading/sheet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <memory>
#include <optional>
#include <variant>

struct zip;
struct zip_file;

namespace grading {

// An entry of a zip archive read in pieces through QXmlStreamReader, so
// that an entry of any size needs the memory of one piece.
class ZipXmlEntry {
  public:
    ZipXmlEntry(zip_file *file, QString name);
    ~ZipXmlEntry();
    ZipXmlEntry(const ZipXmlEntry &) = delete;
    ZipXmlEntry &operator=(const ZipXmlEntry &) = delete;

    // The next token, with more of the entry fed to the XML reader as it
    // needs it.
    QXmlStreamReader::TokenType readNext();
    // The text of the element just started, its children's texts included.
    QString readElementText();
    QXmlStreamReader &xml() { return m_xml; }
    // Why the entry could not be read on (a broken archive or XML), or empty.
    QString failure() const;

  private:
    zip_file *m_file;
    QString m_name;
    QXmlStreamReader m_xml;
    QString m_zipFailure;
};

// The first worksheet of an Office Open XML workbook (.xlsx), a row at a
// time: each cell's text as the spreadsheet shows it. Shared strings and
// inline strings as they are; numbers through their number format (15.39
// formatted "0.0000" reads "15.3900"); booleans TRUE and FALSE; a formula
// cell's last value. A cell missing from a row is an empty cell.
class XlsxReader final : public SheetReader {
  public:
    // Reads the workbook from a file, or from bytes in memory; a text in
    // Chinese when it is no workbook that can be read. The limits say how
    // much of its shared strings stays in memory (the tests make it small).
    static std::variant<std::unique_ptr<XlsxReader>, QString>
    openFile(const QString &path, const SharedStringLimits &limits = {});
    static std::variant<std::unique_ptr<XlsxReader>, QString>
    openData(QByteArray data, const SharedStringLimits &limits = {});
    ~XlsxReader() override;

    bool next(SheetRow &row) override;
    QString failure() const override { return m_failure; }
    SheetFormat format() const override;

  private:
    explicit XlsxReader(const SharedStringLimits &limits) : m_sharedStrings(limits) {}
    std::optional<QString> open(zip *archive);
    std::unique_ptr<ZipXmlEntry> openEntry(const QString &name, bool required, QString &failure);
    std::optional<QString> readSheetPath(QString &sheetPath);
    std::optional<QString> readSharedStrings();
    std::optional<QString> readStyles();
    std::optional<QString> cellText(const QString &type, const QString &value, int style,
                                    SheetRow &row, int column);

    // The bytes of a workbook read from memory; the archive reads them.
    QByteArray m_data;
    zip *m_archive = nullptr;
    std::unique_ptr<ZipXmlEntry> m_sheet;
    QString m_sheetName;
    QString m_sharedStringsPath;
    QString m_stylesPath;
    // The shared strings, by their index: a workbook's ids are mostly
    // shared strings, one for each student, so beyond a budget they are
    // kept in temporary files rather than in memory.
    SharedStrings m_sharedStrings;
    // The number format of each cell style, by the style's index.
    QList<NumberFormat> m_cellFormats;
    int m_lastRow = 0;
    QString m_failure;
};

} // namespace grading
