// The grading command's files for the instructor: the graded class to a CSV
// or a workbook (read back with openpyxl), marks by a rubric, the summary on
// standard error, the empty class sheet, and the usage errors of these
// options. Needs no display.

#include "experiments/registry.h"
#include "grading/gradecommand.h"
#include "grading/gradedclass.h"
#include "grading/gradedcsv.h"
#include "grading/rubric.h"
#include "grading/sheetreader.h"

#include <QBuffer>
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

namespace {

// The mark the tests expect in front of a CSV only with '--bom' on standard output or when a file
// is named by '-o'; plain standard output must not start with it.
const QByteArray ByteOrderMark = "\xEF\xBB\xBF";
// Bounds rise left to right, and a relative error is marked by the first bound its size does not
// exceed. For example, 2.27 passes 1 and 2, falls under 3 and gets 80, while -26.60 is beyond 5
// and gets the else mark, 40.
const QString Rubric = QStringLiteral("1:100,2:90,3:80,5:60,else:40");

// Experiment 1 as docs/grading.md shows it, with an id that has leading
// zeros and one that looks like a formula.
const QByteArray Experiment1 = "学号,碳酸钠初始质量,碳酸钠终了质量,标定体积,测定体积\r\n"
                               "00123,16.5432,15.2154,24.85,25.10\r\n"
                               "=1+1,17.0211,15.7420,24.60,25.05\r\n"
                               "2026003,16.8843,15.612,24.75,25.00\r\n";

// One call's results: status stays -1 until runGrade returns, output gathers the bytes written to
// standard output, and errors gathers the text written to standard error.
struct Run {
    int status = -1;
    QByteArray output;
    QString errors;
};

// Feeds the input to runGrade as standard input and captures both outputs in memory. The tests
// expect status 0 on success, 1 when a file cannot be written or a sheet breaks off, and 2 for a
// usage error.
Run runCommand(const QStringList &arguments, QByteArray input = Experiment1) {
    // The input is taken by value, so the buffer reads the function's own array, whatever the
    // caller passes.
    QBuffer in(&input);
    in.open(QIODevice::ReadOnly);
    Run run;
    QBuffer out(&run.output);
    out.open(QIODevice::WriteOnly);
    QTextStream errors(&run.errors);
    run.status = grading::runGrade(arguments, in, out, errors);
    return run;
}

// The least that experiment 1 needs to grade: its number and '--standard1'; each test appends its
// own options.
QStringList experiment1(const QStringList &more) {
    return QStringList{"--experiment", "1", "--standard1", "0.1010"} + more;
}

// A class of many students, so that its graded rows are written in many
// pieces: one in ten refused.
QByteArray largeClass(int students) {
    // Every tenth student, i = 9, 19, ..., has a final mass with three decimals (15.215), which is
    // refused, so 20000 students give 18000 graded and 2000 refused.
    QByteArray sheet = "学号,碳酸钠初始质量,碳酸钠终了质量,标定体积,测定体积\r\n";
    for (int i = 0; i < students; ++i)
        sheet +=
            QByteArray::number(2026000 + i) +
            (i % 10 == 9 ? ",16.5432,15.215,24.85,25.10\r\n" : ",16.5432,15.2154,24.85,25.10\r\n");
    return sheet;
}

// A file that cannot be opened reads as empty, so a check on a missing file fails as a mismatch,
// not a crash.
QByteArray contentsOf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Reads the JSON that the workbook reader returns. An index past the last sheet gives an empty
// object, so the name checks then fail.
QJsonObject sheetAt(const QJsonObject &book, qsizetype index) {
    return book.value(QStringLiteral("sheets")).toArray().at(index).toObject();
}

// Cells are keyed by coordinate such as "A2"; an empty cell, or one absent from the reader's JSON,
// comes back as an empty object.
QJsonObject cell(const QJsonObject &sheet, const QString &coordinate) {
    return sheet.value(QStringLiteral("cells")).toObject().value(coordinate).toObject();
}

// The first row's cells of a sheet, A1 onwards, as texts.
QStringList headingsOf(const QJsonObject &sheet) {
    QStringList headings;
    // Stops at the first empty heading cell, or after column Z, so at most 26 headings are read;
    // experiment 5's 13 columns fit.
    for (char16_t column = u'A'; column <= u'Z'; ++column) {
        const QJsonObject heading = cell(sheet, QChar(column) + QStringLiteral("1"));
        if (heading.isEmpty())
            break;
        headings.append(heading.value(QStringLiteral("value")).toString());
    }
    return headings;
}

} // namespace

class TestGradeFiles : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Without '--bom' the CSV starts straight with the heading; with it, the output is the same
    // bytes with only the mark added in front.
    void standardOutputHasNoMark() {
        const Run run = runCommand(experiment1({}));
        QCOMPARE(run.status, 0);
        QVERIFY(run.output.startsWith("学号,"));
        const Run marked = runCommand(experiment1({"--bom"}));
        QCOMPARE(marked.output, ByteOrderMark + run.output);
    }

    // '-o' to a .csv path writes the mark even without '--bom' and leaves standard output empty,
    // while the list of refused rows still goes to standard error.
    void writesCsvFileWithMark() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("成绩.csv"));
        const Run run = runCommand(experiment1({"-o", path}));
        QCOMPARE(run.status, 0);
        QCOMPARE(run.output, QByteArray());
        // The refused rows are listed as for standard output.
        QCOMPARE(run.errors, runCommand(experiment1({})).errors);
        const QByteArray written = contentsOf(path);
        QCOMPARE(written, ByteOrderMark + runCommand(experiment1({})).output);
        // The id that looks like a formula is written with an apostrophe in front of it, as in the
        // standard output compared just above.
        QVERIFY(written.contains("\r\n'=1+1,0.048272,"));
    }

    // The output is split on CRLF, so the final "" stands for the line end after the last row. The
    // refused row, 2026003, has empty values and mark and carries its message in the last column.
    void marksByRubric() {
        const Run run = runCommand(experiment1({"--score", Rubric}));
        QCOMPARE(run.status, 0);
        QCOMPARE(QString::fromUtf8(run.output).split(QStringLiteral("\r\n")),
                 (QStringList{"学号,碳酸钠的浓度(mol/L),盐酸的浓度(mol/L),氢氧化钠的浓度(mol/L),"
                              "相对误差(‰),成绩,错误",
                              "00123,0.050110,0.1008,0.1012,2.27,80,",
                              "'=1+1,0.048272,0.09811,0.09831,-26.60,40,",
                              "2026003,,,,,,小数点后应有四位数字！(终了质量)", ""}));
    }

    // Experiment 2: the larger of the two errors, 11.80 and -9.52, decides.
    void marksExperiment2ByLargerError() {
        // The sheet's own column names stand as they are; the experiment number sets how the five
        // readings are read. With a rubric of 10:100,11.8:90, an error of 11.80 is not above 11.8
        // and gets 90, whereas if -9.52 decided, the mark would be 100.
        const QByteArray input = "学号,a,b,c,d,e\r\n2026001,18.5463,18.2863,25.48,18.36,12.12\r\n";
        const Run run = runCommand({"--experiment", "2", "--standard1", "0.1850", "--standard2",
                                    "0.2000", "--score", "10:100,11.8:90,else:0"},
                                   input);
        QCOMPARE(run.status, 0);
        QVERIFY2(
            run.output.contains("\r\n2026001,0.01039,0.01019,0.1872,0.1981,11.80,-9.52,90,\r\n"),
            run.output.constData());
    }

    // Standard output is unchanged by '--summary'. Row 4 is the third student, since the heading
    // is row 1. The mean of 0.050110 and 0.048272 is 0.049191, and their sample standard deviation
    // is 0.001838/√2 ≈ 0.001300.
    void printsSummaryOnStandardError() {
        const Run run = runCommand(experiment1({"--score", Rubric, "--summary"}));
        QCOMPARE(run.status, 0);
        QCOMPARE(run.output, runCommand(experiment1({"--score", Rubric})).output);
        // After the list of refused rows.
        QVERIFY2(run.errors.contains(QStringLiteral(
                     "已计算 2 人，拒绝 1 人\n学生：3\n已计算：2\n被拒绝：1（第 4 行）\n")),
                 qPrintable(run.errors));
        QVERIFY(run.errors.contains(
            QStringLiteral("碳酸钠的浓度(mol/L)：人数 2，平均值 0.049191，标准偏差 0.001300，")));
        // 2.27 is counted only under ±5‰ and -26.60 only beyond ±5‰, so the bands here do not add
        // up cumulatively.
        QVERIFY(run.errors.contains(
            QStringLiteral("相对误差在 ±1‰ 以内：0，±2‰ 以内：0，±5‰ 以内：1，超过 ±5‰：1\n")));
        QVERIFY(
            run.errors.contains(QStringLiteral("成绩：100 分 0 人，90 分 0 人，80 分 1 人，60 分 "
                                               "0 人，40 分 1 人，无成绩 1 人\n")));
    }

    // The '--output=' form is used, and the .xlsx name makes a workbook rather than a CSV. Ids are
    // stored as strings of type "s", so the leading zeros of 00123 and the text "=1+1" survive.
    // Numbers are stored as numbers, with formats giving the same decimals as the CSV.
    void writesWorkbook() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("成绩.xlsx"));
        const Run run = runCommand(experiment1({"--score", Rubric, "--output=" + path}));
        QCOMPARE(run.status, 0);
        QCOMPARE(run.output, QByteArray());
        // The command has already run and been checked at this point; only reading the workbook
        // back needs the host's Python, so the skip comes here.
        DIHENG_SKIP_WITHOUT_HOST_PYTHON();
        const QJsonObject book = testsupport::readWorkbook(path);
        const QJsonObject grades = sheetAt(book, 0);
        QCOMPARE(grades.value("name").toString(), QStringLiteral("成绩"));
        QCOMPARE(sheetAt(book, 1).value("name").toString(), QStringLiteral("统计"));
        QCOMPARE(grades.value("frozen").toString(), QStringLiteral("A2"));
        QCOMPARE(headingsOf(grades),
                 (QStringList{"学号", "碳酸钠的浓度(mol/L)", "盐酸的浓度(mol/L)",
                              "氢氧化钠的浓度(mol/L)", "相对误差(‰)", "成绩", "错误"}));
        QCOMPARE(cell(grades, "A2").value("value").toString(), QStringLiteral("00123"));
        QCOMPARE(cell(grades, "A2").value("type").toString(), QStringLiteral("s"));
        QCOMPARE(cell(grades, "A3").value("value").toString(), QStringLiteral("=1+1"));
        QCOMPARE(cell(grades, "A3").value("type").toString(), QStringLiteral("s"));
        QCOMPARE(cell(grades, "B2").value("value").toDouble(), 0.05011);
        QCOMPARE(cell(grades, "B2").value("format").toString(), QStringLiteral("0.000000"));
        QCOMPARE(cell(grades, "C3").value("format").toString(), QStringLiteral("0.00000"));
        QCOMPARE(cell(grades, "E3").value("value").toDouble(), -26.6);
        QCOMPARE(cell(grades, "E3").value("format").toString(), QStringLiteral("0.00"));
        QCOMPARE(cell(grades, "F2").value("value").toDouble(), 80.0);
        QCOMPARE(cell(grades, "G4").value("value").toString(),
                 QStringLiteral("小数点后应有四位数字！(终了质量)"));
        // Both the message cell and the id cell of the refused row have a fill, while a graded
        // row's id has none.
        QVERIFY(cell(grades, "G4").value("fill").isString());
        QVERIFY(cell(grades, "A4").value("fill").isString());
        QVERIFY(cell(grades, "A2").value("fill").isNull());
    }

    // A write that fails leaves the file there before as it was.
    void failedWriteKeepsOldFile() {
        // The folder "none" is never created, so the file cannot be opened and the command must
        // end with status 1.
        QTemporaryDir folder;
        const QString missing = folder.filePath(QStringLiteral("none/成绩.xlsx"));
        const Run run = runCommand(experiment1({"-o", missing}));
        QCOMPARE(run.status, 1);
        // The system's own words for a folder that is not there, as a file
        // opened in it hears them.
        QFile probe(missing);
        // The probe makes the same open fail, so its errorString is the platform's own wording,
        // which the command's message must end with.
        QVERIFY(!probe.open(QIODevice::WriteOnly));
#ifdef Q_OS_UNIX
        QCOMPARE(probe.errorString(), QStringLiteral("No such file or directory"));
#endif
        QVERIFY2(run.errors.endsWith(QStringLiteral("\ndiheng grade: cannot write ") + missing +
                                     QStringLiteral(": ") + probe.errorString() +
                                     QStringLiteral("\n")),
                 qPrintable(run.errors));
        QVERIFY(!QFile::exists(missing));

        // A file with known contents, to show that a later failed write to another name in this
        // folder leaves it alone.
        const QString path = folder.filePath(QStringLiteral("成绩.csv"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
        old.close();
        // A folder where the file should be: it cannot be replaced.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("成绩2.csv")));
        // The target is a directory, so the write fails with status 1.
        const Run blocked = runCommand(experiment1({"-o", folder.filePath("成绩2.csv")}));
        QCOMPARE(blocked.status, 1);
        QCOMPARE(contentsOf(path), QByteArray("old\r\n"));
        // Listing files, hidden ones included, shows that no temporary file is left beside the old
        // one. The blocking directory is not a file, so it is not listed.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"成绩.csv"});
    }

    // Experiment 5 has an id, three groups of three readings and a last triple: 1 + 9 + 3 = 13
    // columns.
    void writesTemplate_data() {
        QTest::addColumn<int>("experiment");
        QTest::addColumn<int>("columns");
        QTest::newRow("experiment 1") << 1 << 5;
        QTest::newRow("experiment 2") << 2 << 6;
        QTest::newRow("experiment 3") << 3 << 7;
        QTest::newRow("experiment 4") << 4 << 6;
        QTest::newRow("experiment 5, three groups") << 5 << 1 + 3 * 3 + 3;
        QTest::newRow("experiment 6") << 6 << 5;
    }
    // Each column after A must be either a mass column, formatted 0.0000 with a note in grams to
    // four places, or a volume column, formatted 0.00 with a note in mL to two places. Column A is
    // formatted as text ("@").
    void writesTemplate() {
        QFETCH(int, experiment);
        QFETCH(int, columns);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("班级.xlsx"));
        const Run run = runCommand({"--template", QString::number(experiment), "-o", path});
        QCOMPARE(run.status, 0);
        DIHENG_SKIP_WITHOUT_HOST_PYTHON();
        const QJsonObject sheet = sheetAt(testsupport::readWorkbook(path), 0);
        const QStringList headings = headingsOf(sheet);
        QCOMPARE(headings.size(), columns);
        QCOMPARE(headings.first(), QStringLiteral("学号"));
        const QJsonObject formats = sheet.value("columnFormats").toObject();
        QCOMPARE(formats.value("A").toString(), QStringLiteral("@"));
        const QJsonObject comments = sheet.value("comments").toObject();
        for (qsizetype i = 1; i < headings.size(); ++i) {
            // i runs from 1 up to 12 at most, so the letter stays within A to Z.
            const QString column = QChar(char16_t(u'A' + i));
            const QString format = formats.value(column).toString();
            const QString note = comments.value(column + u'1').toString();
            QVERIFY2((format == "0.0000" && note.contains(QStringLiteral("g，小数点后四位"))) ||
                         (format == "0.00" && note.contains(QStringLiteral("mL，小数点后两位"))),
                     qPrintable(headings.at(i) + u' ' + format + u' ' + note));
        }

        // The same headings as CSV, on standard output without the mark.
        const Run csv = runCommand({"--template", QString::number(experiment)});
        QCOMPARE(csv.status, 0);
        // The CSV heading line has no mark and ends with CRLF, and its columns match the
        // workbook's first row in order.
        QCOMPARE(QString::fromUtf8(csv.output), headings.join(u',') + QStringLiteral("\r\n"));
    }

    // The template's headings are those of the documented example sheets.
    void templateHasDocumentedHeadings_data() {
        QTest::addColumn<int>("experiment");
        // Experiment 5 has no documented example sheet here, so it is left out.
        for (const int experiment : {1, 2, 3, 4, 6})
            QTest::addRow("experiment %d", experiment) << experiment;
    }
    void templateHasDocumentedHeadings() {
        QFETCH(int, experiment);
        const QByteArray example =
            contentsOf(QStringLiteral(DIHENG_DOCS "/grading/experiment%1.csv").arg(experiment));
        QVERIFY(!example.isEmpty());
        const Run run = runCommand({"--template", QString::number(experiment)});
        // The first line of the example is kept with its line end. The example must therefore end
        // that line with CRLF, as the command does, and a file without a newline compares as
        // empty.
        QCOMPARE(run.output, example.left(example.indexOf('\n') + 1));
    }

    // The round: the empty class sheet filled in as a spreadsheet program
    // fills it (masses and volumes typed into their formatted columns are
    // stored as numbers), then graded, gives what the same readings give
    // as CSV.
    void filledTemplateGradesAsCsv_data() {
        // expected holds the graded rows after the heading, without marks, since no rubric is
        // given. In experiment 5 the second student leaves a middle group blank and is still
        // graded. In experiment 6 equal masses, 14.5678 - 14.5678 = 0, give the zero-mass message.
        QTest::addColumn<int>("experiment");
        QTest::addColumn<QStringList>("standards");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("expected");
        const QStringList one = {"--standard1", "0.1010"};
        QTest::newRow("experiment 1") << 1 << one
                                      << QStringList{"00123,16.5432,15.2154,24.85,25.10",
                                                     "2026002,17.0211,15.7420,24.60,25.05"}
                                      << QStringList{"00123,0.050110,0.1008,0.1012,2.27,",
                                                     "2026002,0.048272,0.09811,0.09831,-26.60,"};
        QTest::newRow("experiment 5, three groups and one")
            << 5 << QStringList{"--standard1", "70"}
            << QStringList{"2026001,15.2345,15.0345,30.00,15.0345,14.8290,30.85,14.8290,14.6211,"
                           "31.10,20.1234,20.0234,25.00",
                           "2026002,15.2345,15.0345,30.00,,,,,,,20.1234,20.0234,25.00"}
            << QStringList{"2026001,0.01991,69.80,-2.92,", "2026002,0.01990,69.75,-3.55,"};
        QTest::newRow("experiment 6")
            << 6 << QStringList{"--standard1", "12.5"}
            << QStringList{"2026001,14.5678,14.0678,25.1234,25.4321",
                           "2026002,14.5678,14.5678,25.1234,25.4321"}
            << QStringList{"2026001,12.54,3.33,", "2026002,,,错误！样品的质量为零"};
    }
    void filledTemplateGradesAsCsv() {
        QFETCH(int, experiment);
        QFETCH(QStringList, standards);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, expected);
        QTemporaryDir folder;
        const QString sheet = folder.filePath(QStringLiteral("班级.xlsx"));
        // The workbook template and the CSV readings are both built from the same template output,
        // so the two sheets share their headings exactly.
        QCOMPARE(runCommand({"--template", QString::number(experiment), "-o", sheet}).status, 0);
        const QByteArray header = runCommand({"--template", QString::number(experiment)}).output;
        const QByteArray readings = header + rows.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
        const QString csv = folder.filePath(QStringLiteral("读数.csv"));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(readings);
        file.close();
        const QString filled = folder.filePath(QStringLiteral("已填.xlsx"));
        // Only filling the workbook needs Python; the template and readings above are written
        // first.
        DIHENG_SKIP_WITHOUT_HOST_PYTHON();
        QProcess filler;
        filler.start(QStringLiteral(DIHENG_PYTHON),
                     {QStringLiteral(FILL_TEMPLATE), sheet, csv, filled});
        // The filler gets up to 60 seconds. A failed run shows its standard error as the failure
        // message.
        QVERIFY(filler.waitForFinished(60000));
        QVERIFY2(filler.exitCode() == 0, filler.readAllStandardError().constData());

        const QStringList arguments =
            QStringList{"--experiment", QString::number(experiment)} + standards;
        const Run fromWorkbook = runCommand(arguments + QStringList{filled});
        const Run fromCsv = runCommand(arguments + QStringList{csv});
        QCOMPARE(fromWorkbook.status, 0);
        // Grading the filled workbook must give the same bytes as grading the CSV, which shows
        // that numbers stored in formatted cells read back with the decimals typed.
        QCOMPARE(fromWorkbook.output, fromCsv.output);
        const QStringList lines =
            QString::fromUtf8(fromWorkbook.output).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.mid(1, expected.size()), expected);
    }

    // The messages name the long option even when the short one was given ('-o' is reported as
    // '--output'). A rubric's bounds must rise, and the else mark must be present.
    void refusesUsage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("score without standard")
            << QStringList{"--experiment", "1", "--score", Rubric}
            << "'--score' marks by the relative error: it needs '--standard1'";
        QTest::newRow("score, experiment 2 with one standard")
            << QStringList{"--experiment", "2", "--standard1", "0.185", "--score", Rubric}
            << "'--score' marks by the relative errors: experiment 2 needs '--standard1' and "
               "'--standard2'";
        QTest::newRow("malformed rubric")
            << experiment1({"--score", "2:90,1:100,else:40"})
            << "--score: invalid rubric: bound '1' is not above the one before it; expected "
               "BOUND:MARK,...,else:MARK";
        QTest::newRow("rubric without else") << experiment1({"--score", "1:100"})
                                             << "--score: invalid rubric: 'else:MARK' is missing";
        QTest::newRow("score without value")
            << experiment1({"--score"}) << "missing value after '--score'";
        QTest::newRow("output without value")
            << experiment1({"-o"}) << "missing value after '--output'";
        QTest::newRow("template 0")
            << QStringList{"--template", "0"} << "invalid experiment number '0'";
        QTest::newRow("template with experiment")
            << QStringList{"--template", "1", "--experiment", "1"}
            << "'--template' writes an empty class sheet";
        QTest::newRow("template with file") << QStringList{"--template", "1", "class.csv"}
                                            << "'--template' writes an empty class sheet";
    }
    void refusesUsage() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Run run = runCommand(arguments);
        // A usage error writes nothing to standard output, and its message is followed by the
        // usage text on standard error.
        QCOMPARE(run.status, 2);
        QCOMPARE(run.output, QByteArray());
        QVERIFY2(run.errors.startsWith(QStringLiteral("diheng grade: ") + message),
                 qPrintable(run.errors));
        QVERIFY(run.errors.contains(QStringLiteral("Usage: diheng grade")));
    }

    // The rows are written as they are graded, and still a file is whole or
    // not there: a disk that fills part way leaves the file there before as
    // it was, and no temporary file beside it.
    void streamedFileIsWrittenWholeOrNotAtAll_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("csv") << "成绩.csv";
        QTest::newRow("workbook") << "成绩.xlsx";
    }
    void streamedFileIsWrittenWholeOrNotAtAll() {
        // FileSizeLimit stands for a limit that this platform may not offer; without it, the test
        // is skipped.
        if (!testsupport::FileSizeLimit::Available)
            QSKIP("needs a file-size limit, as on POSIX systems");
        QFETCH(QString, name);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
        old.close();

        Run run;
        {
            // 64 KiB is far below what 20000 graded rows need, so the write fails part way. The
            // limit lives only inside the braces, around the command alone.
            const testsupport::FileSizeLimit limit(64 * 1024);
            run = runCommand(experiment1({"--score", Rubric, "-o", path}), largeClass(20000));
        }
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(QStringLiteral("\ndiheng grade: cannot write ") + path),
                 qPrintable(run.errors.right(300)));
        // This count line appears without '--summary' and covers all 20000 rows, so grading went
        // on to the end after the write failed.
        QVERIFY2(run.errors.contains(QStringLiteral("已计算 18000 人，拒绝 2000 人\n")),
                 qPrintable(run.errors.right(300)));
        QCOMPARE(contentsOf(path), QByteArray("old\r\n"));
        // The old file is intact, and no temporary file is left beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    // A workbook that breaks off after its rows began: its rows go to
    // standard output, but a file asked for is not written at all.
    void aSheetThatBreaksOffWritesNoFile_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("csv") << "成绩.csv";
        QTest::newRow("workbook") << "成绩.xlsx";
    }
    void aSheetThatBreaksOffWritesNoFile() {
        QFETCH(QString, name);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        // The file argument gives the sheet, so standard input is empty.
        const Run run = runCommand(
            {"--experiment", "6", "-o", path, QStringLiteral(SHEET_DATA "/broken.xlsx")}, {});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.output, QByteArray());
        // Standard output stays empty as well. The last line of standard error names the file that
        // was not written.
        QVERIFY2(run.errors.endsWith(QStringLiteral("diheng grade: ") + path +
                                     QStringLiteral(" 没有写入\n")),
                 qPrintable(run.errors));
        // Nothing is left in the folder, not even a partial or temporary file.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The command and the grading window grade with the same loop: the
    // window's table, with its marks and without its readings, is the file
    // the command writes, byte for byte.
    void windowTableIsWhatTheCommandWrites() {
        // Besides 3000 regular students, the tail adds a formula-like id, a row missing its last
        // volume and a row opening with an unclosed quote, so refusals and escaping are also
        // compared.
        QByteArray sheet = largeClass(3000);
        sheet += "=1+1,17.0211,15.7420,24.60,25.05\r\n"
                 "2026003,16.8843,15.612,24.75,\r\n"
                 "\"2026004,16.8843,15.6120,24.75,25.00\r\n";
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("成绩.csv"));
        const Run run = runCommand(experiment1({"--score", Rubric, "-o", path}), sheet);
        QCOMPARE(run.status, 0);

        QBuffer input(&sheet);
        QVERIFY(input.open(QIODevice::ReadOnly));
        // The same steps as the window, called directly: open the sheet, read the heading row and
        // then each data row, grade, add the marks and drop the readings.
        grading::OpenedSheet opened = grading::openSheet(input);
        QVERIFY(std::holds_alternative<std::unique_ptr<grading::SheetReader>>(opened));
        grading::SheetReader &reader = *std::get<std::unique_ptr<grading::SheetReader>>(opened);
        grading::SheetRow header;
        QVERIFY(reader.next(header));
        QList<grading::SheetRow> rows;
        for (grading::SheetRow row; reader.next(row);)
            rows.append(row);
        // Both the value and its Set flag are filled, matching the '--standard1' given to the
        // command above.
        entry::Standards standards;
        standards.Standard1 = 0.1010;
        standards.Standard1Set = true;
        const auto table = grading::gradedSheet(*experiments::findExperiment(1), header, rows,
                                                standards, grading::SheetGrading{});
        QVERIFY(std::holds_alternative<grading::GradedTable>(table));
        const auto rubric = grading::Rubric::parse(Rubric);
        const grading::GradedTable marked = grading::withMarks(
            std::get<grading::GradedTable>(table), std::get<grading::Rubric>(rubric));
        // The library's CSV of the marked table without readings, with the mark, must equal the
        // written file byte for byte.
        QCOMPARE(contentsOf(path), grading::gradedCsv(grading::withoutReadings(marked),
                                                      grading::ByteOrderMark::With));
    }
};

// The tests run under a core application, with no GUI.
QTEST_GUILESS_MAIN(TestGradeFiles)
#include "tst_gradefiles.moc"
