// The grading command against the window: each row of readings is typed key
// by key into the real panel and computed there, and graded by the command;
// both must show the same results, relative errors and messages. Then the
// command's own failures: usage errors, and input that is no CSV.

#include "fixture.h"

#include "experiments/registry.h"
#include "grading/csv.h"
#include "grading/gradecommand.h"
#include "numbers/numeric.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QTemporaryDir>

using testsupport::FormFixture;

namespace {

// This is the whole header of the rows built in gradesAsTheWindowShows. The id follows in the
// first cell, then the readings.
const QString Header = QStringLiteral("学号");
// SHEET_DATA names the folder of the sample sheets; file names from the data rows are joined to
// it.
const QString SheetData = QStringLiteral(SHEET_DATA);
const QString StudentId = QStringLiteral("2026001");

// What a run of the command gave.
struct Run {
    // The tests below expect 0 once the rows are graded, even if some are refused. They expect 1
    // when the input cannot be read as a sheet, and 2 for a usage error. Before runGrade returns,
    // the status stays -1.
    int status = -1;
    QByteArray output;
    QString errors;
};

// The input is taken by value so the read-only QBuffer can wrap a local copy. The output bytes go
// straight into run.output, and the text of standard error goes into run.errors through the
// QTextStream.
Run runCommand(const QStringList &arguments, QByteArray input) {
    QBuffer in(&input);
    in.open(QIODevice::ReadOnly);
    Run run;
    QBuffer out(&run.output);
    out.open(QIODevice::WriteOnly);
    QTextStream errors(&run.errors);
    run.status = grading::runGrade(arguments, in, out, errors);
    return run;
}

// A standard that is empty adds no option, so the command runs as the window does when no standard
// has been entered.
QStringList standardArguments(const QString &standard1, const QString &standard2) {
    QStringList arguments;
    if (!standard1.isEmpty())
        arguments += {QStringLiteral("--standard1"), standard1};
    if (!standard2.isEmpty())
        arguments += {QStringLiteral("--standard2"), standard2};
    return arguments;
}

// The header and the one graded row of a run, read back as CSV.
QList<QStringList> recordsOf(const QByteArray &output) {
    // If the output is not valid CSV, the list stays empty. The size checks in the callers then
    // fail cleanly instead of crashing. Every record is returned, the header first.
    const auto read = grading::readCsv(output);
    QList<QStringList> records;
    if (const auto *list = std::get_if<QList<grading::CsvRecord>>(&read)) {
        for (const grading::CsvRecord &record : *list)
            records.append(record.cells);
    }
    return records;
}

// What the window showed for one student.
struct WindowOutcome {
    // The first message box: a check's message or the general error report.
    QString message;
    // These are filled from the result box: each caption line is paired with the line after it,
    // which holds the value indented by four spaces.
    QStringList captions;
    QStringList values;
    // The numbers of the hint, one for each relative error; none without a
    // standard value.
    QStringList relativeErrors;
};

// Experiment 5 takes any number of standardisation groups of three readings, followed by the
// sample's three; every other experiment forms one group. For example, with 9 readings, i = 0 and
// i = 3 add [0,3) and [3,6), the loop stops at i = 6, and the last three readings [6,9) are added
// as the sample group.
QList<QStringList> rowGroups(int experiment, const QStringList &readings) {
    if (experiment != 5)
        return {readings};
    QList<QStringList> groups;
    for (qsizetype i = 0; i + 3 < readings.size(); i += 3)
        groups.append(readings.mid(i, 3));
    groups.append(readings.mid(readings.size() - 3));
    return groups;
}

class WindowDriver {
  public:
    explicit WindowDriver(FormFixture &fixture) : m_fixture(fixture) {}

    // This fills the standard-value dialog the way a user does. Choosing N11 opens it, and
    // standard1 is typed where the focus lands. standard2 goes into EntryEdit2, and Button3
    // confirms. When both are empty nothing is opened, so the window keeps no standard.
    void enterStandards(const QString &standard1, const QString &standard2) {
        if (standard1.isEmpty() && standard2.isEmpty())
            return;
        app::TForm1 &form = m_fixture.form();
        m_fixture.choose(form.N11);
        m_fixture.type(standard1);
        m_fixture.click(m_fixture.panel().EntryEdit2);
        m_fixture.type(standard2);
        m_fixture.click(form.Button3);
    }

    // experimentActions is indexed from 0, so experiment N opens through entry N - 1. Only the
    // numbers 1 to 6 are valid here.
    void open(int experiment) {
        app::TForm1 &form = m_fixture.form();
        QAction *items[] = {form.experimentActions[0], form.experimentActions[1],
                            form.experimentActions[2], form.experimentActions[3],
                            form.experimentActions[4], form.experimentActions[5]};
        m_fixture.choose(items[experiment - 1]);
    }

    // Each reading typed key by key into its field, the field reached as a
    // user reaches it: the focus moves there by itself when the reading
    // before is complete, or the user clicks it. Stops at the first message.
    bool typeInto(toolkit::Edit *edit, const QString &text) {
        // The field is clicked only when the focus has not moved there by itself. A message that
        // is already pending, or one the click raises, ends the typing before any key is sent.
        if (m_fixture.focused() != edit)
            m_fixture.click(edit);
        if (collect())
            return false;
        m_fixture.type(text);
        return !collect();
    }

    bool clickButton(QWidget *button) {
        m_fixture.click(button);
        return !collect();
    }

    // The panel is opened and the readings are typed in. The buttons are clicked until the first
    // message appears. Then either that message is returned, or the captions, values and relative
    // errors the panel shows.
    WindowOutcome run(int experiment, const QStringList &readings) {
        app::TForm1 &form = m_fixture.form();
        open(experiment);
        const app::PanelControls &panel = m_fixture.panel();
        // Panels have up to six entry fields, and the ones an experiment lacks are null. They are
        // dropped, so fields.at(i) is the i-th field that exists.
        const QList<toolkit::Edit *> all = {panel.EntryEdit1, panel.EntryEdit2, panel.EntryEdit3,
                                            panel.EntryEdit4, panel.EntryEdit5, panel.EntryEdit6};
        QList<toolkit::Edit *> fields;
        for (toolkit::Edit *edit : all) {
            if (edit)
                fields.append(edit);
        }
        const QList<QStringList> groups = rowGroups(experiment, readings);
        bool going = true;
        // Each standardisation group is typed into the first three fields and closed with
        // NextGroupButton, or with FinishButton after the last group. The sample goes into fields
        // 3 to 5. For example, with groups (g1, g2, sample): at g = 0, 2 == 3 is false, so
        // NextGroup is clicked; at g = 1, 3 == 3, so Finish is clicked.
        if (experiment == 5) {
            for (qsizetype g = 0; going && g + 1 < groups.size(); ++g) {
                for (int i = 0; going && i < 3; ++i)
                    going = typeInto(fields.at(i), groups.at(g).at(i));
                const bool last = g + 2 == groups.size();
                if (going)
                    going = clickButton(last ? panel.FinishButton.data()
                                             : panel.NextGroupButton.data());
            }
            for (int i = 0; going && i < 3; ++i)
                going = typeInto(fields.at(3 + i), groups.last().at(i));
        } else {
            // Reading i goes into field i. The data rows hold one reading for each field of the
            // panel.
            for (qsizetype i = 0; going && i < fields.size(); ++i)
                going = typeInto(fields.at(i), readings.at(i));
        }
        if (going)
            clickButton(panel.CalcButton);
        // This final call picks up a message raised by the calculation. It also picks one up when
        // typing stopped early and nothing was clicked.
        collect();

        WindowOutcome outcome;
        outcome.message = m_message;
        if (!outcome.message.isEmpty())
            return outcome;
        const QStringList lines = form.ResultBox->lines();
        // For example, the line "碳酸钠的浓度(mol/L)" followed by "    0.050110" adds that caption and
        // the value "0.050110".
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            if (!lines.at(i).isEmpty() && lines.at(i + 1).startsWith(QStringLiteral("    "))) {
                outcome.captions.append(lines.at(i));
                outcome.values.append(lines.at(i + 1).mid(4));
            }
        }
        // The hint separates its lines with '\r'. The relative error is whatever follows the
        // full-width colon, so a line "…：2.27" gives "2.27". Lines without that colon add nothing.
        const QStringList hintLines = form.ResultBox->hint().split(QLatin1Char('\r'));
        for (const QString &line : hintLines) {
            const qsizetype colon = line.indexOf(QStringLiteral("："));
            if (colon >= 0)
                outcome.relativeErrors.append(line.mid(colon + 1));
        }
        return outcome;
    }

  private:
    // Takes the messages shown so far; true once there has been one.
    bool collect() {
        // Only the first message ever shown is kept. Later ones are taken from the queue and
        // dropped, so the window's outcome is the first message a user would see.
        const QList<toolkit::ShownMessage> messages = testsupport::takeMessages();
        if (m_message.isEmpty() && !messages.isEmpty())
            m_message = messages.first().text;
        return !m_message.isEmpty();
    }

    FormFixture &m_fixture;
    QString m_message;
};

// The parameters put the error before the standards, so most rows can leave the standards out.
// They are still streamed in the column order that gradesAsTheWindowShows_data declares:
// experiment, readings, standard1, standard2, error.
void addRow(const char *name, int experiment, const QStringList &readings,
            const QString &error = QString(), const QString &standard1 = QString(),
            const QString &standard2 = QString()) {
    QTest::newRow(name) << experiment << readings << standard1 << standard2 << error;
}

} // namespace

class TestGrade : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Any message left by an earlier test function is discarded, so it is not taken as this one's.
    void init() { testsupport::takeMessages(); }

    void gradesAsTheWindowShows_data() {
        QTest::addColumn<int>("experiment");
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<QString>("standard1");
        QTest::addColumn<QString>("standard2");
        // Expected in "错误": empty for a computed row.
        QTest::addColumn<QString>("error");

        // The readings rules, the same in every panel.
        addRow("1 worked example", 1, {"16.5432", "15.2154", "24.85", "25.10"});
        addRow("1 with standard", 1, {"16.5432", "15.2154", "24.85", "25.10"}, {}, "0.1010");
        addRow("1 standard2 alone gives none", 1, {"16.5432", "15.2154", "24.85", "25.10"}, {}, {},
               "0.2");
        addRow("1 exponents", 1, {"16.5432", "1.52e1", "24.85", "2.e1"});
        addRow("1 no number", 1, {"16.5432", "abc", "24.85", "25.10"}, "输入错误！(终了质量)");
        addRow("1 mass decimals", 1, {"16.543", "15.2154", "24.85", "25.10"},
               "小数点后应有四位数字！(初始质量)");
        addRow("1 volume decimals", 1, {"16.5432", "15.2154", "24.8", "25.10"},
               "小数点后应有两位数字！(盐酸浓度的标定 滴定体积(平均值))");
        addRow("1 zero mass", 1, {"0.0000", "15.2154", "24.85", "25.10"},
               "质量不能为零！(初始质量)");
        // 1.2e-5 is not zero, yet it is refused with the same message as 0.0000.
        addRow("1 tiny mass", 1, {"16.5432", "1.2e-5", "24.85", "25.10"},
               "质量不能为零！(终了质量)");
        addRow("1 zero volume", 1, {"16.5432", "15.2154", "24.85", "0.00"},
               "滴定体积不能为零！(氢氧化钠浓度的测定 滴定体积(平均值))");
        // 1e400 is beyond the range of a double. The message text is followed by the field's label
        // in parentheses, as with the other reading checks.
        addRow("1 reading overflows", 1, {"1e400", "15.2154", "24.85", "25.10"},
               "Floating point overflow.(初始质量)");
        addRow("1 empty cells", 1, {"", "", "", ""}, "碳酸钠称量输入错误！");
        addRow("1 one mass", 1, {"16.5432", "", "24.85", "25.10"}, "碳酸钠称量输入错误！");
        addRow("1 no standardisation", 1, {"16.5432", "15.2154", "", "25.10"},
               "标定体积输入错误！");
        addRow("1 no titration", 1, {"16.5432", "15.2154", "24.85", ""}, "滴定体积输入错误！");
        addRow("1 result overflows", 1, {"1.e300", "1.0000", "0.01", "9.e9"},
               "Floating point overflow.");
        addRow("1 final above initial", 1, {"15.2154", "16.5432", "24.85", "25.10"},
               "碳酸钠称量输入错误！");
        // These are the smallest readings that are accepted: a mass difference of 0.0001 and
        // volumes of 0.01.
        addRow("1 smallest accepted", 1, {"0.0002", "0.0001", "0.01", "0.01"});

        addRow("2 worked example", 2, {"18.5463", "18.2863", "25.48", "18.36", "12.12"});
        addRow("2 both standards", 2, {"18.5463", "18.2863", "25.48", "18.36", "12.12"}, {},
               "0.1850", "0.2000");
        addRow("2 standard1 alone gives none", 2, {"18.5463", "18.2863", "25.48", "18.36", "12.12"},
               {}, "0.1850");
        addRow("2 no weighing", 2, {"", "18.2863", "25.48", "18.36", "12.12"},
               "碳酸钙称量输入错误！");
        addRow("2 no standardisation", 2, {"18.5463", "18.2863", "", "18.36", "12.12"},
               "标定体积输入错误！");
        addRow("2 no total", 2, {"18.5463", "18.2863", "25.48", "", "12.12"},
               "总量测定体积输入错误！");
        addRow("2 no calcium", 2, {"18.5463", "18.2863", "25.48", "18.36", ""},
               "钙量测定体积输入错误！");
        addRow("2 calcium volume decimals", 2, {"18.5463", "18.2863", "25.48", "18.36", "12.1"},
               "小数点后应有两位数字！(钙量的测定 滴定体积(平均值))");

        addRow("3 worked example", 3,
               {"21.4732", "19.8174", "25.12", "14.3620", "14.1620", "28.90"}, {}, "5.69");
        addRow("3 no lead weighing", 3, {"21.4732", "", "25.12", "14.3620", "14.1620", "28.90"},
               "硝酸铅称量输入错误！");
        // The standardisation volume and the alum's initial mass are both empty, yet the alum
        // weighing message is reported. This shows the order in which experiment 3's checks run.
        addRow("3 alum before standardisation", 3, {"21.4732", "19.8174", "", "", "14.1620", ""},
               "明矾称量输入错误！");
        addRow("3 no standardisation", 3, {"21.4732", "19.8174", "", "14.3620", "14.1620", "28.90"},
               "标定体积输入错误！");
        addRow("3 no back titration", 3, {"21.4732", "19.8174", "25.12", "14.3620", "14.1620", ""},
               "测定体积输入错误！");
        addRow("3 equal alum readings", 3,
               {"21.4732", "19.8174", "25.12", "14.3620", "14.3620", "28.90"},
               "错误！样品明矾的质量为零");
        addRow("3 alum decimals", 3, {"21.4732", "19.8174", "25.12", "14.362", "14.1620", "28.90"},
               "小数点后应有四位数字！(明矾的称量及滴定体积 初始质量)");
        addRow("3 zero back titration", 3,
               {"21.4732", "19.8174", "25.12", "14.3620", "14.1620", "0.00"},
               "滴定体积不能为零！(滴定体积)");

        addRow("4 worked example", 4, {"15.2345", "13.7654", "20.1234", "19.9234", "25.00"}, {},
               "83.5");
        addRow("4 no dichromate", 4, {"15.2345", "", "20.1234", "19.9234", "25.00"},
               "重铬酸钾称量输入错误！");
        addRow("4 no ore", 4, {"15.2345", "13.7654", "20.1234", "", "25.00"}, "矿样称量输入错误！");
        addRow("4 no volume", 4, {"15.2345", "13.7654", "20.1234", "19.9234", ""},
               "测定体积输入错误！");
        addRow("4 equal ore readings", 4, {"15.2345", "13.7654", "20.1234", "20.1234", "25.00"},
               "错误！矿样的质量为零");
        addRow("4 ore no number", 4, {"15.2345", "13.7654", "x", "19.9234", "25.00"},
               "输入错误！(矿样的称量及滴定体积 初始质量)");

        // The final mass of each group is the initial mass of the next, as in a row of successive
        // weighings.
        const QStringList group1 = {"15.2345", "15.0345", "30.00"};
        const QStringList group2 = {"15.0345", "14.8290", "30.85"};
        const QStringList group3 = {"14.8290", "14.6211", "31.10"};
        const QStringList group4 = {"14.6211", "14.4120", "31.05"};
        const QStringList group5 = {"14.4120", "14.2100", "30.20"};
        const QStringList sample = {"20.1234", "20.0234", "25.00"};
        addRow("5 one group", 5, group1 + sample, {}, "69.7");
        addRow("5 two groups", 5, group1 + group2 + sample);
        addRow("5 three groups", 5, group1 + group2 + group3 + sample, {}, "70");
        addRow("5 five groups", 5, group1 + group2 + group3 + group4 + group5 + sample, {}, "70");
        addRow("5 first group unweighed", 5, QStringList{"15.2345", "", "30.00"} + group2 + sample,
               "草酸称量输入错误！");
        addRow("5 first group untitrated", 5,
               QStringList{"15.2345", "15.0345", ""} + group2 + sample, "标定体积输入错误！");
        // An unfinished last group gives "数据输入还未完成！". An untitrated group that is followed by
        // another group gives the volume message instead (row 491).
        addRow("5 last group unfinished", 5,
               group1 + QStringList{"15.0345", "14.8290", ""} + sample, "数据输入还未完成！");
        addRow("5 only group unfinished", 5, QStringList{"", "", ""} + sample,
               "数据输入还未完成！");
        addRow("5 no dolomite", 5, group1 + QStringList{"20.1234", "", "25.00"},
               "白云石称量输入错误！");
        addRow("5 no sample volume", 5, group1 + QStringList{"20.1234", "20.0234", ""},
               "测定体积输入错误！");
        addRow("5 equal dolomite readings", 5, group1 + QStringList{"20.1234", "20.1234", "25.00"},
               "错误！样品白云石的质量为零");
        addRow("5 second group volume decimals", 5,
               group1 + QStringList{"15.0345", "14.8290", "30.8"} + sample,
               "小数点后应有两位数字！(第2组 滴定体积)");
        addRow("5 zero group volume", 5, QStringList{"15.2345", "15.0345", "0.00"} + sample,
               "滴定体积不能为零！(第1组 滴定体积)");
        addRow("5 sample volume decimals", 5,
               group1 + group2 + QStringList{"20.1234", "20.0234", "25"},
               "小数点后应有两位数字！(白云石的称量及滴定体积 滴定体积)");

        addRow("6 worked example", 6, {"14.5678", "14.0678", "25.1234", "25.4321"}, {}, "12.5");
        addRow("6 no steel", 6, {"14.5678", "", "25.1234", "25.4321"}, "钢样称量输入错误！");
        addRow("6 no crucible", 6, {"14.5678", "14.0678", "", "25.4321"},
               "坩埚及沉淀称量输入错误！");
        addRow("6 equal steel readings", 6, {"14.5678", "14.5678", "25.1234", "25.4321"},
               "错误！样品的质量为零");
        addRow("6 crucible decimals", 6, {"14.5678", "14.0678", "25.1234", "25.432"},
               "小数点后应有四位数字！(坩埚+沉淀质量)");
    }
    void gradesAsTheWindowShows() {
        QFETCH(int, experiment);
        QFETCH(QStringList, readings);
        QFETCH(QString, standard1);
        QFETCH(QString, standard2);
        QFETCH(QString, error);

        const QByteArray csv =
            grading::csvRecord({Header}) + grading::csvRecord(QStringList{StudentId} + readings);
        const Run run =
            runCommand(QStringList{QStringLiteral("--experiment"), QString::number(experiment)} +
                           standardArguments(standard1, standard2),
                       csv);
        // A refused row still gives status 0; the refusal shows only in the 错误 cell and on
        // standard error.
        QCOMPARE(run.status, 0);
        // A refused row is listed with its line before the count.
        const QString summary =
            error.isEmpty() ? QStringLiteral("已计算 1 人，拒绝 0 人\n") : QStringLiteral("第2行");
        QVERIFY2(run.errors.endsWith(QStringLiteral("已计算 %1 人，拒绝 %2 人\n")
                                         .arg(error.isEmpty() ? 1 : 0)
                                         .arg(error.isEmpty() ? 0 : 1)),
                 qPrintable(run.errors));
        QVERIFY2(run.errors.startsWith(summary), qPrintable(run.errors));
        const QList<QStringList> records = recordsOf(run.output);
        QCOMPARE(records.size(), 2);
        const QStringList &header = records.at(0);
        const QStringList &row = records.at(1);
        QCOMPARE(row.size(), header.size());
        QCOMPARE(header.first(), Header);
        QCOMPARE(header.last(), QStringLiteral("错误"));
        QCOMPARE(row.first(), StudentId);
        QCOMPARE(row.last(), error);

        FormFixture fixture;
        WindowDriver window(fixture);
        window.enterStandards(standard1, standard2);
        // Entering the standards must raise no message. Otherwise that message would be collected
        // as the first one, and the comparison would put it on the readings.
        QCOMPARE(testsupport::takeMessages().size(), 0);
        const WindowOutcome shown = window.run(experiment, readings);

        // The columns are the id, the result columns, the relative-error columns (two for
        // experiment 2, one for the others) and 错误. For example, experiment 1's header has 6
        // cells, so resultColumns = 6 - 2 - 1 = 3.
        const qsizetype errorColumns = experiment == 2 ? 2 : 1;
        const qsizetype resultColumns = header.size() - 2 - errorColumns;
        const QStringList values = row.mid(1, resultColumns);
        const QStringList relativeErrors = row.mid(1 + resultColumns, errorColumns);
        if (!error.isEmpty()) {
            // The window's message, then the field's label where it is about one.
            QVERIFY2(!shown.message.isEmpty(), "the window showed no message");
            // The cell may add the field's label after the window's message. A message such as
            // "输入错误！" therefore matches the cell "输入错误！(终了质量)".
            QVERIFY2(error.startsWith(shown.message), qPrintable(shown.message));
            QCOMPARE(values, QStringList(resultColumns, QString()));
            QCOMPARE(relativeErrors, QStringList(errorColumns, QString()));
            return;
        }
        QCOMPARE(shown.message, QString());
        // The result columns of the header must be the panel's own captions, in the same order.
        QCOMPARE(header.mid(1, resultColumns), shown.captions);
        QCOMPARE(values, shown.values);
        // With no relative error in the hint, as when no standard is set, the cells must be empty.
        // Otherwise each cell must equal the number the window shows.
        if (shown.relativeErrors.isEmpty())
            QCOMPARE(relativeErrors, QStringList(errorColumns, QString()));
        else
            QCOMPARE(relativeErrors, shown.relativeErrors);
    }

    // The BOM is dropped, and the header's first cell is copied while the reading names are
    // replaced by the result captions. "Li, Wei" is quoted again, and "=cmd" gets an apostrophe.
    // An all-empty row is refused and not skipped, and every output line ends in CRLF, whatever
    // the input used.
    void writesEveryRowInOrder() {
        const QByteArray csv = "\xEF\xBB\xBF"
                               "name,m1,m2,v1,v2\n"
                               "\"Li, Wei\",16.5432,15.2154,24.85,25.10\n"
                               "=cmd,16.5432,abc,24.85,25.10\n"
                               "Zhao,,,,\r\n";
        // The value may follow the option after "=", as well as in the next argument.
        const Run run = runCommand({QStringLiteral("--experiment=1")}, csv);
        QCOMPARE(run.status, 0);
        QCOMPARE(QString::fromUtf8(run.output),
                 QStringLiteral("name,碳酸钠的浓度(mol/L),盐酸的浓度(mol/L),氢氧化钠的浓度(mol/L),"
                                "相对误差(‰),错误\r\n"
                                "\"Li, Wei\",0.050110,0.1008,0.1012,,\r\n"
                                "'=cmd,,,,,输入错误！(终了质量)\r\n"
                                "Zhao,,,,,碳酸钠称量输入错误！\r\n"));
    }

    void experiment2HasTwoRelativeErrors() {
        const Run run = runCommand({QStringLiteral("--experiment"), QStringLiteral("2"),
                                    QStringLiteral("--standard1"), QStringLiteral("0.1850"),
                                    QStringLiteral("--standard2=0.2000")},
                                   "id,a,b,c,d,e\r\ns,18.5463,18.2863,25.48,18.36,12.12\r\n");
        QCOMPARE(run.status, 0);
        const QList<QStringList> records = recordsOf(run.output);
        // From index 5 on come the two relative errors and then the empty 错误 cell, so experiment 2
        // has four result columns after the id.
        QCOMPARE(records.at(1).mid(5), (QStringList{"11.80", "-9.52", ""}));
    }

    // A header with no rows still gives the output header, which for experiment 6 has one result
    // and one relative-error column.
    void headerOnlyGivesHeaderOnly() {
        const Run run = runCommand({QStringLiteral("--experiment"), QStringLiteral("6")}, "学号\n");
        QCOMPARE(run.status, 0);
        QCOMPARE(QString::fromUtf8(run.output),
                 QStringLiteral("学号,镍的百分含量(%),相对误差(‰),错误\r\n"));
    }

    // A file named on the command line is read instead of standard input. The "not read" text on
    // standard input would otherwise become the header.
    void readsTheFileNamed() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("class.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("id,a,b,c,d\n1,14.5678,14.0678,25.1234,25.4321\n");
        file.close();
        const Run run = runCommand(
            {QStringLiteral("--experiment"), QStringLiteral("6"), file.fileName()}, "not read\n");
        QCOMPARE(run.status, 0);
        // Without a standard, the relative-error cell is empty; the 错误 cell is also empty.
        QCOMPARE(recordsOf(run.output).at(1), (QStringList{"1", "12.54", "", ""}));
    }

    void refusesStandardValuesAsTheScreenDoes_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("no number") << "abc"
                                   << "输入错误！";
        QTest::newRow("zero") << "0"
                              << "标准值不可能如此小。";
        QTest::newRow("negative") << "-1"
                                  << "标准值不可能如此小。";
        // 0.000009 lies just below 0.00001, which acceptsTheSmallestStandard shows is accepted.
        QTest::newRow("just too small") << "0.000009"
                                        << "标准值不可能如此小。";
        QTest::newRow("beyond a double") << "1e400"
                                         << "Floating point overflow.";
    }
    // The same text is checked with each option. It must give status 2 and no output, and a
    // message that names the option before the same text the screen shows.
    void refusesStandardValuesAsTheScreenDoes() {
        QFETCH(QString, value);
        QFETCH(QString, message);
        for (const char *option : {"--standard1", "--standard2"}) {
            const Run run = runCommand({QStringLiteral("--experiment"), QStringLiteral("2"),
                                        QString::fromLatin1(option), value},
                                       "id\n");
            QCOMPARE(run.status, 2);
            QCOMPARE(run.output, QByteArray());
            QVERIFY2(
                run.errors.contains(QString::fromLatin1(option) + QStringLiteral(": ") + message),
                qPrintable(run.errors));
        }

        // The screen shows the same message for the same text, pasted whole
        // (typed, a leading minus alone is no number yet).
        FormFixture fixture;
        fixture.choose(fixture.form().N11);
        // Pasting puts the whole text into the field at once. Button3 then confirms, so the dialog
        // checks exactly the text the command got.
        QApplication::clipboard()->setText(value);
        fixture.pressKey(Qt::Key_V, Qt::ControlModifier);
        fixture.click(fixture.form().Button3);
        const QList<toolkit::ShownMessage> shown = testsupport::takeMessages();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.first().text, message);
    }

    // "--standard2=" with nothing after it is accepted as no second standard. With no data rows,
    // standard error holds only the count line.
    void acceptsTheSmallestStandard() {
        const Run run =
            runCommand({QStringLiteral("--experiment=1"), QStringLiteral("--standard1=0.00001"),
                        QStringLiteral("--standard2=")},
                       "id\n");
        QCOMPARE(run.status, 0);
        QCOMPARE(run.errors, QStringLiteral("已计算 0 人，拒绝 0 人\n"));
    }

    void refusesUsage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no experiment") << QStringList{} << "missing option '--experiment'";
        QTest::newRow("experiment 0")
            << QStringList{"--experiment", "0"} << "invalid experiment number '0'";
        // The number after the last registered experiment.
        const QString pastLast =
            QString::number(experiments::registeredExperiments().last()->number + 1);
        QTest::newRow("experiment after the last")
            << QStringList{QStringLiteral("--experiment=") + pastLast}
            << QStringLiteral("invalid experiment number '%1'").arg(pastLast);
        QTest::newRow("experiment word")
            << QStringList{"--experiment", "one"} << "invalid experiment number 'one'";
        // Only plain digits are accepted; a leading plus sign makes the number invalid.
        QTest::newRow("experiment with sign")
            << QStringList{"--experiment", "+1"} << "invalid experiment number '+1'";
        QTest::newRow("experiment empty")
            << QStringList{"--experiment="} << "invalid experiment number ''";
        QTest::newRow("experiment without value")
            << QStringList{"--experiment"} << "missing value after '--experiment'";
        QTest::newRow("unknown option")
            << QStringList{"--experiment", "1", "--verbose"} << "unknown option '--verbose'";
        QTest::newRow("unknown short option")
            << QStringList{"-x", "--experiment", "1"} << "unknown option '-x'";
        QTest::newRow("unknown encoding")
            << QStringList{"--experiment", "1", "--encoding", "klingon"}
            << "unknown encoding 'klingon'";
        QTest::newRow("id columns not a number")
            << QStringList{"--experiment", "1", "--id-columns", "two"}
            << "invalid number of id columns 'two'";
        QTest::newRow("id columns negative") << QStringList{"--experiment", "1", "--id-columns=-1"}
                                             << "invalid number of id columns '-1'";
        QTest::newRow("pad decimals with a value")
            << QStringList{"--experiment", "1", "--pad-decimals=yes"}
            << "option '--pad-decimals' takes no value";
        QTest::newRow("two files")
            << QStringList{"--experiment", "1", "a.csv", "b.csv"} << "unexpected argument 'b.csv'";
    }
    // Standard error must start with the program's prefix and the message. The usage text must
    // follow, and nothing may be written to the output.
    void refusesUsage() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Run run = runCommand(arguments, "id\n");
        QCOMPARE(run.status, 2);
        QCOMPARE(run.output, QByteArray());
        QVERIFY2(run.errors.startsWith(QStringLiteral("diheng grade: ") + message),
                 qPrintable(run.errors));
        QVERIFY(run.errors.contains(QStringLiteral("Usage: diheng grade")));
    }

    void refusesOnlyTheBrokenRow_data() {
        QTest::addColumn<int>("experiment");
        QTest::addColumn<QByteArray>("row");
        // The broken row's "错误" and what standard error says of it.
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("listed");
        // The broken row is the input's third line. The row "3" after it is still graded, so the
        // open quote does not take in the following line.
        QTest::newRow("unterminated quote")
            << 1 << QByteArray("\"2,16.5432\r\n") << "A列：引号没有闭合"
            << "第3行 A列：引号没有闭合";
        QTest::newRow("stray quote") << 1 << QByteArray("2,16.54\"32,15.2154,24.85,25.10\r\n")
                                     << "B列：没有引号的单元格中有引号"
                                     << "第3行 B列：没有引号的单元格中有引号";
        QTest::newRow("NUL byte") << 1 << QByteArray("2,16.5432,15.2154,24.85,25.1\0\r\n", 30)
                                  << "E列：含有空字符（NUL）"
                                  << "第3行 E列：含有空字符（NUL）";
        // Missing cells at the end are read as empty fields. The refusal then comes from the
        // panel's own check and names no column.
        QTest::newRow("missing cells are empty fields")
            << 1 << QByteArray("2,16.5432,15.2154,24.85\n") << "滴定体积输入错误！"
            << "第3行：滴定体积输入错误！";
        // Column F has no header cell, so only the letter and the cell's text are listed, followed
        // by the count of readings.
        QTest::newRow("a cell too many") << 1 << QByteArray("2,16.5432,15.2154,24.85,25.10,x\n")
                                         << "多出的单元格（实验 1 只有 4 个读数）"
                                         << "第3行 F列：“x”多出的单元格（实验 1 只有 4 个读数）";
        QTest::newRow("identifier only") << 6 << QByteArray("2\n") << "钢样称量输入错误！"
                                         << "第3行：钢样称量输入错误！";
        // Experiment 5's cells are read from the left in threes, and cells
        // missing at the end are empty fields.
        QTest::newRow("experiment 5 without a sample")
            << 5 << QByteArray("2,15.2345,15.0345,30.00\n") << "白云石称量输入错误！"
            << "第3行：白云石称量输入错误！";
        QTest::newRow("experiment 5 without a group")
            << 5 << QByteArray("2,,,,20.1234,20.0234,25.00\n") << "数据输入还未完成！"
            << "第3行：数据输入还未完成！";
        // Read in threes from the left, the second group is 15.0345, 20.1234 and 20.0234. Its
        // volume, in column G, has four decimals. The sample becomes 25.00 and two empty fields,
        // but group 2's check fails first.
        QTest::newRow("experiment 5 with part of a group")
            << 5 << QByteArray("2,15.2345,15.0345,30.00,15.0345,20.1234,20.0234,25.00\n")
            << "小数点后应有两位数字！(第2组 滴定体积)"
            << "第3行 G列：“20.0234”小数点后应有两位数字！";
        // The trailing empty cells are ignored, as in experiment5PaddedRowsGradeAsUnpadded. So
        // 20.1234 and 20.0234 become the sample with an empty volume, not a second group.
        QTest::newRow("experiment 5 without the sample's volume")
            << 5 << QByteArray("2,15.2345,15.0345,30.00,20.1234,20.0234,,,,\n")
            << "测定体积输入错误！"
            << "第3行：测定体积输入错误！";
        // A reading with fewer decimals than the field takes gets a hint about --pad-decimals. The
        // next row, with more decimals, gets none. The column is named with its header cell "v2",
        // because E lies within the header.
        QTest::newRow("decimals dropped by a spreadsheet")
            << 1 << QByteArray("2,16.5432,15.2154,24.85,25.1\n")
            << "小数点后应有两位数字！(氢氧化钠浓度的测定 滴定体积(平均值))"
            << "第3行 E列“v2”：“25.1”小数点后应有两位数字！（表格软件可能去掉了末尾的 0：可用 "
               "--pad-decimals 按补齐 0 计算）";
        QTest::newRow("more decimals than the field takes")
            << 1 << QByteArray("2,16.54321,15.2154,24.85,25.10\n")
            << "小数点后应有四位数字！(初始质量)"
            << "第3行 B列“m1”：“16.54321”小数点后应有四位数字！";
    }
    void refusesOnlyTheBrokenRow() {
        QFETCH(int, experiment);
        QFETCH(QByteArray, row);
        QFETCH(QString, error);
        QFETCH(QString, listed);
        // These names are not the reading names, so the cells are read by position.
        const QByteArray header = "id,m1,m2,v1,v2\r\n";
        const QByteArray readings = experiment == 1 ? ",16.5432,15.2154,24.85,25.10\r\n"
                                    : experiment == 5
                                        ? ",15.2345,15.0345,30.00,20.1234,20.0234,25.00\n"
                                        : ",14.5678,14.0678,25.1234,25.4321\n";
        const Run run = runCommand({QStringLiteral("--experiment"), QString::number(experiment)},
                                   header + '1' + readings + row + '3' + readings);
        QCOMPARE(run.status, 0);
        const QList<QStringList> records = recordsOf(run.output);
        QCOMPARE(records.size(), 4);
        QCOMPARE(records.at(1).first(), QStringLiteral("1"));
        QCOMPARE(records.at(1).last(), QString());
        QCOMPARE(records.at(2).last(), error);
        QCOMPARE(records.at(3).first(), QStringLiteral("3"));
        QCOMPARE(records.at(3).last(), QString());
        // Standard error must hold exactly the listed line and the count line, with 2 computed and
        // 1 refused.
        QCOMPARE(run.errors, listed + QStringLiteral("\n已计算 2 人，拒绝 1 人\n"));
    }

    void refusesInputThatIsNoSheet_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty input") << QByteArray() << "standard input: 没有表头行（文件是空的）";
        // A line of only empty cells counts as blank, so this input has no header.
        QTest::newRow("only empty lines")
            << QByteArray("\n,,,\r\n") << "standard input: 没有表头行（文件是空的）";
        QTest::newRow("an .xls workbook")
            << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + QByteArray(600, '\0')
            << "standard input: 这是 Excel 97-2003 工作簿（.xls），读不了：请在表格软件中另存为 "
               ".xlsx 或 CSV";
        // A CSV error in the header is fatal, with status 1 and no output. In a data row it
        // refuses only that row.
        QTest::newRow("a broken header")
            << QByteArray("id,\"m1\n") << "standard input: 第1行 B列：引号没有闭合（表头行）";
    }
    void refusesInputThatIsNoSheet() {
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        const Run run = runCommand({QStringLiteral("--experiment"), QStringLiteral("1")}, input);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.output, QByteArray());
        QCOMPARE(run.errors, QStringLiteral("diheng grade: ") + message + u'\n');
    }

    // The class sheet of experiment 1 in every form a spreadsheet saves it:
    // each grades as the UTF-8 CSV typed by hand does.
    void gradesEveryKindOfSheetAlike_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("notice");
        QTest::newRow("UTF-8") << "class.csv" << QStringList() << QString();
        QTest::newRow("GB18030") << "class-gb18030.csv" << QStringList() << "GB18030";
        QTest::newRow("UTF-16LE") << "class-utf16le.csv" << QStringList() << "UTF-16LE";
        QTest::newRow("UTF-16BE") << "class-utf16be.csv" << QStringList() << "UTF-16BE";
        QTest::newRow("GB18030 named GBK")
            << "class-gb18030.csv" << QStringList{"--encoding", "GBK"} << "GBK";
        QTest::newRow("re-saved CSV, zeros padded")
            << "resaved.csv" << QStringList{"--pad-decimals"} << QString();
        QTest::newRow("re-saved workbook, zeros padded")
            << "resaved.xlsx" << QStringList{"--pad-decimals"} << QString();
    }
    void gradesEveryKindOfSheetAlike() {
        QFETCH(QString, file);
        QFETCH(QStringList, options);
        QFETCH(QString, notice);
        const QStringList arguments = {"--experiment", "1", "--standard1", "0.1010"};
        const QString path = SheetData + u'/' + file;
        // Standard input is empty and is not read, because the path is given.
        const Run run = runCommand(arguments + options + QStringList{path}, QByteArray());
        QCOMPARE(run.status, 0);
        // When the sheet is not UTF-8, one notice line names the encoding it was read in, whether
        // detected or named by --encoding. It comes before the count.
        const QString expectedErrors =
            (notice.isEmpty()
                 ? QString()
                 : QStringLiteral("diheng grade: %1 按 %2 编码读取\n").arg(path, notice)) +
            QStringLiteral("已计算 3 人，拒绝 0 人\n");
        QCOMPARE(run.errors, expectedErrors);
        // A spreadsheet that opened the file took the id 007 for a number.
        const QString output =
            QString::fromUtf8(run.output).replace(QStringLiteral("\n7,"), QStringLiteral("\n007,"));
        QCOMPARE(output,
                 QStringLiteral("学号,碳酸钠的浓度(mol/L),盐酸的浓度(mol/L),氢氧化钠的浓度(mol/L),"
                                "相对误差(‰),错误\r\n"
                                "007,0.050110,0.1008,0.1012,2.27,\r\n"
                                "2026002,0.048272,0.09811,0.09811,-28.60,\r\n"
                                "2026003,0.048016,0.09700,0.07760,-232.00,\r\n"));
    }

    void saysWhereASpreadsheetDroppedZeros_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("CSV") << "resaved.csv";
        QTest::newRow("workbook") << "resaved.xlsx";
    }
    void saysWhereASpreadsheetDroppedZeros() {
        QFETCH(QString, file);
        const Run run = runCommand({"--experiment", "1", SheetData + u'/' + file}, QByteArray());
        QCOMPARE(run.status, 0);
        const QString hint =
            QStringLiteral("（表格软件可能去掉了末尾的 0：可用 --pad-decimals 按补齐 0 计算）\n");
        // Each listed refusal ends with the --pad-decimals hint. The column is named with the
        // sheet's own header cell.
        QCOMPARE(run.errors,
                 QStringLiteral("第2行 E列“测定体积”：“25.1”小数点后应有两位数字！") + hint +
                     QStringLiteral("第3行 C列“碳酸钠终了质量”：“15.742”小数点后应有四位数字！") +
                     hint +
                     QStringLiteral("第4行 C列“碳酸钠终了质量”：“15.612”小数点后应有四位数字！") +
                     hint + QStringLiteral("已计算 0 人，拒绝 3 人\n"));
        const QList<QStringList> records = recordsOf(run.output);
        QCOMPARE(records.size(), 4);
        QCOMPARE(records.at(2).last(), QStringLiteral("小数点后应有四位数字！(终了质量)"));
    }

    void padsDecimalsOnlyWhenAsked_data() {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("error");
        QTest::newRow("fewer decimals") << "15.2"
                                        << "";
        QTest::newRow("no point") << "15"
                                  << "";
        QTest::newRow("point alone") << "15."
                                     << "";
        QTest::newRow("more decimals still refused") << "15.21543"
                                                     << "小数点后应有四位数字！(终了质量)";
        QTest::newRow("exponent not padded") << "1.52e1"
                                             << "";
        QTest::newRow("not a number") << "15,2"
                                      << "输入错误！(终了质量)";
    }
    void padsDecimalsOnlyWhenAsked() {
        QFETCH(QString, reading);
        QFETCH(QString, error);
        // The reading is quoted so that "15,2" stays one cell. The other readings are fixed, and
        // "25.1" is padded in every row, so only the tested reading decides the 错误 cell.
        const QByteArray csv = "id,a,b,c,d\n1,16.5432,\"" + reading.toUtf8() + "\",24.85,25.1\n";
        const Run run = runCommand({"--experiment", "1", "--pad-decimals"}, csv);
        QCOMPARE(run.status, 0);
        QCOMPARE(recordsOf(run.output).at(1).last(), error);
    }

    void readsFullWidthDigits() {
        const Run run = runCommand(
            {"--experiment", "6"},
            QStringLiteral(
                "学号,a,b,c,d\n２０２６,１４．５６７８,14.0678,２５．１２３４,　25.4321　\n")
                .toUtf8());
        QCOMPARE(run.status, 0);
        // The id is copied as it is; the readings are read as ASCII.
        QCOMPARE(recordsOf(run.output).at(1),
                 (QStringList{QStringLiteral("２０２６"), "12.54", "", ""}));
    }

    // Experiment 5's rows as a spreadsheet pads them to the sheet's width
    // grade as the rows without the padding.
    void experiment5PaddedRowsGradeAsUnpadded_data() {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("error");
        QTest::newRow("three groups")
            << QByteArray("2026001,15.2345,15.0345,30.00,15.0345,14.8290,30.85,14.8290,14.6211,"
                          "31.10,20.1234,20.0234,25.00")
            << "";
        QTest::newRow("one group")
            << QByteArray("2026002,15.2345,15.0345,30.00,20.1234,20.0234,25.00") << "";
        QTest::newRow("unfinished group")
            << QByteArray("2026003,15.2345,15.0345,30.00,15.0345,14.8290,,20.1234,20.0234,25.00")
            << "数据输入还未完成！";
        QTest::newRow("no sample volume")
            << QByteArray("2026004,15.2345,15.0345,30.00,20.1234,20.0234,") << "测定体积输入错误！";
    }
    void experiment5PaddedRowsGradeAsUnpadded() {
        QFETCH(QByteArray, row);
        QFETCH(QString, error);
        // The header names no usable set of reading columns, so the row is read by position.
        // Trailing cells are the padding under test.
        const QByteArray header = "学号,草酸初始质量,草酸终了质量,标定体积,（更多组…）,,,,,,"
                                  "白云石初始质量,白云石终了质量,测定体积\r\n";
        const QStringList arguments = {"--experiment", "5", "--standard1", "70"};
        const Run plain = runCommand(arguments, header + row + "\r\n");
        QCOMPARE(plain.status, 0);
        QCOMPARE(recordsOf(plain.output).at(1).last(), error);
        // The paddings are three empty cells, twelve commas, and cells holding blanks, a multibyte
        // character and an empty quoted string. Each must leave the output and standard error
        // exactly as the unpadded row gives them.
        for (const QByteArray &padding :
             {QByteArray(",,,"), QByteArray(12, ','), QByteArray(",  ,\xE3\x80\x80,\"\",")}) {
            const Run padded = runCommand(arguments, header + row + padding + "\r\n");
            QCOMPARE(padded.output, plain.output);
            QCOMPARE(padded.errors, plain.errors);
        }
    }

    void copiesTheIdColumns() {
        const QByteArray csv = "学号,姓名,班级,m1,m2,v1,v2\n"
                               "2026001,张三,化学1班,16.5432,15.2154,24.85,25.10\n"
                               "2026002,=李四,,16.5432,abc,24.85,25.10\n"
                               "2026003\n";
        // With --id-columns 3, the first three columns are copied, and the readings start at
        // column D.
        const Run run = runCommand({"--experiment", "1", "--id-columns", "3"}, csv);
        QCOMPARE(run.status, 0);
        QCOMPARE(QString::fromUtf8(run.output),
                 QStringLiteral("学号,姓名,班级,碳酸钠的浓度(mol/L),盐酸的浓度(mol/L),"
                                "氢氧化钠的浓度(mol/L),相对误差(‰),错误\r\n"
                                "2026001,张三,化学1班,0.050110,0.1008,0.1012,,\r\n"
                                "2026002,'=李四,,,,,,输入错误！(终了质量)\r\n"
                                "2026003,,,,,,,碳酸钠称量输入错误！\r\n"));
        // E is "m2", the fifth column, because three id columns come before the readings. The row
        // holding only the id refuses without naming a column.
        QCOMPARE(run.errors, QStringLiteral("第3行 E列“m2”：“abc”输入错误！\n"
                                            "第4行：碳酸钠称量输入错误！\n"
                                            "已计算 1 人，拒绝 2 人\n"));
    }

    // A header that names the columns: found by name in any order, other
    // columns ignored.
    void findsColumnsByName_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("output");
        const QString results = QStringLiteral(
            "碳酸钠的浓度(mol/L),盐酸的浓度(mol/L),氢氧化钠的浓度(mol/L),相对误差(‰),错误\r\n");
        QTest::newRow("any order, a name column ignored")
            << QStringList{"--experiment", "1"}
            << QByteArray("学号,测定体积,姓名,碳酸钠终了质量,备注,碳酸钠初始质量,标定体积\n"
                          "2026001,25.10,张三,15.2154,迟到,16.5432,24.85\n")
            << QStringLiteral("学号,") + results +
                   QStringLiteral("2026001,0.050110,0.1008,0.1012,,\r\n");
        // A blank inside a column name, as in "碳酸钠 初始质量", still matches. With two id columns, the
        // name column is copied and not taken for a reading.
        QTest::newRow("names with blanks, the name copied")
            << QStringList{"--experiment", "1", "--id-columns", "2"}
            << QByteArray("学号,姓名,碳酸钠 初始质量,碳酸钠终了质量,标定体积,测定体积\n"
                          "2026001,张三,16.5432,15.2154,24.85,25.10\n")
            << QStringLiteral("学号,姓名,") + results +
                   QStringLiteral("2026001,张三,0.050110,0.1008,0.1012,,\r\n");
        // The groups are matched by the number after the name. Row 2026002 has group 2 empty, so
        // it is graded with one group. Row 2026003 lacks group 2's volume, so it is refused as
        // unfinished.
        QTest::newRow("experiment 5 groups by number")
            << QStringList{"--experiment", "5"}
            << QByteArray("学号,白云石初始质量,白云石终了质量,测定体积,草酸初始质量1,草酸终了质量1,"
                          "标定体积1,草酸初始质量2,草酸终了质量2,标定体积2\n"
                          "2026002,20.1234,20.0234,25.00,15.2345,15.0345,30.00,,,\n"
                          "2026001,20.1234,20.0234,25.00,15.2345,15.0345,30.00,15.0345,14.8290,"
                          "30.85\n"
                          "2026003,20.1234,20.0234,25.00,15.2345,15.0345,30.00,15.0345,14.8290\n")
            << QStringLiteral("学号,高锰酸钾浓度的平均值(mol/L),氧化钙的百分含量(%),相对误差(‰),"
                              "错误\r\n2026002,0.01990,69.75,,\r\n2026001,0.01989,69.72,,\r\n"
                              "2026003,,,,数据输入还未完成！\r\n");
        // "体积" matches no reading name, so the header is read by position as four readings after
        // the id.
        QTest::newRow("a misspelt name falls back on positions")
            << QStringList{"--experiment", "1"}
            << QByteArray("学号,碳酸钠初始质量,碳酸钠终了质量,标定体积,体积\n"
                          "2026001,16.5432,15.2154,24.85,25.10\n")
            << QStringLiteral("学号,") + results +
                   QStringLiteral("2026001,0.050110,0.1008,0.1012,,\r\n");
    }
    void findsColumnsByName() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, csv);
        QFETCH(QString, output);
        const Run run = runCommand(options, csv);
        QCOMPARE(run.status, 0);
        QCOMPARE(QString::fromUtf8(run.output), output);
    }

    void refusesAHeaderThatFitsNeitherWay_data() {
        QTest::addColumn<int>("experiment");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("message");
        QTest::newRow("a name column without --id-columns")
            << 1 << QByteArray("学号,姓名,m1,m2,v1,v2")
            << "第1行：表头在前 1 列之后有 5 列，比实验 1 的 4 个读数多：若前面有姓名等列，请用 "
               "--id-columns 说明有几列。实验 1 的表头应按列名写出读数列（碳酸钠初始质量、碳酸钠"
               "终了质量、标定体积、测定体积），或者按位置：前 1 列之后依次是 4 个读数（碳酸钠初始"
               "质量、碳酸钠终了质量、标定体积、测定体积）";
        // A reading name is missing, so the names cannot be used. Reading by position fails too,
        // because a name stands in the wrong column; the message gives both reasons.
        QTest::newRow("names out of place")
            << 6 << QByteArray("学号,钢样终了质量,钢样初始质量,空坩埚的质量")
            << "第1行：表头缺少这些列：坩埚+沉淀质量。表头中“钢样终了质量”在B列，按位置读数它应在"
               "C列。实验 6 的表头应按列名写出读数列（钢样初始质量、钢样终了质量、空坩埚的质量、"
               "坩埚+沉淀质量），或者按位置：前 1 列之后依次是 4 个读数（钢样初始质量、钢样终了"
               "质量、空坩埚的质量、坩埚+沉淀质量）";
        QTest::newRow("a name twice") << 6 << QByteArray("学号,钢样初始质量,钢样初始质量")
                                      << "第1行：表头中“钢样初始质量”出现了两次（B列和C列）";
        QTest::newRow("experiment 5, a group missing")
            << 5
            << QByteArray("学号,草酸初始质量1,草酸终了质量1,标定体积1,草酸初始质量3,草酸终了质量3,"
                          "标定体积3,白云石初始质量,白云石终了质量,测定体积")
            << "第1行：表头的组号不连续。实验 5 的表头应按列名写出读数列（草酸初始质量1、草酸终了"
               "质量1、标定体积1、白云石初始质量、白云石终了质量、测定体积），或者按位置：前 1 列"
               "之后依次是一组或几组（草酸初始质量1、草酸终了质量1、标定体积1），最后是（白云石"
               "初始质量、白云石终了质量、测定体积）";
        QTest::newRow("experiment 5, part of a group")
            << 5
            << QByteArray("学号,草酸初始质量1,草酸终了质量1,标定体积1,草酸初始质量2,"
                          "白云石初始质量,白云石终了质量,测定体积")
            << "第1行：表头缺少这些列：草酸终了质量2、标定体积2。实验 5 的表头应按列名写出读数列"
               "（草酸初始质量1、草酸终了质量1、标定体积1、白云石初始质量、白云石终了质量、测定体积"
               "）"
               "，或者按位置：前 1 "
               "列之后依次是一组或几组（草酸初始质量1、草酸终了质量1、标定体积1）"
               "，最后是（白云石初始质量、白云石终了质量、测定体积）";
    }
    void refusesAHeaderThatFitsNeitherWay() {
        QFETCH(int, experiment);
        QFETCH(QByteArray, header);
        QFETCH(QString, message);
        const Run run = runCommand({"--experiment", QString::number(experiment)},
                                   header + "\n2026001,1,2,3,4\n");
        QCOMPARE(run.status, 1);
        QCOMPARE(run.output, QByteArray());
        QCOMPARE(run.errors, QStringLiteral("diheng grade: standard input: ") + message + u'\n');
    }

    void oneBadRowRefusesOneRow() {
        QByteArray csv = "学号,碳酸钠初始质量,碳酸钠终了质量,标定体积,测定体积\r\n";
        for (int i = 2; i <= 201; ++i)
            csv += QByteArray::number(2026000 + i) + ",16.5432,15.2154,24.85," +
                   (i == 121 ? "24.5" : "25.10") + "\r\n";
        const Run run = runCommand({"--experiment", "1"}, csv);
        QCOMPARE(run.status, 0);
        QCOMPARE(recordsOf(run.output).size(), 201);
        QCOMPARE(run.errors,
                 QStringLiteral("第121行 E列“测定体积”：“24.5”小数点后应有两位数字！（表格软件可能"
                                "去掉了末尾的 0：可用 --pad-decimals 按补齐 0 计算）\n"
                                "已计算 199 人，拒绝 1 人\n"));
    }

    void warnsOfIdsGivenTwice() {
        const Run run =
            runCommand({"--experiment", "6"}, "学号,a,b,c,d\n"
                                              "2026001,14.5678,14.0678,25.1234,25.4321\n"
                                              "2026002,14.5678,14.0678,25.1234,25.4321\n"
                                              ",14.5678,14.0678,25.1234,25.4321\n"
                                              ",14.5678,14.0678,25.1234,25.4321\n"
                                              "2026001,14.5678,14.0678,25.1234,25.4321\n");
        QCOMPARE(run.status, 0);
        QCOMPARE(recordsOf(run.output).size(), 6);
        QCOMPARE(run.errors,
                 QStringLiteral("注意：第6行的学号与第2行相同\n已计算 5 人，拒绝 0 人\n"));
    }

    void aWorkbookThatBreaksOffKeepsItsRows() {
        const Run run = runCommand(
            {"--experiment", "6", SheetData + QStringLiteral("/broken.xlsx")}, QByteArray());
        // A workbook that breaks off gives status 1. The rows read before the break are still
        // written: the header and one row.
        QCOMPARE(run.status, 1);
        QCOMPARE(recordsOf(run.output).size(), 2);
        QVERIFY2(
            run.errors.contains(QStringLiteral("读到这里就读不下去了：xl/worksheets/sheet1.xml 的 "
                                               "XML 有误")),
            qPrintable(run.errors));
    }

    void refusesAFolder() {
        const QTemporaryDir dir;
        const Run run = runCommand({"--experiment", "1", dir.path()}, QByteArray());
        QCOMPARE(run.status, 1);
        QCOMPARE(run.output, QByteArray());
        QCOMPARE(run.errors,
                 QStringLiteral("diheng grade: cannot read %1: it is a folder\n").arg(dir.path()));
    }

    void leavesTheWindowsDecimalSeparatorAsItWas() {
        // The window's separator is set to ',' before the run, and the value left afterwards is
        // kept in after. It is put back to '.' before any QCOMPARE, because a failing comparison
        // returns early and would leave ',' for the tests after it.
        numbers::setDecimalSeparator(u',');
        const Run run = runCommand({"--experiment", "6", "--standard1", "12.5"},
                                   "学号\n1,14.5678,14.0678,25.1234,25.4321\n");
        const QChar after = numbers::decimalSeparator();
        numbers::setDecimalSeparator(u'.');
        QCOMPARE(after, QChar(u','));
        // The standard is given with '.', and the result is written with '.', whatever the
        // window's separator.
        QCOMPARE(recordsOf(run.output).at(1), (QStringList{"1", "12.54", "3.33", ""}));
    }

    void refusesAFileItCannotRead() {
        const Run run = runCommand({QStringLiteral("--experiment"), QStringLiteral("1"),
                                    QStringLiteral("/nonexistent/class.csv")},
                                   "id\n");
        QCOMPARE(run.status, 1);
        QCOMPARE(run.output, QByteArray());
        QVERIFY2(run.errors.startsWith(
                     QStringLiteral("diheng grade: cannot read /nonexistent/class.csv: ")),
                 qPrintable(run.errors));
    }

    void helpExplainsEveryExperimentsColumns() {
        // The help goes to the output and not to standard error, with status 0. It must describe
        // the columns of each of the six experiments.
        const Run run = runCommand({QStringLiteral("--help")}, QByteArray());
        QCOMPARE(run.status, 0);
        const QString help = QString::fromUtf8(run.output);
        QVERIFY(help.startsWith(QStringLiteral("Usage: diheng grade --experiment N")));
        for (int experiment = 1; experiment <= 6; ++experiment)
            QVERIFY(help.contains(QStringLiteral("Experiment %1, ").arg(experiment)));
        QVERIFY(help.contains(QStringLiteral("碳酸钠的称量 / 初始质量 (g, 4 decimals)")));
        QVERIFY(help.contains(QStringLiteral("钙量的测定 / 滴定体积(平均值) (mL, 2 decimals)")));
        QVERIFY(help.contains(QStringLiteral("one or more standardisation groups")));
    }
};

DIHENG_TEST_MAIN(TestGrade)
#include "tst_grade.moc"
