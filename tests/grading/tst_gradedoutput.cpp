// What the instructor is handed: the graded CSV with and without its
// byte-order mark, the workbook read back by an independent reader
// (openpyxl) for its sheets, cell types, number formats and values, the
// empty class sheet, and a write that fails leaving the old file as it was.

#include "grading/classtemplate.h"
#include "grading/gradedcsv.h"
#include "grading/gradedworkbook.h"
#include "grading/rubric.h"
#include "grading/savedfile.h"
#include "grading/summary.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "../support/filesizelimit.h"
#include "../support/workbookreader.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using grading::ColumnKind;
using grading::GradedTable;

namespace {

// The three UTF-8 byte-order-mark bytes, expected at the start of CSV written with
// ByteOrderMark::With and stripped again to compare with the form written without it.
const QByteArray ByteOrderMark = "\xEF\xBB\xBF";

// Four rows covering the output's edge cases: an identifier with leading zeros, one that looks
// like a formula, a refused row whose results are blank and whose message column holds the
// complaint, and a large negative relative error. After its cells, each row gives a number running
// 2 to 5, a flag set only on the third row, and a number that is 2 there and -1 elsewhere.
GradedTable classTable() {
    GradedTable table;
    table.columns = {{"学号", ColumnKind::Copied},
                     {"碳酸钠的浓度(mol/L)", ColumnKind::Result},
                     {"盐酸的浓度(mol/L)", ColumnKind::Result},
                     {"氢氧化钠的浓度(mol/L)", ColumnKind::Result},
                     {"相对误差(‰)", ColumnKind::RelativeError},
                     {"错误", ColumnKind::Message}};
    table.rows = {{{"00123", "0.050110", "0.1008", "0.1012", "2.27", ""}, 2, false, -1},
                  {{"=1+1", "0.048272", "0.09811", "0.09831", "-26.60", ""}, 3, false, -1},
                  {{"2026003", "", "", "", "", "小数点后应有四位数字！(终了质量)"}, 4, true, 2},
                  {{"2026004", "0.050110", "0.1008", "0.1010", "-113.00", ""}, 5, false, -1}};
    return table;
}

// std::get throws std::bad_variant_access if the text does not parse to a Rubric, so a bad rubric
// fails loudly. Going by the marks expected below, an error of 2.27 lands in the 3 band and gets
// 80, while -113.00 is beyond every band and gets 40.
grading::Rubric rubric() {
    return std::get<grading::Rubric>(
        grading::Rubric::parse(QStringLiteral("1:100,2:90,3:80,5:60,else:40")));
}

// Linear search by name. When no sheet matches it returns an empty object, so later lookups give
// null values and the comparisons fail instead of crashing.
QJsonObject sheetNamed(const QJsonObject &book, const QString &name) {
    for (const QJsonValue &sheet : book.value(QStringLiteral("sheets")).toArray()) {
        if (sheet.toObject().value(QStringLiteral("name")).toString() == name)
            return sheet.toObject();
    }
    return {};
}

// A missing sheet or cell yields an empty object. refusedLinesFillAsManyCellsAsTheyNeed relies on
// this to find where column B ends.
QJsonObject cell(const QJsonObject &sheet, const QString &coordinate) {
    return sheet.value(QStringLiteral("cells")).toObject().value(coordinate).toObject();
}

// The sheets' names in order.
QStringList sheetNames(const QJsonObject &book) {
    QStringList names;
    for (const QJsonValue &sheet : book.value(QStringLiteral("sheets")).toArray())
        names.append(sheet.toObject().value(QStringLiteral("name")).toString());
    return names;
}

// An unopenable or missing file gives empty bytes, which never equal the non-empty contents these
// tests expect.
QByteArray contentsOf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The four rows plus 5000 copies of them make 20004 rows. At roughly 40 bytes each, that is far
// more than the 4096-byte file-size limit used in failedWriteKeepsOldFile.
GradedTable largeTable() {
    GradedTable table = classTable();
    const QList<grading::StudentRow> rows = table.rows;
    for (int i = 0; i < 5000; ++i)
        table.rows += rows;
    return table;
}

} // namespace

class TestGradedOutput : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // One heading line plus four rows gives five CRLFs. Counting bare '\n' as five too shows that
    // no line ends in LF alone.
    void writesCsvWithMark() {
        const QByteArray csv = grading::gradedCsv(classTable(), grading::ByteOrderMark::With);
        QVERIFY(csv.startsWith(ByteOrderMark + QByteArray("学号,碳酸钠的浓度(mol/L),")));
        QCOMPARE(csv.count("\r\n"), 5);
        QCOMPARE(csv.count('\n'), 5);
        // The empty message field leaves each good row ending in a comma.
        QVERIFY(csv.contains("\r\n00123,0.050110,0.1008,0.1012,2.27,\r\n"));
        // A formula is neutralised, a negative figure is a plain number.
        QVERIFY(csv.contains("\r\n'=1+1,0.048272,0.09811,0.09831,-26.60,\r\n"));
        // A refused row keeps one comma for each blank result, so its message stays in the last
        // column.
        QVERIFY(csv.contains("\r\n2026003,,,,,小数点后应有四位数字！(终了质量)\r\n"));
    }

    void writesCsvWithoutMark() {
        const QByteArray csv = grading::gradedCsv(classTable(), grading::ByteOrderMark::Without);
        QVERIFY(csv.startsWith("学号,"));
        // The output without the mark must be exactly the marked bytes minus their three-byte
        // prefix, not a differently built text.
        QCOMPARE(csv, grading::gradedCsv(classTable(), grading::ByteOrderMark::With)
                          .mid(ByteOrderMark.size()));
    }

    // withMarks adds the 成绩 column, which the headings below show between the relative error and
    // the messages. An empty returned QString means the write succeeded. It is checked before the
    // skip, so it still runs where the Python reader is unavailable.
    void writesGradesSheet() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("成绩.xlsx"));
        const GradedTable table = grading::withMarks(classTable(), rubric());
        QCOMPARE(grading::writeGradedWorkbook(table, grading::summarise(table), path), QString());
        DIHENG_SKIP_WITHOUT_HOST_PYTHON();
        const QJsonObject book = testsupport::readWorkbook(path);
        QCOMPARE(sheetNames(book), (QStringList{"成绩", "统计"}));
        const QJsonObject grades = sheetNamed(book, QStringLiteral("成绩"));
        // A frozen pane at A2 keeps the heading row in view.
        QCOMPARE(grades.value("frozen").toString(), QStringLiteral("A2"));

        // Headings: bold text.
        const QStringList headings = {"学号",
                                      "碳酸钠的浓度(mol/L)",
                                      "盐酸的浓度(mol/L)",
                                      "氢氧化钠的浓度(mol/L)",
                                      "相对误差(‰)",
                                      "成绩",
                                      "错误"};
        // Adding the index to 'A' gives column letters A to G. It only works for up to 26 columns.
        for (qsizetype i = 0; i < headings.size(); ++i) {
            const QJsonObject heading =
                cell(grades, QChar(char16_t(u'A' + i)) + QStringLiteral("1"));
            QCOMPARE(heading.value("value").toString(), headings.at(i));
            QCOMPARE(heading.value("type").toString(), QStringLiteral("s"));
            QVERIFY(heading.value("bold").toBool());
        }
    }

    // Each row names a cell of the 成绩 sheet with its expected type ("s" text, "n" number), value,
    // number format and whether it carries a fill. An invalid QVariant means the cell must read
    // back empty. Each format keeps the decimals the text had: 0.050110 gets 0.000000, 0.1008 gets
    // 0.0000 and 0.09811 gets 0.00000.
    void writesCellsAsShown_data() {
        QTest::addColumn<QString>("coordinate");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("highlighted");

        QTest::newRow("id keeps its zeros") << "A2"
                                            << "s" << QVariant("00123") << "@" << false;
        QTest::newRow("formula stays a text") << "A3"
                                              << "s" << QVariant("=1+1") << "@" << false;
        QTest::newRow("six decimals") << "B2"
                                      << "n" << QVariant(0.05011) << "0.000000" << false;
        QTest::newRow("four decimals") << "C2"
                                       << "n" << QVariant(0.1008) << "0.0000" << false;
        QTest::newRow("five decimals") << "C3"
                                       << "n" << QVariant(0.09811) << "0.00000" << false;
        QTest::newRow("relative error") << "E2"
                                        << "n" << QVariant(2.27) << "0.00" << false;
        QTest::newRow("negative error keeps zeros") << "E5"
                                                    << "n" << QVariant(-113.0) << "0.00" << false;
        QTest::newRow("mark") << "F2"
                              << "n" << QVariant(80.0) << "0" << false;
        QTest::newRow("mark beyond the bands") << "F5"
                                               << "n" << QVariant(40.0) << "0" << false;
        QTest::newRow("refused id highlighted") << "A4"
                                                << "s" << QVariant("2026003") << "@" << true;
        QTest::newRow("refused message")
            << "G4"
            << "s" << QVariant("小数点后应有四位数字！(终了质量)") << "@" << true;
        // The refused row is highlighted across its blank cells too, not only where it has text.
        QTest::newRow("refused result blank") << "B4"
                                              << "n" << QVariant() << "@" << true;
        QTest::newRow("refused row has no mark") << "F4"
                                                 << "n" << QVariant() << "@" << true;
    }
    // Every data row writes a whole workbook into its own temporary folder, so no case depends on
    // another.
    void writesCellsAsShown() {
        QFETCH(QString, coordinate);
        QFETCH(QString, type);
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(bool, highlighted);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("成绩.xlsx"));
        const GradedTable table = grading::withMarks(classTable(), rubric());
        QCOMPARE(grading::writeGradedWorkbook(table, grading::summarise(table), path), QString());
        DIHENG_SKIP_WITHOUT_HOST_PYTHON();
        const QJsonObject written =
            cell(sheetNamed(testsupport::readWorkbook(path), "成绩"), coordinate);
        QVERIFY2(!written.isEmpty(), qPrintable(coordinate));
        QCOMPARE(written.value("type").toString(), type);
        const QJsonValue read = written.value("value");
        // Numbers are compared as doubles (QCOMPARE compares them fuzzily), texts as strings, and
        // expected blanks as JSON null.
        if (!value.isValid())
            QVERIFY(read.isNull());
        else if (type == QStringLiteral("n"))
            QCOMPARE(read.toDouble(), value.toDouble());
        else
            QCOMPARE(read.toString(), value.toString());
        QCOMPARE(written.value("format").toString(), format);
        // The reader reports a fill as a string only when one is set, so this checks both the
        // presence and the absence of highlighting. Body cells are never bold.
        QCOMPARE(written.value("fill").isString(), highlighted);
        QVERIFY(!written.value("bold").toBool());
    }

    // The table is written without marks, so the messages sit in column F here, not G.
    void widensColumnsForTexts() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("成绩.xlsx"));
        QCOMPARE(grading::writeGradedWorkbook(classTable(), grading::summarise(classTable()), path),
                 QString());
        DIHENG_SKIP_WITHOUT_HOST_PYTHON();
        const QJsonObject widths =
            sheetNamed(testsupport::readWorkbook(path), "成绩").value("widths").toObject();
        // The message: 15 wide characters and 2 narrow ones.
        QVERIFY(widths.value("F").toDouble() >= 32);
        QVERIFY(widths.value("A").toDouble() >= 8);
        QVERIFY(widths.value("B").toDouble() >= 19);
    }

    void writesSummarySheet() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("成绩.xlsx"));
        const grading::Rubric marks = rubric();
        const GradedTable table = grading::withMarks(classTable(), marks);
        // Passing the rubric to summarise adds the section listing the marks.
        QCOMPARE(grading::writeGradedWorkbook(table, grading::summarise(table, &marks), path),
                 QString());
        DIHENG_SKIP_WITHOUT_HOST_PYTHON();
        const QJsonObject summary = sheetNamed(testsupport::readWorkbook(path), "统计");
        // The expected counts follow from classTable: 4 students, 3 with results and 1 refused. B4
        // holds the refused row's number 4 as text, not as a number.
        QCOMPARE(cell(summary, "A1").value("value").toString(), QStringLiteral("学生"));
        QCOMPARE(cell(summary, "B1").value("value").toDouble(), 4.0);
        QCOMPARE(cell(summary, "B2").value("value").toDouble(), 3.0);
        QCOMPARE(cell(summary, "B3").value("value").toDouble(), 1.0);
        QCOMPARE(cell(summary, "B4").value("value").toString(), QStringLiteral("4"));
        QCOMPARE(cell(summary, "A6").value("value").toString(), QStringLiteral("结果"));
        QCOMPARE(cell(summary, "A7").value("value").toString(),
                 QStringLiteral("碳酸钠的浓度(mol/L)"));
        // 0.050110, 0.048272, 0.050110: mean 0.049497, shown with six decimals.
        QCOMPARE(cell(summary, "C7").value("value").toDouble(), 0.049497);
        QCOMPARE(cell(summary, "C7").value("format").toString(), QStringLiteral("0.000000"));
        // The minimum and maximum are taken over the three rows that have results.
        QCOMPARE(cell(summary, "G7").value("value").toDouble(), 0.048272);
        QCOMPARE(cell(summary, "H7").value("value").toDouble(), 0.05011);
        // The bands: 2.27, 26.60 and 113.00.
        QCOMPARE(cell(summary, "A11").value("value").toString(), QStringLiteral("相对误差"));
        // The band counts use the size of each error, so -26.60 and -113.00 are counted like
        // positive errors.
        QCOMPARE(cell(summary, "B12").value("value").toDouble(), 0.0);
        QCOMPARE(cell(summary, "B14").value("value").toDouble(), 1.0);
        QCOMPARE(cell(summary, "B15").value("value").toDouble(), 2.0);
        // The marks, each with its count, then those without.
        QCOMPARE(cell(summary, "A17").value("value").toString(), QStringLiteral("成绩"));
        // The marks list runs from 100 down. 40 is counted twice (errors 26.60 and 113.00), and
        // the refused row counts as without a mark.
        QCOMPARE(cell(summary, "A18").value("value").toDouble(), 100.0);
        QCOMPARE(cell(summary, "A20").value("value").toDouble(), 80.0);
        QCOMPARE(cell(summary, "B20").value("value").toDouble(), 1.0);
        QCOMPARE(cell(summary, "B22").value("value").toDouble(), 2.0);
        QCOMPARE(cell(summary, "A23").value("value").toString(), QStringLiteral("无成绩"));
        QCOMPARE(cell(summary, "B23").value("value").toDouble(), 1.0);
        // Nowhere a formula.
        for (const QJsonValue &sheet : testsupport::readWorkbook(path).value("sheets").toArray()) {
            for (const QJsonValue &written : sheet.toObject().value("cells").toObject())
                QVERIFY(written.toObject().value("type").toString() != QStringLiteral("f"));
        }
    }

    // Each TemplateKind fixes the column format: Identifier gets text, Mass four decimals and
    // Volume two. The heading comments state the unit and decimals.
    void writesClassTemplate() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("实验1.xlsx"));
        grading::ClassTemplate sheet;
        sheet.sheetName = QStringLiteral("实验1");
        sheet.columns = {{"学号", grading::TemplateKind::Identifier},
                         {"碳酸钠初始质量", grading::TemplateKind::Mass},
                         {"标定体积", grading::TemplateKind::Volume}};
        QCOMPARE(grading::writeClassTemplate(sheet, path), QString());
        DIHENG_SKIP_WITHOUT_HOST_PYTHON();
        const QJsonObject book = testsupport::readWorkbook(path);
        QCOMPARE(sheetNames(book), QStringList{"实验1"});
        const QJsonObject written = sheetNamed(book, "实验1");
        QCOMPARE(written.value("frozen").toString(), QStringLiteral("A2"));
        QCOMPARE(cell(written, "A1").value("value").toString(), QStringLiteral("学号"));
        QVERIFY(cell(written, "B1").value("bold").toBool());
        const QJsonObject formats = written.value("columnFormats").toObject();
        QCOMPARE(formats.value("A").toString(), QStringLiteral("@"));
        QCOMPARE(formats.value("B").toString(), QStringLiteral("0.0000"));
        QCOMPARE(formats.value("C").toString(), QStringLiteral("0.00"));
        const QJsonObject comments = written.value("comments").toObject();
        QVERIFY(comments.value("B1").toString().contains(QStringLiteral("g，小数点后四位")));
        QVERIFY(comments.value("C1").toString().contains(QStringLiteral("mL，小数点后两位")));
        // Nothing below the headings: no row a reader would take for a student.
        QCOMPARE(written.value("cells").toObject().keys(), (QStringList{"A1", "B1", "C1"}));

        const QString csvPath = folder.filePath(QStringLiteral("实验1.csv"));
        // The same call with a .csv path writes only the marked heading line ending in CRLF. The
        // path's extension chooses the format.
        QCOMPARE(grading::writeClassTemplate(sheet, csvPath), QString());
        QCOMPARE(contentsOf(csvPath),
                 ByteOrderMark + QByteArray("学号,碳酸钠初始质量,标定体积\r\n"));
    }

    // A write that fails part way leaves the old file as it was and no
    // temporary file beside it.
    void failedWriteKeepsOldFile_data() {
        // The file name's extension decides, through isWorkbookName, whether the workbook writer
        // or saveWhole runs.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("csv, full disk") << "成绩.csv" << false;
        QTest::newRow("workbook, full disk") << "成绩.xlsx" << false;
        QTest::newRow("csv, read-only folder") << "成绩.csv" << true;
        QTest::newRow("workbook, read-only folder") << "成绩.xlsx" << true;
    }
    void failedWriteKeepsOldFile() {
        // Without a file-size limit the full-disk rows could not make a write fail part way.
        if (!testsupport::FileSizeLimit::Available)
            QSKIP("needs a file-size limit, as on POSIX systems");
        QFETCH(QString, name);
        QFETCH(bool, readOnlyFolder);
#ifdef Q_OS_UNIX
        // root ignores folder permissions, so the write would succeed and the test would fail.
        if (readOnlyFolder && geteuid() == 0)
            QSKIP("root writes into a read-only folder; the full-disk rows cover the failure");
#endif
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        const QByteArray old = "the old file\r\n";
        // saveWhole first lays down the old contents that the failed write must leave untouched.
        // An empty message means success.
        QVERIFY(grading::saveWhole(path, old).isEmpty());

        const GradedTable table = largeTable();
        QString message;
        if (readOnlyFolder) {
            // Owner read and execute without write means nothing can be created in the folder.
            // Write permission is restored afterwards so that QTemporaryDir can delete the folder.
            QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
            message = grading::isWorkbookName(path)
                          ? grading::writeGradedWorkbook(table, grading::summarise(table), path)
                          : grading::saveWhole(
                                path, grading::gradedCsv(table, grading::ByteOrderMark::With));
            QFile::setPermissions(folder.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else {
            // The summary and CSV are built before the limit object exists, so only the writing
            // runs under the 4096-byte limit. The limit lives until the end of this block.
            const grading::Summary summary = grading::summarise(table);
            const QByteArray csv = grading::gradedCsv(table, grading::ByteOrderMark::With);
            const testsupport::FileSizeLimit limit(4096);
            message = grading::isWorkbookName(path)
                          ? grading::writeGradedWorkbook(table, summary, path)
                          : grading::saveWhole(path, csv);
        }
        // The message must begin with "cannot write " followed by the path.
        QVERIFY2(message.startsWith(QStringLiteral("cannot write ") + path), qPrintable(message));
        QCOMPARE(contentsOf(path), old);
        // Listing hidden files too catches a dot-named temporary file left beside the original.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }
    // A workbook cell holds at most 32,767 characters: the refused rows'
    // lines of a big class go into as many cells as they need, all kept.
    void refusedLinesFillAsManyCellsAsTheyNeed() {
        GradedTable table = classTable();
        table.rows.clear();
        QStringList lines;
        // Rows 2 to 9001 make 9000 refused lines. Their digits total 34896 and there are 8999
        // separators, so 43895 characters in all, which is more than one 32767-character cell can
        // hold.
        for (int line = 2; line < 9002; ++line) {
            table.rows.append({{QString::number(line), "", "", "", "", "质量不能为零！(终了质量)"},
                               line,
                               true,
                               2});
            lines.append(QString::number(line));
        }
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("成绩.xlsx"));
        QCOMPARE(grading::writeGradedWorkbook(table, grading::summarise(table), path), QString());
        DIHENG_SKIP_WITHOUT_HOST_PYTHON();
        const QJsonObject summary = sheetNamed(testsupport::readWorkbook(path), "统计");
        QCOMPARE(cell(summary, "A4").value("value").toString(), QStringLiteral("被拒绝的行"));
        QStringList written;
        // The loop walks down column B from B4 until a cell is missing.
        for (int row = 4; !cell(summary, QStringLiteral("B%1").arg(row)).isEmpty(); ++row) {
            const QString text =
                cell(summary, QStringLiteral("B%1").arg(row)).value("value").toString();
            QVERIFY(text.size() <= 32767);
            written.append(text);
        }
        QVERIFY(written.size() > 1);
        // Joining the cells again with 、 must give the full list. Each split therefore drops only
        // a separator and never cuts through a number.
        QCOMPARE(written.join(QStringLiteral("、")), lines.join(QStringLiteral("、")));
    }

    // A cell longer than a workbook can hold is named, and nothing is written.
    void overlongCellIsNamed() {
        GradedTable table = classTable();
        // rows[1] is the "=1+1" row, which lands on sheet row 3, hence cell A3 in the expected
        // message.
        table.rows[1].cells[0] = QString(40000, u'号');
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("成绩.xlsx"));
        const QString message =
            grading::writeGradedWorkbook(table, grading::summarise(table), path);
        QVERIFY2(
            message.contains(QStringLiteral("cell A3 of sheet 成绩 would hold 40000 characters")),
            qPrintable(message));
        // Refusing the overlong cell happens before anything is created at the path.
        QVERIFY(!QFile::exists(path));
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestGradedOutput)
#include "tst_gradedoutput.moc"
