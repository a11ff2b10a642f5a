/*
 * Reads the first worksheet of an xlsx archive through libzip, feeding each XML entry to a
 * QXmlStreamReader a piece at a time. open() works in a fixed order: readSheetPath finds the
 * workbook, the r:id of its first <sheet> and, through the workbook's relationships, the sheet,
 * shared-strings and styles paths. readSharedStrings and readStyles then fill the lookup tables,
 * and the sheet entry is opened and kept in m_sheet. next() pulls rows from m_sheet, turning each
 * cell into text through cellText and those tables. Failures come back as texts from the open
 * functions or are kept in m_failure.
 */
#include "grading/xlsxreader.h"

#include <QFile>
#include <QHash>

#include <zip.h>

namespace grading {

namespace {

// Each refill of an entry's XML reader takes at most this many bytes from the archive.
constexpr qsizetype PieceSize = 64 * 1024;
// The highest column a worksheet has (XFD).
constexpr int MaximumColumn = 16383;

// Used when _rels/.rels is absent or names no officeDocument part.
const QString DefaultWorkbook = QStringLiteral("xl/workbook.xml");

// Converts a libzip error structure to text in the local 8-bit encoding.
QString zipErrorText(zip_error_t *error) {
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

// A part's path inside the archive, from a relationship's target: relative
// to the folder of the part that names it, or from the root with a "/".
QString resolvePart(const QString &folder, const QString &target) {
    // Example: folder "xl" and target "worksheets/sheet1.xml" give "xl/worksheets/sheet1.xml";
    // target "/xl/styles.xml" ignores the folder and gives "xl/styles.xml".
    QStringList parts;
    if (!target.startsWith(u'/'))
        parts = folder.split(u'/', Qt::SkipEmptyParts);
    for (const QString &part : target.split(u'/', Qt::SkipEmptyParts)) {
        // A ".." with nothing left to remove is dropped rather than failing, so "../../a.xml" from
        // "xl" gives "a.xml".
        if (part == QStringLiteral(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (part != QStringLiteral("."))
            parts.append(part);
    }
    return parts.join(u'/');
}

// "xl/workbook.xml" gives "xl"; a name at the archive's root gives an empty folder.
QString folderOf(const QString &path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; with no slash, lastIndexOf is -1, so
// "book.xml" gives "_rels/book.xml.rels".
QString relationshipsOf(const QString &path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return path.left(slash + 1) + QStringLiteral("_rels/") + path.mid(slash + 1) +
           QStringLiteral(".rels");
}

struct Relationship {
    QString id;
    QString type;
    QString target;
};

// Compares the local name only, so any namespace prefix is accepted.
bool isStart(ZipXmlEntry &entry, QStringView name) {
    return entry.xml().isStartElement() && entry.xml().name() == name;
}

bool isEnd(ZipXmlEntry &entry, QStringView name) {
    return entry.xml().isEndElement() && entry.xml().name() == name;
}

// Invalid stands for both broken XML and an entry read to its end; callers ask failure()
// afterwards to tell them apart.
bool atEnd(QXmlStreamReader::TokenType token) {
    return token == QXmlStreamReader::EndDocument || token == QXmlStreamReader::Invalid;
}

// The texts of a rich or plain string (<si> or <is>): its <t> elements,
// without the phonetic runs (<rPh>) that only guide reading.
QString stringItem(ZipXmlEntry &entry) {
    QString text;
    int depth = 1;
    int phoneticDepth = 0;
    while (depth > 0 && !atEnd(entry.readNext())) {
        QXmlStreamReader &xml = entry.xml();
        if (xml.isStartElement()) {
            ++depth;
            if (xml.name() == u"rPh" && phoneticDepth == 0)
                phoneticDepth = depth;
            else if (xml.name() == u"t" && phoneticDepth == 0) {
                // readElementText() reads up to the element's end.
                text += entry.readElementText();
                // readElementText() consumed the </t>, so no end token for it will be seen here;
                // this undoes the ++ above.
                --depth;
            }
        } else if (xml.isEndElement()) {
            // Leaving the <rPh> that set phoneticDepth lets later <t> elements count again.
            if (depth == phoneticDepth)
                phoneticDepth = 0;
            --depth;
        }
    }
    return text;
}

// A missing or non-numeric attribute gives `otherwise`: a cell without "s" has style 0, and a
// <numFmt> without an id is filed under -1.
int intAttribute(const QXmlStreamAttributes &attributes, QLatin1StringView name, int otherwise) {
    bool ok = false;
    const int value = attributes.value(name).toInt(&ok);
    return ok ? value : otherwise;
}

} // namespace

// Takes ownership of `file`; it is closed by the destructor, or by readNext() once the entry's
// bytes run out.
ZipXmlEntry::ZipXmlEntry(zip_file *file, QString name) : m_file(file), m_name(std::move(name)) {}

ZipXmlEntry::~ZipXmlEntry() {
    if (m_file)
        zip_fclose(m_file);
}

// The reader reports PrematureEndOfDocumentError when its data runs out mid-document; only then is
// another piece read and the token retried. Once m_file is null, that error is returned as it
// stands, so a truncated entry ends as Invalid with an XML error.
QXmlStreamReader::TokenType ZipXmlEntry::readNext() {
    for (;;) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (token != QXmlStreamReader::Invalid ||
            m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || !m_file)
            return token;
        // Left uninitialised because zip_fread overwrites it; the unused tail is cut off below.
        QByteArray piece(PieceSize, Qt::Uninitialized);
        const zip_int64_t read = zip_fread(m_file, piece.data(), zip_uint64_t(PieceSize));
        // A read failure is kept so failure() can name the archive as the cause.
        if (read < 0)
            m_zipFailure = QString::fromLocal8Bit(zip_error_strerror(zip_file_get_error(m_file)));
        if (read <= 0) {
            zip_fclose(m_file);
            m_file = nullptr;
            if (!m_zipFailure.isEmpty())
                return token;
            // After the last piece the reader gets one more try, which either finishes the
            // document or reports it cut off.
            continue;
        }
        piece.truncate(qsizetype(read));
        m_xml.addData(piece);
    }
}

// Goes through readNext() instead of QXmlStreamReader::readElementText() so that more of the entry
// is fed while reading. Depth starts at 1 for the element already started, and text is taken from
// every child. On end of data it returns what it has so far.
QString ZipXmlEntry::readElementText() {
    QString text;
    int depth = 1;
    while (depth > 0) {
        const QXmlStreamReader::TokenType token = readNext();
        if (atEnd(token))
            break;
        if (token == QXmlStreamReader::StartElement)
            ++depth;
        else if (token == QXmlStreamReader::EndElement)
            --depth;
        else if (token == QXmlStreamReader::Characters)
            text += m_xml.text();
    }
    return text;
}

QString ZipXmlEntry::failure() const {
    // A zip read failure also leaves the XML reader at a premature end, so the zip text is
    // reported first as the cause.
    if (!m_zipFailure.isEmpty())
        return QString::fromUtf16(u"%1 读不下去：%2").arg(m_name, m_zipFailure);
    if (m_xml.hasError())
        return QString::fromUtf16(u"%1 的 XML 有误（第 %2 行）：%3")
            .arg(m_name)
            .arg(m_xml.lineNumber())
            .arg(m_xml.errorString());
    return {};
}

std::variant<std::unique_ptr<XlsxReader>, QString>
XlsxReader::openFile(const QString &path, const SharedStringLimits &limits) {
    int code = 0;
    // On failure zip_open gives no archive, only an error code, which is turned into text below.
    zip *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = zipErrorText(&error);
        zip_error_fini(&error);
        return QString::fromUtf16(u"不是能读的 xlsx 工作簿：%1").arg(text);
    }
    std::unique_ptr<XlsxReader> reader(new XlsxReader(limits));
    // open() stores the archive in the reader first, so on failure the reader's destructor
    // discards it.
    if (std::optional<QString> failure = reader->open(archive))
        return *failure;
    return reader;
}

std::variant<std::unique_ptr<XlsxReader>, QString>
XlsxReader::openData(QByteArray data, const SharedStringLimits &limits) {
    std::unique_ptr<XlsxReader> reader(new XlsxReader(limits));
    // The bytes are moved into the reader before the buffer source is made over them, so they live
    // as long as the archive. The 0 flag keeps libzip from freeing them.
    reader->m_data = std::move(data);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(reader->m_data.constData(),
                                                    zip_uint64_t(reader->m_data.size()), 0, &error);
    zip *archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        // The source is freed here only when no archive took it.
        if (source)
            zip_source_free(source);
        const QString text = zipErrorText(&error);
        zip_error_fini(&error);
        return QString::fromUtf16(u"不是能读的 xlsx 工作簿：%1").arg(text);
    }
    zip_error_fini(&error);
    if (std::optional<QString> failure = reader->open(archive))
        return *failure;
    return reader;
}

XlsxReader::~XlsxReader() {
    // The sheet's zip_file belongs to the archive, so it is closed before the archive is
    // discarded.
    m_sheet.reset();
    if (m_archive)
        zip_discard(m_archive);
}

SheetFormat XlsxReader::format() const {
    // Only the kind and the first sheet's name are set.
    SheetFormat format;
    format.kind = SheetFormat::Workbook;
    format.sheetName = m_sheetName;
    return format;
}

std::unique_ptr<ZipXmlEntry> XlsxReader::openEntry(const QString &name, bool required,
                                                   QString &failure) {
    // Lookup ignores case. An optional entry that is absent gives null with `failure` left
    // unchanged, which lets callers tell "absent" from "could not be opened".
    const zip_int64_t index =
        zip_name_locate(m_archive, name.toUtf8().constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
    if (index < 0) {
        if (required)
            failure = QString::fromUtf16(u"工作簿中缺少 %1").arg(name);
        return {};
    }
    zip_file *file = zip_fopen_index(m_archive, zip_uint64_t(index), 0);
    if (!file) {
        failure = QString::fromUtf16(u"%1 打不开：%2")
                      .arg(name, QString::fromLocal8Bit(zip_strerror(m_archive)));
        return {};
    }
    return std::make_unique<ZipXmlEntry>(file, name);
}

namespace {

// Gathers every <Relationship> in order until the entry ends.
QList<Relationship> readRelationships(ZipXmlEntry &entry) {
    QList<Relationship> relationships;
    while (!atEnd(entry.readNext())) {
        if (isStart(entry, u"Relationship")) {
            const QXmlStreamAttributes attributes = entry.xml().attributes();
            relationships.append({attributes.value(QLatin1StringView("Id")).toString(),
                                  attributes.value(QLatin1StringView("Type")).toString(),
                                  attributes.value(QLatin1StringView("Target")).toString()});
        }
    }
    return relationships;
}

QString targetOfType(const QList<Relationship> &relationships, QStringView type) {
    for (const Relationship &relationship : relationships) {
        // Matched by the end of the Type URI, whatever namespace precedes it; the first match
        // wins.
        if (relationship.type.endsWith(type))
            return relationship.target;
    }
    return {};
}

} // namespace

// The workbook, its relationships, the first worksheet's path and name.
std::optional<QString> XlsxReader::readSheetPath(QString &sheetPath) {
    QString failure;
    QString workbook = DefaultWorkbook;
    if (std::unique_ptr<ZipXmlEntry> root =
            openEntry(QStringLiteral("_rels/.rels"), false, failure)) {
        const QString target = targetOfType(readRelationships(*root), u"/officeDocument");
        if (!target.isEmpty())
            workbook = resolvePart(QString(), target);
    }
    std::unique_ptr<ZipXmlEntry> book = openEntry(workbook, true, failure);
    if (!book)
        return failure;
    QString sheetId;
    // Only the first <sheet> counts. Its id is the namespaced attribute (r:id); an "id" without a
    // namespace is ignored.
    while (!atEnd(book->readNext())) {
        if (isStart(*book, u"sheet")) {
            for (const QXmlStreamAttribute &attribute : book->xml().attributes()) {
                if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
                    sheetId = attribute.value().toString();
            }
            m_sheetName = book->xml().attributes().value(QLatin1StringView("name")).toString();
            break;
        }
    }
    if (!book->failure().isEmpty())
        return book->failure();
    if (sheetId.isEmpty())
        return QString::fromUtf16(u"工作簿中没有工作表");

    std::unique_ptr<ZipXmlEntry> links = openEntry(relationshipsOf(workbook), true, failure);
    if (!links)
        return failure;
    const QList<Relationship> relationships = readRelationships(*links);
    const QString folder = folderOf(workbook);
    // With duplicate ids, the last matching relationship wins.
    for (const Relationship &relationship : relationships) {
        if (relationship.id == sheetId)
            sheetPath = resolvePart(folder, relationship.target);
    }
    if (sheetPath.isEmpty())
        return QString::fromUtf16(u"工作簿中找不到工作表“%1”").arg(m_sheetName);

    const auto partOfType = [&](QStringView type, const QString &fallback) {
        const QString target = targetOfType(relationships, type);
        return target.isEmpty() ? fallback : resolvePart(folder, target);
    };
    // Without a relationship, a fixed name beside the workbook is tried: folder "xl" gives
    // "xl/sharedStrings.xml".
    m_sharedStringsPath =
        partOfType(u"/sharedStrings", folder + QStringLiteral("/sharedStrings.xml"));
    m_stylesPath = partOfType(u"/styles", folder + QStringLiteral("/styles.xml"));
    return std::nullopt;
}

std::optional<QString> XlsxReader::readSharedStrings() {
    QString failure;
    std::unique_ptr<ZipXmlEntry> entry = openEntry(m_sharedStringsPath, false, failure);
    // A workbook without shared strings is no failure; only an entry that exists but cannot be
    // opened is.
    if (!entry)
        return failure.isEmpty() ? std::nullopt : std::optional<QString>(failure);
    while (!atEnd(entry->readNext())) {
        if (isStart(*entry, u"si")) {
            // Items are appended in document order, so a cell's "s" value is the position of its
            // item.
            switch (m_sharedStrings.append(stringItem(*entry))) {
            case SharedStrings::Added::Kept:
                break;
            case SharedStrings::Added::TooLarge:
                return QString::fromUtf16(u"%1 太大").arg(m_sharedStringsPath);
            case SharedStrings::Added::Failed:
                return m_sharedStrings.failure();
            }
        }
    }
    if (!entry->failure().isEmpty())
        return entry->failure();
    // Called only after every item is in and the XML read without error.
    if (!m_sharedStrings.finish())
        return m_sharedStrings.failure();
    return std::nullopt;
}

std::optional<QString> XlsxReader::readStyles() {
    QString failure;
    std::unique_ptr<ZipXmlEntry> entry = openEntry(m_stylesPath, false, failure);
    if (!entry)
        return failure.isEmpty() ? std::nullopt : std::optional<QString>(failure);
    QHash<int, QString> customCodes;
    bool inCellFormats = false;
    while (!atEnd(entry->readNext())) {
        // Token types other than start elements give empty attributes.
        const QXmlStreamAttributes attributes = entry->xml().attributes();
        // A code is used only by <xf> elements read after it, as the lookup happens while the <xf>
        // is read.
        if (isStart(*entry, u"numFmt")) {
            customCodes.insert(intAttribute(attributes, QLatin1StringView("numFmtId"), -1),
                               attributes.value(QLatin1StringView("formatCode")).toString());
        } else if (isStart(*entry, u"cellXfs")) {
            // Only <xf> inside <cellXfs> are cell styles; those of <cellStyleXfs> are passed over
            // so that indices match a cell's "s".
            inCellFormats = true;
        } else if (isEnd(*entry, u"cellXfs")) {
            inCellFormats = false;
        } else if (inCellFormats && isStart(*entry, u"xf")) {
            const int id = intAttribute(attributes, QLatin1StringView("numFmtId"), 0);
            // An id with no custom code takes the built-in format of that id.
            m_cellFormats.append(customCodes.contains(id) ? parseNumberFormat(customCodes.value(id))
                                                          : builtInNumberFormat(id));
        }
    }
    if (!entry->failure().isEmpty())
        return entry->failure();
    return std::nullopt;
}

std::optional<QString> XlsxReader::open(zip *archive) {
    // Set before anything can fail, so the destructor discards the archive on every path.
    m_archive = archive;
    QString sheetPath;
    // Paths come first, as the later steps read from them; the tables must be full before next()
    // formats any cell.
    if (std::optional<QString> failure = readSheetPath(sheetPath))
        return failure;
    if (std::optional<QString> failure = readSharedStrings())
        return failure;
    if (std::optional<QString> failure = readStyles())
        return failure;
    QString failure;
    // Kept open for next(), which reads rows from it in order.
    m_sheet = openEntry(sheetPath, true, failure);
    if (!m_sheet)
        return failure;
    return std::nullopt;
}

// The text a cell shows, by its type: a shared string ("s"), an inline
// string, a formula's text ("str"), a boolean ("b"), an error ("e"), or a
// number through its style's number format. None when a shared string
// cannot be read back from its temporary file.
std::optional<QString> XlsxReader::cellText(const QString &type, const QString &value, int style,
                                            SheetRow &row, int column) {
    if (type == u"s") {
        bool ok = false;
        const qsizetype index = value.toLongLong(&ok);
        if (ok && index >= 0 && index < m_sharedStrings.size())
            return m_sharedStrings.at(index);
        // Only the first fault of a row is kept; the cell itself reads empty.
        if (row.fault.isEmpty()) {
            row.fault = QString::fromUtf16(u"共享字符串 %1 不存在").arg(value);
            row.faultColumn = column;
        }
        return QString();
    }
    if (type == u"b")
        return value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    // These types are shown as stored, with no number formatting.
    if (type == u"str" || type == u"e" || type == u"inlineStr" || type == u"d")
        return value;
    // A number cell with no <v> is an empty cell.
    if (value.isEmpty())
        return QString();
    const NumberFormat format =
        style >= 0 && style < m_cellFormats.size() ? m_cellFormats.at(style) : NumberFormat();
    return displayNumber(value, format);
}

bool XlsxReader::next(SheetRow &row) {
    // Reading stops at </sheetData> or the entry's end; any element that is not a <row> is
    // skipped.
    while (m_sheet && !atEnd(m_sheet->readNext())) {
        if (isEnd(*m_sheet, u"sheetData"))
            break;
        if (!isStart(*m_sheet, u"row"))
            continue;
        row = SheetRow();
        // A row without "r" follows the previous one: after row 5 it is row 6.
        row.number =
            intAttribute(m_sheet->xml().attributes(), QLatin1StringView("r"), m_lastRow + 1);
        m_lastRow = row.number;
        int lastColumn = -1;
        bool rowEnded = false;
        while (!atEnd(m_sheet->readNext())) {
            if (isEnd(*m_sheet, u"row")) {
                rowEnded = true;
                break;
            }
            if (!isStart(*m_sheet, u"c"))
                continue;
            const QXmlStreamAttributes attributes = m_sheet->xml().attributes();
            const QStringView reference = attributes.value(QLatin1StringView("r"));
            // A cell without "r" follows the previous cell; with one, its letters decide, so "C7"
            // gives column 2.
            int column = lastColumn + 1;
            if (!reference.isEmpty()) {
                qsizetype letters = 0;
                while (letters < reference.size() && reference[letters].isLetter())
                    ++letters;
                column = columnOfLetters(reference.first(letters));
            }
            const QString type = attributes.value(QLatin1StringView("t")).toString();
            const int style = intAttribute(attributes, QLatin1StringView("s"), 0);
            QString value;
            // Only <v> and <is> are read; a formula's <f> is skipped, so a formula cell shows its
            // cached value.
            while (!atEnd(m_sheet->readNext()) && !isEnd(*m_sheet, u"c")) {
                if (isStart(*m_sheet, u"v"))
                    value = m_sheet->readElementText();
                else if (isStart(*m_sheet, u"is"))
                    value = stringItem(*m_sheet);
            }
            // A column out of range, repeated or out of order is a fault, and that cell is
            // dropped.
            if (column < 0 || column > MaximumColumn || column <= lastColumn) {
                if (row.fault.isEmpty()) {
                    row.fault = QString::fromUtf16(u"单元格位置“%1”有误").arg(reference);
                    // -1 ties the fault to no column.
                    row.faultColumn = -1;
                }
                continue;
            }
            const std::optional<QString> text = cellText(type, value, style, row, column);
            if (!text) {
                // Reading on would give cells that are not the workbook's.
                m_failure = m_sharedStrings.failure();
                // Closing the sheet makes every later call return false at once.
                m_sheet.reset();
                return false;
            }
            // Gaps are padded: cells in columns 1 and 3 give ["", b, "", d].
            while (row.cells.size() < column)
                row.cells.append(QString());
            row.cells.append(trimmedCell(*text));
            lastColumn = column;
        }
        // A row the file breaks off in is not read as a shorter row.
        if (!rowEnded)
            break;
        // Otherwise the row is skipped and the loop moves on to the next one.
        if (dropTrailingEmptyCells(row.cells) || !row.fault.isEmpty())
            return true;
    }
    if (m_sheet) {
        // Keeps any archive or XML error for failure(); empty when the sheet simply ended.
        m_failure = m_sheet->failure();
        m_sheet.reset();
    }
    return false;
}

} // namespace grading
