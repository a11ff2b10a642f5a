// The grading command against the window: each row of readings is typed key
// by key into the real panel and computed there, and graded by the command;
// both must show the same results, relative errors and messages. Then the
// command's own failures: usage errors, and input that is no CSV.

#include "fixture.h"

#include "experiments/registry.h"
#include "grading/csv.h"
#include "grading/gradecommand.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QTemporaryDir>

using testsupport::FormFixture;

namespace {

const QString Header = QStringLiteral("学号");
const QString StudentId = QStringLiteral("2026001");

// What a run of the command gave.
struct Run {
    int status = -1;
    QByteArray output;
    QString errors;
};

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
    QStringList captions;
    QStringList values;
    // The numbers of the hint, one for each relative error; none without a
    // standard value.
    QStringList relativeErrors;
};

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

    void enterStandards(const QString &standard1, const QString &standard2) {
        if (standard1.isEmpty() && standard2.isEmpty())
            return;
        app::TForm1 &form = m_fixture.form();
        m_fixture.choose(form.N11);
        m_fixture.type(standard1);
        m_fixture.click(form.EntryEdit2);
        m_fixture.type(standard2);
        m_fixture.click(form.Button3);
    }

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

    WindowOutcome run(int experiment, const QStringList &readings) {
        app::TForm1 &form = m_fixture.form();
        open(experiment);
        const QList<toolkit::Edit *> all = {form.EntryEdit1, form.EntryEdit2, form.EntryEdit3,
                                            form.EntryEdit4, form.EntryEdit5, form.EntryEdit6};
        QList<toolkit::Edit *> fields;
        for (toolkit::Edit *edit : all) {
            if (edit)
                fields.append(edit);
        }
        const QList<QStringList> groups = rowGroups(experiment, readings);
        bool going = true;
        if (experiment == 5) {
            for (qsizetype g = 0; going && g + 1 < groups.size(); ++g) {
                for (int i = 0; going && i < 3; ++i)
                    going = typeInto(fields.at(i), groups.at(g).at(i));
                const bool last = g + 2 == groups.size();
                if (going)
                    going =
                        clickButton(last ? form.FinishButton.data() : form.NextGroupButton.data());
            }
            for (int i = 0; going && i < 3; ++i)
                going = typeInto(fields.at(3 + i), groups.last().at(i));
        } else {
            for (qsizetype i = 0; going && i < fields.size(); ++i)
                going = typeInto(fields.at(i), readings.at(i));
        }
        if (going)
            clickButton(form.CalcButton);
        collect();

        WindowOutcome outcome;
        outcome.message = m_message;
        if (!outcome.message.isEmpty())
            return outcome;
        const QStringList lines = form.ResultBox->lines();
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            if (!lines.at(i).isEmpty() && lines.at(i + 1).startsWith(QStringLiteral("    "))) {
                outcome.captions.append(lines.at(i));
                outcome.values.append(lines.at(i + 1).mid(4));
            }
        }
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
        const QList<toolkit::ShownMessage> messages = testsupport::takeMessages();
        if (m_message.isEmpty() && !messages.isEmpty())
            m_message = messages.first().text;
        return !m_message.isEmpty();
    }

    FormFixture &m_fixture;
    QString m_message;
};

void addRow(const char *name, int experiment, const QStringList &readings,
            const QString &error = QString(), const QString &standard1 = QString(),
            const QString &standard2 = QString()) {
    QTest::newRow(name) << experiment << readings << standard1 << standard2 << error;
}

} // namespace

class TestGrade : public QObject {
    Q_OBJECT

  private Q_SLOTS:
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
               "小数点后应有两位数字！(滴定体积(平均值))");
        addRow("1 zero mass", 1, {"0.0000", "15.2154", "24.85", "25.10"},
               "质量不能为零！(初始质量)");
        addRow("1 tiny mass", 1, {"16.5432", "1.2e-5", "24.85", "25.10"},
               "质量不能为零！(终了质量)");
        addRow("1 zero volume", 1, {"16.5432", "15.2154", "24.85", "0.00"},
               "滴定体积不能为零！(滴定体积(平均值))");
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
               "小数点后应有两位数字！(滴定体积(平均值))");

        addRow("3 worked example", 3,
               {"21.4732", "19.8174", "25.12", "14.3620", "14.1620", "28.90"}, {}, "5.69");
        addRow("3 no lead weighing", 3, {"21.4732", "", "25.12", "14.3620", "14.1620", "28.90"},
               "硝酸铅称量输入错误！");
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
               "小数点后应有四位数字！(初始质量)");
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
               "输入错误！(初始质量)");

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
               "小数点后应有两位数字！(滴定体积)");
        addRow("5 zero group volume", 5, QStringList{"15.2345", "15.0345", "0.00"} + sample,
               "滴定体积不能为零！(滴定体积)");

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
        QCOMPARE(run.status, 0);
        QCOMPARE(run.errors, QString());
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
        QCOMPARE(testsupport::takeMessages().size(), 0);
        const WindowOutcome shown = window.run(experiment, readings);

        const qsizetype errorColumns = experiment == 2 ? 2 : 1;
        const qsizetype resultColumns = header.size() - 2 - errorColumns;
        const QStringList values = row.mid(1, resultColumns);
        const QStringList relativeErrors = row.mid(1 + resultColumns, errorColumns);
        if (!error.isEmpty()) {
            // The window's message, then the field's label where it is about one.
            QVERIFY2(!shown.message.isEmpty(), "the window showed no message");
            QVERIFY2(error.startsWith(shown.message), qPrintable(shown.message));
            QCOMPARE(values, QStringList(resultColumns, QString()));
            QCOMPARE(relativeErrors, QStringList(errorColumns, QString()));
            return;
        }
        QCOMPARE(shown.message, QString());
        QCOMPARE(header.mid(1, resultColumns), shown.captions);
        QCOMPARE(values, shown.values);
        if (shown.relativeErrors.isEmpty())
            QCOMPARE(relativeErrors, QStringList(errorColumns, QString()));
        else
            QCOMPARE(relativeErrors, shown.relativeErrors);
    }

    void writesEveryRowInOrder() {
        const QByteArray csv = "\xEF\xBB\xBF"
                               "name,m1,m2,v1,v2\n"
                               "\"Li, Wei\",16.5432,15.2154,24.85,25.10\n"
                               "=cmd,16.5432,abc,24.85,25.10\n"
                               "Zhao,,,,\r\n";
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
        QCOMPARE(records.at(1).mid(5), (QStringList{"11.80", "-9.52", ""}));
    }

    void headerOnlyGivesHeaderOnly() {
        const Run run = runCommand({QStringLiteral("--experiment"), QStringLiteral("6")}, "学号\n");
        QCOMPARE(run.status, 0);
        QCOMPARE(QString::fromUtf8(run.output),
                 QStringLiteral("学号,镍的百分含量(%),相对误差(‰),错误\r\n"));
    }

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
        QTest::newRow("just too small") << "0.000009"
                                        << "标准值不可能如此小。";
        QTest::newRow("beyond a double") << "1e400"
                                         << "Floating point overflow.";
    }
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
        QApplication::clipboard()->setText(value);
        fixture.pressKey(Qt::Key_V, Qt::ControlModifier);
        fixture.click(fixture.form().Button3);
        const QList<toolkit::ShownMessage> shown = testsupport::takeMessages();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.first().text, message);
    }

    void acceptsTheSmallestStandard() {
        const Run run =
            runCommand({QStringLiteral("--experiment=1"), QStringLiteral("--standard1=0.00001"),
                        QStringLiteral("--standard2=")},
                       "id\n");
        QCOMPARE(run.status, 0);
        QCOMPARE(run.errors, QString());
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
        QTest::newRow("two files")
            << QStringList{"--experiment", "1", "a.csv", "b.csv"} << "unexpected argument 'b.csv'";
    }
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

    void refusesInputThatIsNoCsv_data() {
        QTest::addColumn<int>("experiment");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");
        const QByteArray header = "id,a,b,c,d\r\n";
        QTest::newRow("unterminated quote")
            << 1 << header + "1,16.5432,15.2154,24.85,25.10\r\n\"2,16.5432\r\n"
            << "line 3: unterminated quote";
        QTest::newRow("NUL byte") << 1
                                  << header + QByteArray("1,16.5432,15.2154,24.85,25.1\0\r\n", 31)
                                  << "line 2: NUL byte";
        QTest::newRow("invalid UTF-8") << 1 << header + "\xB3\xC2,16.5432,15.2154,24.85,25.10\n"
                                       << "line 2: invalid UTF-8";
        QTest::newRow("too few columns") << 1 << header + "1,16.5432,15.2154,24.85\n"
                                         << "line 2: too few columns: 4, experiment 1 needs 5";
        QTest::newRow("too many columns") << 1 << header + "1,16.5432,15.2154,24.85,25.10,x\n"
                                          << "line 2: too many columns: 6, experiment 1 needs 5";
        QTest::newRow("identifier only") << 6 << header + "1\n"
                                         << "line 2: too few columns: 1, experiment 6 needs 5";
        QTest::newRow("experiment 5 without a group")
            << 5 << header + "1,20.1234,20.0234,25.00\n"
            << "line 2: too few columns: 4, experiment 5 needs 4 + 3 for each group, at least 7";
        QTest::newRow("experiment 5 with part of a group")
            << 5 << header + "1,15.2345,15.0345,30.00,15.0345,20.1234,20.0234,25.00\n"
            << "line 2: wrong number of columns: 8, experiment 5 needs 4 + 3 for each group, "
               "at least 7";
        QTest::newRow("bad row after good ones")
            << 6 << header + "1,14.5678,14.0678,25.1234,25.4321\n2,14.5678\n"
            << "line 3: too few columns: 2, experiment 6 needs 5";
        QTest::newRow("empty input") << 1 << QByteArray() << "line 1: no header row";
    }
    void refusesInputThatIsNoCsv() {
        QFETCH(int, experiment);
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        const Run run =
            runCommand({QStringLiteral("--experiment"), QString::number(experiment)}, input);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.output, QByteArray());
        QCOMPARE(run.errors, QStringLiteral("diheng grade: ") + message + u'\n');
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
