// The class-sheet reader: delimited text in each encoding and with each
// separator a spreadsheet saves, rows with a broken structure read around,
// and workbooks written by a real spreadsheet program read as it shows
// them, their shared strings beyond the memory budget read back from
// temporary files.

#include "grading/numberformat.h"
#include "grading/sheet.h"
#include "grading/sheetreader.h"
#include "grading/xlsxreader.h"

#include "../support/filesizelimit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

#include <numeric>

using grading::SheetFormat;
using grading::SheetRow;

namespace {

// SHEET_DATA is a build definition naming the folder of the committed sample files that readFile
// and fileBytes load.
const QString DataFolder = QStringLiteral(SHEET_DATA);

// Standard input as the reader meets it: bytes in order, no going back.
class SequentialDevice : public QIODevice {
  public:
    explicit SequentialDevice(QByteArray bytes) : m_bytes(std::move(bytes)) {
        // The device opens itself in the constructor, so a test can hand it straight to openSheet.
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // Counts the bytes still unread plus whatever QIODevice has already buffered, which keeps the
    // base class's accounting right for a sequential device.
    qint64 bytesAvailable() const override {
        return m_bytes.size() - m_position + QIODevice::bytesAvailable();
    }

  protected:
    // Reading at most 7 bytes per call splits byte-order marks, multibyte characters and lines
    // across reads, so the reader's handling of partial input gets exercised.
    qint64 readData(char *data, qint64 size) override {
        // A pipe gives a little at a time.
        const qint64 count = std::min<qint64>({size, m_bytes.size() - m_position, 7});
        memcpy(data, m_bytes.constData() + m_position, size_t(count));
        m_position += count;
        return count;
    }
    // The device is read-only, so any write is refused with -1.
    qint64 writeData(const char *, qint64) override { return -1; }

  private:
    QByteArray m_bytes;
    qint64 m_position = 0;
};

// Rows as one text a failure message can show: a row a line, its number,
// each cell in brackets, then "!" the fault's column letter (or "-") and
// the fault.
QString describe(const QList<SheetRow> &rows) {
    QStringList lines;
    for (const SheetRow &row : rows) {
        QString text = QString::number(row.number) + u':';
        for (const QString &cell : row.cells)
            text += u'[' + cell + u']';
        // A fault is appended only when there is one. A negative faultColumn prints "-" because
        // the fault belongs to no column.
        if (!row.fault.isEmpty())
            text += u'!' +
                    (row.faultColumn < 0 ? QStringLiteral("-")
                                         : grading::columnLetters(row.faultColumn)) +
                    u' ' + row.fault;
        lines.append(text);
    }
    return lines.join(u'\n');
}

// rows holds the describe() text. error is set only when openSheet refuses the input, and failure
// is what the reader reports after its rows stop.
struct Read {
    QString rows;
    SheetFormat format;
    QString error;
    QString failure;
};

// An empty encoding asks openSheet to detect one. A refusal returns early with only error set, so
// a test that compares rows then sees an empty string.
Read readAll(QIODevice &device, const QString &encoding = {}) {
    Read read;
    grading::OpenedSheet opened = grading::openSheet(device, {encoding});
    if (const auto *error = std::get_if<grading::SheetError>(&opened)) {
        read.error = error->message;
        return read;
    }
    grading::SheetReader &reader = *std::get<std::unique_ptr<grading::SheetReader>>(opened);
    QList<SheetRow> rows;
    SheetRow row;
    // One SheetRow is reused and refilled by next(); the list stores copies. next() returns false
    // at the end of the input and also when reading breaks off, in which case failure() says why.
    while (reader.next(row))
        rows.append(row);
    read.rows = describe(rows);
    read.format = reader.format();
    read.failure = reader.failure();
    return read;
}

Read readBytes(const QByteArray &bytes, const QString &encoding = {}) {
    // QBuffer needs a non-const QByteArray, hence the copy. Both the copy and the buffer are
    // locals that outlive readAll.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return readAll(buffer, encoding);
}

Read readFile(const QString &name) {
    QFile file(DataFolder + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, {}, QStringLiteral("cannot open ") + name, {}};
    return readAll(file);
}

QByteArray fileBytes(const QString &name) {
    QFile file(DataFolder + u'/' + name);
    // A file that cannot be opened gives empty bytes, and a data row built from it then reads as
    // empty input.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Encodes without adding a byte-order mark of its own. The rows that need one prepend it
// explicitly.
QByteArray encoded(const QString &text, const char *encoding) {
    QStringEncoder encoder(encoding);
    return encoder(text);
}

// Uses CRLF line ends; ClassRows is the exact describe() text these three rows must read as.
const QString ClassText = QStringLiteral("学号,姓名,初始质量\r\n2026001,张三,16.5432\r\n"
                                         "2026002,李四,17.0211\r\n");
const QString ClassRows = QStringLiteral("1:[学号][姓名][初始质量]\n2:[2026001][张三][16.5432]\n"
                                         "3:[2026002][李四][17.0211]");

// The GB18030 bytes of the texts the suite encodes, written out: Qt built
// without ICU (as on Windows) has no GB18030 encoder. gb18030BytesAsQtEncodes
// checks them where it has one.
QByteArray gb18030(const QString &text) {
    // Entries are looked up by exact text. A text missing from the table gives an empty
    // QByteArray, so any new text encoded here needs an entry, and gb18030BytesAsQtEncodes checks
    // each entry where Qt can.
    static const QHash<QString, QByteArray> bytes{
        {ClassText,
         QByteArray("\xD1\xA7\xBA\xC5,\xD0\xD5\xC3\xFB,\xB3\xF5\xCA\xBC\xD6\xCA\xC1\xBF\r\n"
                    "2026001,\xD5\xC5\xC8\xFD,16.5432\r\n"
                    "2026002,\xC0\xEE\xCB\xC4,17.0211\r\n")},
        {QStringLiteral("2026002,李四\n"), QByteArray("2026002,\xC0\xEE\xCB\xC4\n")},
        {QStringLiteral("id\n张三\n"), QByteArray("id\n\xD5\xC5\xC8\xFD\n")},
    };
    return bytes.value(text);
}

// A workbook of one sheet, as a spreadsheet writes it: sharedItems are
// what each shared string's <si> holds, rows the cells of each row from
// row 1 on.
bool writeWorkbook(const QString &path, const QStringList &sharedItems, const QStringList &rows) {
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray package = "http://schemas.openxmlformats.org/package/2006/relationships";
    // Items are inserted as raw XML, so each string's markup (runs, phonetic parts, empty
    // elements) reaches the reader exactly as written.
    QByteArray strings = "<sst xmlns=\"" + main + "\">";
    for (const QString &item : sharedItems)
        strings += "<si>" + item.toUtf8() + "</si>";
    strings += "</sst>";
    QByteArray sheet = "<worksheet xmlns=\"" + main + "\"><sheetData>";
    // Row numbers start at 1 and the cells are given as raw XML, so the caller sets each cell's
    // reference and type.
    for (qsizetype i = 0; i < rows.size(); ++i)
        sheet += "<row r=\"" + QByteArray::number(i + 1) + "\">" + rows.at(i).toUtf8() + "</row>";
    sheet += "</sheetData></worksheet>";
    // The package chains from _rels/.rels to the workbook, from the workbook's relationships to
    // the sheet and shared strings, and names one sheet.
    const QList<std::pair<const char *, QByteArray>> entries = {
        {"_rels/.rels", "<Relationships xmlns=\"" + package + "\"><Relationship Id=\"r1\" Type=\"" +
                            rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                                "\"><sheets><sheet name=\"班级\" sheetId=\"1\" r:id=\"s1\"/>"
                                "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"" + package + "\"><Relationship Id=\"s1\" Type=\"" + rel +
             "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"s2\" Type=\"" +
             rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml", strings},
        {"xl/worksheets/sheet1.xml", sheet}};
    int error = 0;
    // ZIP_TRUNCATE overwrites a file already at that path.
    zip_t *archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto &[name, bytes] : entries) {
        // The last argument 0 tells libzip not to free the buffer. It reads the bytes at
        // zip_close, which is why entries must stay alive until then.
        zip_source_t *source =
            zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!source || zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) < 0) {
            // zip_discard closes the archive without writing it, so a failed add leaves no
            // half-written workbook.
            zip_discard(archive);
            return false;
        }
    }
    // The entries' bytes live until the archive is written.
    return zip_close(archive) == 0;
}

// A shared string of each kind a class sheet has, as <si> holds it, and
// the text it stands for: plain ids (leading zeros kept), Chinese names,
// rich text in runs (a name typed in two fonts), phonetic runs that are
// no part of the text, empty strings, a character beyond the BMP.
std::pair<QString, QString> sharedItem(int i) {
    // Picks the kind by i % 6. For example i = 7 gives runs joined into "张三 7", where the
    // preserved space survives. i = 2 gives "李四" without its phonetic run. i = 3 gives "<t/>"
    // while i = 9 gives an item with no content, and both stand for empty text. i = 0 gives "000",
    // with the leading zeros kept.
    const QString number = QString::number(i);
    switch (i % 6) {
    case 1:
        return {QStringLiteral("<r><rPr><b/></rPr><t>张</t></r><r><t xml:space=\"preserve\">三 "
                               "</t></r><r><t>") +
                    number + QStringLiteral("</t></r>"),
                QStringLiteral("张三 ") + number};
    case 2:
        return {QStringLiteral("<t>李四</t><rPh sb=\"0\" eb=\"2\"><t>リ シ</t></rPh>"),
                QStringLiteral("李四")};
    case 3:
        return {i % 12 == 3 ? QStringLiteral("<t/>") : QString(), QString()};
    case 4:
        return {QStringLiteral("<t>𠀋") + number + QStringLiteral("</t>"),
                QStringLiteral("𠀋") + number};
    default:
        return {QStringLiteral("<t>00") + number + QStringLiteral("</t>"),
                QStringLiteral("00") + number};
    }
}

// Restores TMPDIR as it was.
class TemporaryFolderSetting {
  public:
    // Records whether TMPDIR was set at all, so that the destructor can unset it instead of
    // leaving an empty value.
    explicit TemporaryFolderSetting(const QString &folder)
        : m_had(qEnvironmentVariableIsSet("TMPDIR")), m_saved(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TemporaryFolderSetting() {
        if (m_had)
            qputenv("TMPDIR", m_saved);
        else
            qunsetenv("TMPDIR");
    }
    // Copying is deleted so the setting is restored exactly once.
    TemporaryFolderSetting(const TemporaryFolderSetting &) = delete;
    TemporaryFolderSetting &operator=(const TemporaryFolderSetting &) = delete;

  private:
    bool m_had;
    QByteArray m_saved;
};

struct OpenedWorkbook {
    std::unique_ptr<grading::XlsxReader> reader;
    QString error;
};

// Passes the budget and byte limit through SharedStringLimits. The default limit of 1 << 30 bytes
// keeps tests that do not care about size from ever hitting it.
OpenedWorkbook openWorkbook(const QString &path, qsizetype budget, qint64 maximumBytes = 1 << 30) {
    grading::SharedStringLimits limits;
    limits.memoryBudget = budget;
    limits.maximumBytes = maximumBytes;
    auto opened = grading::XlsxReader::openFile(path, limits);
    if (auto *error = std::get_if<QString>(&opened))
        return {nullptr, *error};
    return {std::move(std::get<std::unique_ptr<grading::XlsxReader>>(opened)), {}};
}

QList<SheetRow> rowsOf(grading::SheetReader &reader) {
    QList<SheetRow> rows;
    SheetRow row;
    while (reader.next(row))
        rows.append(row);
    return rows;
}

} // namespace

class TestSheetReader : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // These texts are exactly the keys of the gb18030() table.
    void gb18030BytesAsQtEncodes_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("class") << ClassText;
        QTest::newRow("a late row") << QStringLiteral("2026002,李四\n");
        QTest::newRow("a name") << QStringLiteral("id\n张三\n");
    }
    void gb18030BytesAsQtEncodes() {
        QFETCH(QString, text);
        QStringEncoder encoder("GB18030");
        // Qt built without a GB18030 encoder cannot check the table, so the test skips instead of
        // failing.
        if (!encoder.isValid())
            QSKIP("this Qt has no GB18030 encoder");
        QCOMPARE(gb18030(text), QByteArray(encoder(text)));
    }

    void readsEachEncoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");

        // Each row gives the encoding the reader must report. UTF-16LE must be recognised even
        // without a byte-order mark.
        QTest::newRow("UTF-8") << ClassText.toUtf8() << "UTF-8";
        QTest::newRow("UTF-8 with a byte-order mark")
            << QByteArray("\xEF\xBB\xBF") + ClassText.toUtf8() << "UTF-8";
        QTest::newRow("UTF-16LE with a byte-order mark")
            << QByteArray("\xFF\xFE") + encoded(ClassText, "UTF-16LE") << "UTF-16LE";
        QTest::newRow("UTF-16BE with a byte-order mark")
            << QByteArray("\xFE\xFF") + encoded(ClassText, "UTF-16BE") << "UTF-16BE";
        QTest::newRow("UTF-16LE without a byte-order mark")
            << encoded(ClassText, "UTF-16LE") << "UTF-16LE";
        QTest::newRow("GB18030") << gb18030(ClassText) << "GB18030";
        QTest::newRow("GB18030 file made by iconv")
            << fileBytes(QStringLiteral("class-gb18030.csv")) << "GB18030";
    }

    void readsEachEncoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);

        // The file made by iconv has its own header, so only its first line is checked. Comparing
        // only a prefix of the text lets the file hold further rows.
        const QString expected = QTest::currentDataTag() == QByteArray("GB18030 file made by iconv")
                                     ? QStringLiteral("1:[学号][碳酸钠初始质量][碳酸钠终了质量]"
                                                      "[标定体积][测定体积]")
                                     : ClassRows;
        const Read read = readBytes(bytes);
        QCOMPARE(read.error, QString());
        QCOMPARE(read.rows.left(expected.size()), expected);
        QCOMPARE(read.format.encoding, encoding);
        // No encoding was named, so the reader must report that it detected one.
        QVERIFY(read.format.encodingDetected);
        QCOMPARE(read.format.kind, SheetFormat::DelimitedText);

        // From standard input, where the bytes come in small pieces.
        SequentialDevice input(bytes);
        // The same bytes fed 7 at a time through a sequential device must give the same rows and
        // the same detected encoding.
        const Read piped = readAll(input);
        QCOMPARE(piped.rows, read.rows);
        QCOMPARE(piped.format.encoding, encoding);
    }

    // Each committed file must read exactly like class.csv, whose row 2 keeps "007" as text.
    void readsTheCommittedEncodings_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("UTF-8") << "class.csv"
                               << "UTF-8";
        QTest::newRow("GB18030") << "class-gb18030.csv"
                                 << "GB18030";
        QTest::newRow("UTF-16LE") << "class-utf16le.csv"
                                  << "UTF-16LE";
        QTest::newRow("UTF-16BE") << "class-utf16be.csv"
                                  << "UTF-16BE";
    }

    void readsTheCommittedEncodings() {
        QFETCH(QString, file);
        QFETCH(QString, encoding);
        const Read read = readFile(file);
        QCOMPARE(read.format.encoding, encoding);
        QCOMPARE(read.rows, readFile(QStringLiteral("class.csv")).rows);
        QVERIFY(read.rows.contains(QStringLiteral("2:[007][16.5432][15.2154][24.85][25.10]")));
    }

    void aGb18030ByteLateInALongFileStillChoosesGb18030() {
        // The whole file is judged, not its start only.
        QByteArray bytes = "id,name\n";
        // 40000 lines of 11 bytes put the first GB18030 bytes about 440 KB in, so a detector that
        // judged only the start would pick UTF-8.
        for (int i = 0; i < 40000; ++i)
            bytes += "2026001,Li\n";
        bytes += gb18030(QStringLiteral("2026002,李四\n"));
        const Read read = readBytes(bytes);
        QCOMPARE(read.format.encoding, QStringLiteral("GB18030"));
        QVERIFY(read.rows.endsWith(QStringLiteral(":[2026002][李四]")));
    }

    // "GBK" reads these GB18030 bytes to the same rows. Forcing UTF-8 onto GB18030 bytes gives
    // four replacement characters and a fault on column A, and in every row encodingDetected must
    // be false.
    void aForcedEncodingIsUsed_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("rows");

        QTest::newRow("GBK named") << gb18030(ClassText) << "GBK" << ClassRows;
        QTest::newRow("UTF-16LE named, no mark")
            << encoded(ClassText, "UTF-16LE") << "UTF-16LE" << ClassRows;
        QTest::newRow("UTF-8 named for GB18030 bytes: the rows say so")
            << gb18030(QStringLiteral("id\n张三\n")) << "UTF-8"
            << QStringLiteral("1:[id]\n2:[\uFFFD\uFFFD\uFFFD\uFFFD]!A 含有不能按 UTF-8 读出的字节");
    }

    void aForcedEncodingIsUsed() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        QFETCH(QString, rows);
        const Read read = readBytes(bytes, encoding);
        QCOMPARE(read.rows, rows);
        QCOMPARE(read.format.encoding, encoding);
        QVERIFY(!read.format.encodingDetected);
    }

    void refusesAnUnknownEncoding() {
        // An unknown encoding name is refused when opening, before any row is read.
        const Read read = readBytes("a,b\n", QStringLiteral("no-such-encoding"));
        QCOMPARE(read.error, QStringLiteral("不认识的编码“no-such-encoding”"));
    }

    // The separator is taken from the header line alone. A semicolon header lets decimal commas
    // stay inside cells, quoted separators in the header are not counted, a single column defaults
    // to a comma, and blank lines before the header still count in the row numbers (3 and 4).
    void findsTheSeparatorFromTheHeader_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("rows");

        QTest::newRow("comma") << QByteArray("id,a,b\n1,2,3\n") << ","
                               << "1:[id][a][b]\n2:[1][2][3]";
        QTest::newRow("semicolon, commas in the cells")
            << QByteArray("id;a;b\n1;16,5432;\"x;y\"\n") << ";"
            << "1:[id][a][b]\n2:[1][16,5432][x;y]";
        QTest::newRow("tab") << QByteArray("id\ta b\tc\n1\t2\t3\n") << "\t"
                             << "1:[id][a b][c]\n2:[1][2][3]";
        QTest::newRow("quoted separators in the header do not count")
            << QByteArray("\"a;b;c\",d\n1,2\n") << ","
            << "1:[a;b;c][d]\n2:[1][2]";
        QTest::newRow("one column") << QByteArray("id\n1\n") << ","
                                    << "1:[id]\n2:[1]";
        QTest::newRow("header after empty lines") << QByteArray("\n\nid;a\n1;2\n") << ";"
                                                  << "3:[id][a]\n4:[1][2]";
    }

    void findsTheSeparatorFromTheHeader() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, separator);
        QFETCH(QString, rows);
        const Read read = readBytes(bytes);
        QCOMPARE(read.rows, rows);
        QCOMPARE(QString(read.format.separator), separator);
    }

    void readsRows_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("rows");

        // CRLF, LF and a lone CR each end a row, and the last row needs no line end.
        QTest::newRow("CRLF, LF and CR line ends")
            << QByteArray("a,b\r\n1,2\n3,4\r5,6") << "1:[a][b]\n2:[1][2]\n3:[3][4]\n4:[5][6]";
        QTest::newRow("quoted cells")
            << QByteArray("id,name\n1,\"Li, Wei\"\n2,\"say \"\"hi\"\"\"\n")
            << "1:[id][name]\n2:[1][Li, Wei]\n3:[2][say \"hi\"]";
        // Row numbers are line numbers: the quoted line end makes row 2 span two lines, so the
        // next row is 4.
        QTest::newRow("a line end inside quotes: the next row's line counts it")
            << QByteArray("id,note\n1,\"two\nlines\"\n2,x\n")
            << "1:[id][note]\n2:[1][two\nlines]\n4:[2][x]";
        QTest::newRow("empty quoted cell") << QByteArray("a,\"\",b\n") << "1:[a][][b]";
        // Trailing cells that are empty, quoted empty or blank are dropped, while an empty middle
        // cell stays.
        QTest::newRow("trailing empty cells dropped")
            << QByteArray("id,a,,,\n1,2,,\"\", \n") << "1:[id][a]\n2:[1][2]";
        QTest::newRow("rows without content skipped")
            << QByteArray("id,a\n,,,\n\n  ,\u3000\n1,2\n,\n") << "1:[id][a]\n5:[1][2]";
        QTest::newRow("blanks and ideographic spaces trimmed")
            << QByteArray("id,a\n 1 ,\xE3\x80\x80"
                          "16.5432\xE3\x80\x80\n")
            << "1:[id][a]\n2:[1][16.5432]";
        QTest::newRow("blanks around quotes") << QByteArray("a, \"b\" ,c\n") << "1:[a][b][c]";
        QTest::newRow("an empty cell in the middle stays") << QByteArray("1,,3\n") << "1:[1][][3]";
    }

    void readsRows() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, rows);
        QCOMPARE(readBytes(bytes).rows, rows);
    }

    void aBrokenRowIsReadAround_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("rows");

        // Each fault is reported on its row and column, and reading goes on with the next row. A
        // stray quote stays in the cell, text after a closing quote is appended ("16x"), and an
        // unclosed quote takes only the rest of its line, so the next line is read again as row 3.
        QTest::newRow("stray quote inside a cell")
            << QByteArray("id,a,b\n1,16.54\"32,3\n2,4,5\n")
            << "1:[id][a][b]\n2:[1][16.54\"32][3]!B 没有引号的单元格中有引号\n3:[2][4][5]";
        QTest::newRow("text after a closing quote")
            << QByteArray("id,a\n1,\"16\"x,3\n2,4\n")
            << "1:[id][a]\n2:[1][16x][3]!B 右引号后还有文字\n3:[2][4]";
        QTest::newRow("unterminated quote: the next line is read again")
            << QByteArray("id,a,b\n1,\"16.5432,3\n2,4,5\n3,6,7\n")
            << "1:[id][a][b]\n2:[1][16.5432,3]!B 引号没有闭合\n3:[2][4][5]\n4:[3][6][7]";
        QTest::newRow("unterminated quote in the last row")
            << QByteArray("id,a\n1,2\n3,\"4") << "1:[id][a]\n2:[1][2]\n3:[3][4]!B 引号没有闭合";
        QTest::newRow("unterminated quote in the last row, line end after it")
            << QByteArray("id,a\n1,\"2\n") << "1:[id][a]\n2:[1][2]!B 引号没有闭合";
        // The explicit size of 15 keeps the embedded NUL, which a plain char literal would end at.
        // The NUL is dropped from the cell, "2" and "3" join to "23", and the cell is faulted.
        QTest::newRow("a NUL character") << QByteArray("id,a\n1,2\0"
                                                       "3\n4,5\n",
                                                       15)
                                         << "1:[id][a]\n2:[1][23]!B 含有空字符（NUL）\n3:[4][5]";
        // A lone quote yields no cells at all, yet the row is still reported with its fault on
        // column A.
        QTest::newRow("a row of faults only is still reported")
            << QByteArray("id\n\"\n") << "1:[id]\n2:!A 引号没有闭合";
    }

    void aBrokenRowIsReadAround() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, rows);
        QCOMPARE(readBytes(bytes).rows, rows);
    }

    void anOverlongQuotedCellIsTakenForAnUnclosedQuote() {
        // A stray opening quote in a long file: only its row is lost.
        QByteArray bytes = "id,a\n1,\"2\n";
        for (int i = 0; i < 5000; ++i)
            bytes += "3,4\n";
        bytes += "\"\n";
        const Read read = readBytes(bytes);
        QVERIFY2(
            read.rows.startsWith(QStringLiteral("1:[id][a]\n2:[1][2]!B 引号没有闭合\n3:[3][4]\n")),
            qPrintable(read.rows.left(200)));
    }

    void bytesOfAnotherEncodingLateInStandardInputFaultTheirRow() {
        // Standard input is judged on its first megabyte only.
        QByteArray bytes = "id,name\n";
        // More than 1100 KB of ASCII puts the GB18030 row past the first megabyte, which is all
        // that is judged from standard input.
        while (bytes.size() < 1100 * 1024)
            bytes += "2026001,Li\n";
        bytes += gb18030(QStringLiteral("2026002,李四\n"));
        bytes += "2026003,Wang\n";
        SequentialDevice input(bytes);
        const Read read = readAll(input);
        QCOMPARE(read.format.encoding, QStringLiteral("UTF-8"));
        // How many U+FFFD the bytes give is the decoder's business.
        static const QRegularExpression faulted(
            QStringLiteral("\\n\\d+:\\[2026002\\]\\[\uFFFD+\\]!B 含有不能按 UTF-8 读出的字节\\n"));
        // Only that row is faulted, on column B; the rows after it are still read as UTF-8.
        QVERIFY(faulted.match(read.rows).hasMatch());
        QVERIFY(read.rows.endsWith(QStringLiteral(":[2026003][Wang]")));
    }

    // Cells read as their number formats show them (15.3900, 20.00, 0.13, 1,234.50, 25.6%). Row 4
    // is missing from the output and row 5 keeps an empty middle cell. Full-width digits in row 6
    // stay as written.
    void readsAWorkbookAsTheSpreadsheetShowsIt() {
        const Read read = readFile(QStringLiteral("formats.xlsx"));
        QCOMPARE(read.error, QString());
        QCOMPARE(read.failure, QString());
        QCOMPARE(read.format.kind, SheetFormat::Workbook);
        QCOMPARE(read.format.sheetName, QStringLiteral("班级"));
        QCOMPARE(read.rows, QStringLiteral("1:[学号][姓名][初始质量][终了质量][体积][备注]\n"
                                           "2:[0012026][张三][15.3900][16.6192][20.00][1]\n"
                                           "3:[2026002][李四][15.3901][0.13][1,234.50][25.6%]\n"
                                           "5:[2026003][王五][16.5][][24.85]\n"
                                           "6:[１６．６１９２][16.3900][0.0000]"));
    }

    // The other program's workbook gives booleans as FALSE, error values as #DIV/0!, and a
    // General-format large number with 15 significant digits. Row 5's leading empty cells are kept
    // because they come before content.
    void readsAWorkbookFromAnotherProgram() {
        const Read read = readFile(QStringLiteral("inline.xlsx"));
        QCOMPARE(read.error, QString());
        QCOMPARE(read.failure, QString());
        QCOMPARE(read.format.sheetName, QStringLiteral("第一"));
        QCOMPARE(read.rows, QStringLiteral("1:[学号][初始质量]\n"
                                           "2:[0042][16.5432][16.54][FALSE][#DIV/0!]\n"
                                           "5:[][][0.001][1.23456789012346E+20]"));
    }

    // Rows read before the XML error are kept. Row 2 refers to a shared string that does not exist
    // and gets a fault on column B, and failure names the workbook part whose XML broke.
    void aWorkbookThatBreaksOffKeepsTheRowsBefore() {
        const Read read = readFile(QStringLiteral("broken.xlsx"));
        QCOMPARE(read.error, QString());
        QCOMPARE(read.rows, QStringLiteral("1:[学号][1]\n2:[2][][3]!B 共享字符串 5 不存在"));
        QVERIFY2(read.failure.startsWith(QStringLiteral("xl/worksheets/sheet1.xml 的 XML 有误")),
                 qPrintable(read.failure));
    }

    // Re-saving dropped the zeros (007 → 7, 25.10 → 25.1); the CSV of the same sheet must read
    // identically.
    void readsAResavedSheetWithItsZerosDropped() {
        const Read workbook = readFile(QStringLiteral("resaved.xlsx"));
        QCOMPARE(workbook.rows,
                 QStringLiteral("1:[学号][碳酸钠初始质量][碳酸钠终了质量][标定体积][测定体积]\n"
                                "2:[7][16.5432][15.2154][24.85][25.1]\n"
                                "3:[2026002][17.0211][15.742][24.6][25]\n"
                                "4:[2026003][16.8843][15.612][24.75][20]"));
        QCOMPARE(readFile(QStringLiteral("resaved.csv")).rows, workbook.rows);
    }

    // Shared strings beyond the memory budget are read back from their
    // temporary files: each row gets exactly its string, whichever order
    // the rows refer to them in and wherever the budget ends.
    void readsSharedStringsBeyondTheMemoryBudget_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<qsizetype>("budget");
        for (const char *order : {"in order", "backwards", "at random"}) {
            QTest::addRow("%s, all in memory", order) << order << qsizetype(1 << 30);
            QTest::addRow("%s, all in files", order) << order << qsizetype(0);
            QTest::addRow("%s, the first hundreds in memory", order)
                << order << qsizetype(10 * 1024);
        }
    }
    // Row i + 1 holds its own number in column A and refers, in column B, to shared string
    // indices[i]. "In order" row 1 therefore reads "1:[1][000]".
    void readsSharedStringsBeyondTheMemoryBudget() {
        QFETCH(QString, order);
        QFETCH(qsizetype, budget);
        constexpr int Strings = 3000;
        QStringList items;
        QStringList texts;
        for (int i = 0; i < Strings; ++i) {
            const auto [item, text] = sharedItem(i);
            items.append(item);
            texts.append(text);
        }
        QList<int> indices(Strings);
        std::iota(indices.begin(), indices.end(), 0);
        if (order == u"backwards")
            std::reverse(indices.begin(), indices.end());
        else if (order == u"at random")
            std::shuffle(indices.begin(), indices.end(), QRandomGenerator(20260613));
        QStringList rows;
        QStringList expected;
        for (qsizetype i = 0; i < indices.size(); ++i) {
            const QString number = QString::number(i + 1);
            rows.append(
                QStringLiteral("<c r=\"A%1\"><v>%1</v></c><c r=\"B%1\" t=\"s\"><v>%2</v></c>")
                    .arg(number)
                    .arg(indices.at(i)));
            // The expected text is trimmed as the reader trims cells. An empty text leaves column
            // B out entirely, as a trailing empty cell is dropped.
            const QString text = grading::trimmedCell(texts.at(indices.at(i)));
            expected.append(number + QStringLiteral(":[") + number + u']' +
                            (text.isEmpty() ? QString() : u'[' + text + u']'));
        }
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("class.xlsx"));
        QVERIFY(writeWorkbook(path, items, rows));

        const OpenedWorkbook opened = openWorkbook(path, budget);
        QVERIFY2(opened.reader, qPrintable(opened.error));
        const QString read = describe(rowsOf(*opened.reader));
        QCOMPARE(opened.reader->failure(), QString());
        const QStringList lines = read.split(u'\n');
        QCOMPARE(lines.size(), expected.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            QCOMPARE(lines.at(i), expected.at(i));
    }

    void refusesSharedStringsBeyondTheLimit() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("class.xlsx"));
        QStringList items;
        // Each string is 10 characters: 20 bytes plus 8 for its end, 28 in all, so 100 strings are
        // 2800 bytes.
        for (int i = 0; i < 100; ++i)
            items.append(QStringLiteral("<t>00%1</t>").arg(20260000 + i));
        QVERIFY(writeWorkbook(path, items, {QStringLiteral("<c r=\"A1\" t=\"s\"><v>0</v></c>")}));
        // The limit includes an exact fit: 99 × 28 is refused, naming the shared-strings part,
        // while 100 × 28 opens.
        QCOMPARE(openWorkbook(path, 0, 99 * 28).error, QStringLiteral("xl/sharedStrings.xml 太大"));
        QVERIFY(openWorkbook(path, 0, 100 * 28).reader);
    }

    // A full disk while the shared strings go to their temporary file: the
    // workbook is refused, and the message says which file and why.
    void refusesAWorkbookWhoseStringsCannotBeWritten() {
        if (!testsupport::FileSizeLimit::Available)
            QSKIP("needs a file-size limit, as on POSIX systems");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("class.xlsx"));
        QStringList items;
        // 20000 strings of 28 bytes need about 560000 bytes. With a budget of 0 all of them go to
        // files, far past the 64 KB size limit.
        for (int i = 0; i < 20000; ++i)
            items.append(QStringLiteral("<t>00%1</t>").arg(20260000 + i));
        QVERIFY(writeWorkbook(path, items, {QStringLiteral("<c r=\"A1\" t=\"s\"><v>0</v></c>")}));
        OpenedWorkbook opened;
        {
            // The limit lasts only while the workbook opens, because the shared strings are
            // written to their files during the open.
            const testsupport::FileSizeLimit limit(64 * 1024);
            opened = openWorkbook(path, 0);
        }
        QVERIFY(!opened.reader);
        const QRegularExpression message(
            QStringLiteral("^共享字符串的临时文件 .*diheng-strings-\\S+ 写不进："));
        QVERIFY2(message.match(opened.error).hasMatch(), qPrintable(opened.error));
    }

    // A temporary file of shared strings that cannot be read back stops the
    // reading where it happens, with the file's name: no row with a wrong
    // or missing text.
    void aSharedStringsFileThatFailsStopsTheReading() {
#ifndef Q_OS_LINUX
        // The temporary files have no name in the folder, so they can only be reached through the
        // process's open descriptors.
        QSKIP("finds the reader's unnamed temporary files in /proc/self/fd");
#else
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("class.xlsx"));
        QStringList items;
        QStringList rows = {QStringLiteral("<c r=\"A1\"><v>1</v></c>"),
                            QStringLiteral("<c r=\"A2\"><v>2</v></c>")};
        for (int i = 0; i < 3000; ++i) {
            items.append(QStringLiteral("<t>00%1</t>").arg(20260000 + i));
            rows.append(QStringLiteral("<c r=\"A%1\" t=\"s\"><v>%2</v></c>").arg(i + 3).arg(i));
        }
        QVERIFY(writeWorkbook(path, items, rows));
        QTemporaryDir temporary;
        OpenedWorkbook opened;
        {
            // TMPDIR points at a folder of the test's own only while the files are made, which
            // lets the descriptor scan recognise them by their target path.
            const TemporaryFolderSetting setting(temporary.path());
            // 64 × 28 bytes holds exactly the first 64 strings; strings 64 onward go to the files.
            opened = openWorkbook(path, 64 * 28);
        }
        QVERIFY2(opened.reader, qPrintable(opened.error));
        // Linux makes them without a name: the larger one is the text.
        const QDir descriptors(QStringLiteral("/proc/self/fd"));
        QString text;
        for (const QString &descriptor : descriptors.entryList(QDir::AllEntries | QDir::System)) {
            const QString file = descriptors.filePath(descriptor);
            if (QFile::symLinkTarget(file).startsWith(temporary.path() + u'/') &&
                (text.isEmpty() || QFileInfo(file).size() > QFileInfo(text).size()))
                text = file;
        }
        QVERIFY(!text.isEmpty());
        // Emptying the text file means the first lookup beyond memory, string 64 in row 67, cannot
        // be read back.
        QVERIFY(QFile::resize(text, 0));

        const QString read = describe(rowsOf(*opened.reader));
        // The 64 strings that fit in memory, and not one after them.
        QVERIFY2(read.endsWith(QStringLiteral("\n66:[0020260063]")), qPrintable(read.right(80)));
        const QRegularExpression failure(
            QStringLiteral("^共享字符串的临时文件 %1/diheng-strings-\\S+ 读不出：比写进去的短$")
                .arg(QRegularExpression::escape(temporary.path())));
        QVERIFY2(failure.match(opened.reader->failure()).hasMatch(),
                 qPrintable(opened.reader->failure()));
#endif
    }

    void findsAWorkbookByItsContent() {
        // Named anything, or piped in: the zip signature tells.
        const QByteArray bytes = fileBytes(QStringLiteral("formats.xlsx"));
        const QString expected = readFile(QStringLiteral("formats.xlsx")).rows;
        // The same workbook bytes must read the same from a buffer and through 7-byte sequential
        // reads, with no file name to go by.
        QCOMPARE(readBytes(bytes).rows, expected);
        SequentialDevice input(bytes);
        QCOMPARE(readAll(input).rows, expected);
    }

    void refusesWhatIsNoSheet_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");

        // Each input is refused when opening. Only the start of the message is compared, so the
        // text may go on with details.
        QTest::newRow("an .xls workbook")
            << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + QByteArray(512, '\0')
            << "这是 Excel 97-2003 工作簿（.xls），读不了：请在表格软件中另存为 .xlsx 或 CSV";
        QTest::newRow("a cut zip")
            << fileBytes(QStringLiteral("formats.xlsx")).left(100) << "不是能读的 xlsx 工作簿";
        QTest::newRow("an empty zip")
            << QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0') << "工作簿中缺少 xl/workbook.xml";
    }

    void refusesWhatIsNoSheet() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const Read read = readBytes(bytes);
        QVERIFY2(read.error.startsWith(error), qPrintable(read.error));
    }

    void showsNumbersAsTheirFormat_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");

        QTest::newRow("mass") << "15.39"
                              << "0.0000"
                              << "15.3900";
        QTest::newRow("volume") << "20"
                                << "0.00"
                                << "20.00";
        // Halves round away from zero on the decimal value, so 2.675 gives 2.68 even though its
        // binary double lies just below. 9.99996 carries to 10.0000, and -0.00001 shows as 0.0000
        // without a sign.
        QTest::newRow("half away from zero") << "0.125"
                                             << "0.00"
                                             << "0.13";
        QTest::newRow("decimal half, binary below") << "2.675"
                                                    << "0.00"
                                                    << "2.68";
        QTest::newRow("negative half") << "-2.675"
                                       << "0.00"
                                       << "-2.68";
        QTest::newRow("carry") << "9.99996"
                               << "0.0000"
                               << "10.0000";
        QTest::newRow("negative zero shown without sign") << "-0.00001"
                                                          << "0.0000"
                                                          << "0.0000";
        QTest::newRow("whole") << "3.6"
                               << "0"
                               << "4";
        QTest::newRow("grouping") << "1234567.891"
                                  << "#,##0.00"
                                  << "1,234,567.89";
        QTest::newRow("percent") << "0.256"
                                 << "0.0%"
                                 << "25.6%";
        QTest::newRow("optional decimals") << "1.5"
                                           << "0.0#"
                                           << "1.5";
        QTest::newRow("optional decimals rounded") << "1.234"
                                                   << "0.0#"
                                                   << "1.23";
        QTest::newRow("no integer digit") << "0.5"
                                          << "#.00"
                                          << ".50";
        QTest::newRow("text format") << "15.39"
                                     << "@"
                                     << "15.39";
        QTest::newRow("general") << "15.39"
                                 << "General"
                                 << "15.39";
        // General shows the shortest form of the value, hiding binary noise, and switches to an
        // exponent only for very large numbers such as 1.5E+20.
        QTest::newRow("general hides binary noise") << "15.390000000000001"
                                                    << "General"
                                                    << "15.39";
        QTest::newRow("general exponent") << "1.539E1"
                                          << "General"
                                          << "15.39";
        QTest::newRow("general small") << "1E-3"
                                       << "General"
                                       << "0.001";
        QTest::newRow("general whole") << "2026001"
                                       << "General"
                                       << "2026001";
        QTest::newRow("general negative") << "-0.5"
                                          << "General"
                                          << "-0.5";
        QTest::newRow("general huge") << "1.5E+20"
                                      << "General"
                                      << "1.5E+20";
        // The colour tag and quoted text are dropped. A date format falls back to General, only
        // the first section of a code applies, and text that is no number passes through
        // unchanged.
        QTest::newRow("quoted text and colour ignored") << "1.5"
                                                        << "[Red]0.00\" g\""
                                                        << "1.50";
        QTest::newRow("date shown as General") << "45000.5"
                                               << "yyyy-mm-dd"
                                               << "45000.5";
        QTest::newRow("second section ignored") << "-1.5"
                                                << "0.00;(0.00)"
                                                << "-1.50";
        QTest::newRow("no number") << "abc"
                                   << "0.00"
                                   << "abc";
    }

    void showsNumbersAsTheirFormat() {
        QFETCH(QString, value);
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QCOMPARE(grading::displayNumber(value, grading::parseNumberFormat(code)), shown);
    }

    void showsBuiltInFormats_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("shown");
        // Built-in ids map to the codes the row names give. For example id 10, "0.00%", shows
        // 15.39 as 1539.00%.
        QTest::newRow("0 General") << 0 << "15.39";
        QTest::newRow("1 0") << 1 << "15";
        QTest::newRow("2 0.00") << 2 << "15.39";
        QTest::newRow("4 #,##0.00") << 4 << "15.39";
        QTest::newRow("10 0.00%") << 10 << "1539.00%";
        QTest::newRow("49 @") << 49 << "15.39";
    }

    void showsBuiltInFormats() {
        QFETCH(int, id);
        QFETCH(QString, shown);
        QCOMPARE(grading::displayNumber(u"15.39", grading::builtInNumberFormat(id)), shown);
    }

    // Full-width digits, point and minus become ASCII, and other text passes through unchanged.
    void readsFullWidthNumbersAsAscii() {
        QCOMPARE(grading::asciiDigits(u"１６．６１９２"), QStringLiteral("16.6192"));
        QCOMPARE(grading::asciiDigits(u"－１．５"), QStringLiteral("-1.5"));
        QCOMPARE(grading::asciiDigits(u"张三 16.5"), QStringLiteral("张三 16.5"));
    }

    // Columns are zero-based and named in bijective base 26: 25 is Z, 26 is AA and 52 is BA. 16383
    // (XFD) is the last column of a sheet, and lower-case letters read the same.
    void namesColumnsAsSpreadsheetsDo_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("letters");
        QTest::newRow("A") << 0 << "A";
        QTest::newRow("Z") << 25 << "Z";
        QTest::newRow("AA") << 26 << "AA";
        QTest::newRow("AZ") << 51 << "AZ";
        QTest::newRow("BA") << 52 << "BA";
        QTest::newRow("XFD") << 16383 << "XFD";
    }

    void namesColumnsAsSpreadsheetsDo() {
        QFETCH(int, column);
        QFETCH(QString, letters);
        QCOMPARE(grading::columnLetters(column), letters);
        QCOMPARE(grading::columnOfLetters(letters), column);
        QCOMPARE(grading::columnOfLetters(letters.toLower()), column);
    }

    // XFE is one column past XFD, the last column, and is refused like empty letters or letters
    // mixed with digits, all with -1.
    void refusesColumnLettersBeyondTheSheet() {
        QCOMPARE(grading::columnOfLetters(u"XFE"), -1);
        QCOMPARE(grading::columnOfLetters(u""), -1);
        QCOMPARE(grading::columnOfLetters(u"A1"), -1);
    }
};

QTEST_GUILESS_MAIN(TestSheetReader)
#include "tst_sheetreader.moc"
