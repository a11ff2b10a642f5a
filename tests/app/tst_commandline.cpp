// The command line, read before any application object exists: the options
// that only print, usage errors, and a start without any display; first as
// the decision it makes, then on the real program in an empty environment.

#include "fixture.h"

#include "app/commandline.h"
#include "app/programinfo.h"
#include "grading/gradecommand.h"

#include <QProcess>
#include <QTemporaryDir>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The outcome of one reading of the command line, with what it printed.
struct Reading {
    // The decision readCommandLine returns: whether to open the window and, when it does not, the
    // exit status.
    app::Start start;
    // What readCommandLine wrote to its output stream; err holds what it wrote to its error
    // stream.
    QString out;
    QString err;
};

// Copies the arguments, calls readCommandLine with two string streams that capture its output and
// error text, and returns the decision with both texts.
Reading read(const QStringList &arguments, const app::DisplayEnvironment &environment) {
    std::vector<std::string> texts;
    for (const QString &argument : arguments)
        texts.push_back(argument.toStdString());
    // The views are built only after texts is complete, because push_back can move the strings and
    // leave earlier views dangling.
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    std::ostringstream out;
    std::ostringstream err;
    const app::Start start = app::readCommandLine(views, environment, out, err);
    return {start, QString::fromStdString(out.str()), QString::fromStdString(err.str())};
}

// Built from the program's own usage text and version, so the expectations follow them.
// VersionLine is "diheng", one space, the version and a newline.
const QString Usage = QString::fromStdString(app::usageText());
const QString VersionLine =
    QStringLiteral("diheng %1\n").arg(QString::fromUtf8(app::Version.data(), app::Version.size()));

// What the program finished with, run with exactly the environment given.
struct Run {
    // -1 stays for a run that timed out or did not exit normally, because runProgram then returns
    // a default Run; no row expects -1.
    int status = -1;
    QString out;
    QString err;
};

// The environment of a program started with none: only the sanitizers'
// settings of a sanitizer build are passed on.
QProcessEnvironment emptyEnvironment() {
    // The environment starts empty, so no DISPLAY, WAYLAND_DISPLAY, platform or locale variable
    // reaches the program.
    QProcessEnvironment environment;
    const QProcessEnvironment inherited = QProcessEnvironment::systemEnvironment();
    for (const QString &name : inherited.keys()) {
        // Copies names ending in SAN_OPTIONS, such as ASAN_OPTIONS or UBSAN_OPTIONS, so sanitizer
        // settings survive.
        if (name.endsWith(QLatin1String("SAN_OPTIONS")))
            environment.insert(name, inherited.value(name));
    }
    return environment;
}

Run runProgram(const QStringList &arguments) {
    QProcess process;
    process.setProcessEnvironment(emptyEnvironment());
    process.start(QStringLiteral(DIHENG_PROGRAM), arguments);
    // Waits up to 60 seconds. On timeout the process is killed and waited for before the default
    // Run is returned.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // A crash also returns the default Run, so it cannot be mistaken for a real exit code.
    if (process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

// Lets DisplayEnvironment be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(app::DisplayEnvironment)

class TestCommandLine : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Each row pairs an argument list with the exact standard output expected. Every option that
    // prints ends the program with status 0 and writes nothing to standard error.
    void optionsThatPrintEndTheProgram_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("out");

        QTest::newRow("--help") << QStringList{"--help"} << Usage;
        QTest::newRow("-h") << QStringList{"-h"} << Usage;
        QTest::newRow("--version") << QStringList{"--version"} << VersionLine;
        // A Qt option and its value are passed over before --version is reached.
        QTest::newRow("after a Qt option")
            << QStringList{"-style", "fusion", "--version"} << VersionLine;
        // Only the first printing option is acted on.
        QTest::newRow("first one wins") << QStringList{"--version", "--help"} << VersionLine;
    }
    // No display is needed to print: the environment has none.
    void optionsThatPrintEndTheProgram() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, out);
        // The display environment is empty, so printing must not depend on a display.
        const Reading reading = read(arguments, {});
        QVERIFY(!reading.start.openWindow);
        QCOMPARE(reading.start.exitStatus, 0);
        QCOMPARE(reading.out, out);
        QCOMPARE(reading.err, QString());
    }

    void usageErrorsNameTheArgument_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");

        // Each message quotes the argument exactly as given, even when short options are run
        // together or a value is attached.
        QTest::newRow("unknown long option")
            << QStringList{"--verbose"} << "diheng: unknown option '--verbose'\n";
        QTest::newRow("unknown short option")
            << QStringList{"-x"} << "diheng: unknown option '-x'\n";
        QTest::newRow("options run together")
            << QStringList{"-hv"} << "diheng: unknown option '-hv'\n";
        QTest::newRow("option with a value")
            << QStringList{"--help=all"} << "diheng: unknown option '--help=all'\n";
        QTest::newRow("a word") << QStringList{"report"}
                                << "diheng: unexpected argument 'report'\n";
        QTest::newRow("a file name") << QStringList{"readings.txt", "--help"}
                                     << "diheng: unexpected argument 'readings.txt'\n";
        // -platform needs a value, so with none after it the error is a missing value, not an
        // unknown option.
        QTest::newRow("Qt option without its value")
            << QStringList{"-platform"} << "diheng: missing value after '-platform'\n";
        QTest::newRow("a word after a Qt option") << QStringList{"-style", "fusion", "readings.txt"}
                                                  << "diheng: unexpected argument 'readings.txt'\n";
        QTest::newRow("unknown after a Qt option")
            << QStringList{"-style", "fusion", "--bogus"} << "diheng: unknown option '--bogus'\n";
    }
    void usageErrorsNameTheArgument() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // A display is present, so only the arguments can cause the failure. Status is 2, and
        // standard error holds the message, an empty line and the usage text.
        const Reading reading = read(arguments, {"", ":0", ""});
        QVERIFY(!reading.start.openWindow);
        QCOMPARE(reading.start.exitStatus, 2);
        QCOMPARE(reading.out, QString());
        QCOMPARE(reading.err, message + QLatin1Char('\n') + Usage);
    }

    void windowOpensWhereItCanBeShown_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<app::DisplayEnvironment>("environment");
        QTest::addColumn<bool>("opens");

        const QStringList none;
        using Env = app::DisplayEnvironment;
        // As the rows use it, DisplayEnvironment holds a platform name, an X11 display and a
        // Wayland display, in that order.
        QTest::newRow("X11 display") << none << Env{"", ":0", ""} << true;
        QTest::newRow("Wayland display") << none << Env{"", "", "wayland-0"} << true;
        QTest::newRow("no display") << none << Env{} << false;
        QTest::newRow("xcb without display") << none << Env{"xcb", "", ""} << false;
        QTest::newRow("wayland without display") << none << Env{"wayland", "", ""} << false;
        // Text after the colon does not change the platform, so "xcb:nograb" still needs a
        // display.
        QTest::newRow("xcb with options without display")
            << none << Env{"xcb:nograb", "", ""} << false;
        QTest::newRow("offscreen") << none << Env{"offscreen", "", ""} << true;
        QTest::newRow("minimal") << none << Env{"minimal", "", ""} << true;
        // A semicolon list names platforms to try; offscreen needs no display, so this list can
        // open.
        QTest::newRow("list falling back to offscreen")
            << none << Env{"wayland;offscreen", "", ""} << true;
        QTest::newRow("-platform offscreen")
            << QStringList{"-platform", "offscreen"} << Env{} << true;
        QTest::newRow("--platform offscreen")
            << QStringList{"--platform", "offscreen"} << Env{} << true;
        // The platform given on the command line overrides the environment's: xcb with no display
        // fails although the environment names offscreen.
        QTest::newRow("-platform xcb over offscreen")
            << QStringList{"-platform", "xcb"} << Env{"offscreen", "", ""} << false;
        // -display supplies an X11 display by itself.
        QTest::newRow("-display") << QStringList{"-display", ":1"} << Env{} << true;
        // "-style=fusion", with its value attached, is accepted, unlike "--help=all".
        QTest::newRow("Qt options") << QStringList{"-style", "fusion", "-reverse", "-style=fusion"}
                                    << Env{"", ":0", ""} << true;
    }
    void windowOpensWhereItCanBeShown() {
        QFETCH(QStringList, arguments);
        QFETCH(app::DisplayEnvironment, environment);
        QFETCH(bool, opens);
        const Reading reading = read(arguments, environment);
        QCOMPARE(reading.start.openWindow, opens);
        QCOMPARE(reading.out, QString());
        if (opens) {
            QCOMPARE(reading.err, QString());
            return;
        }
        // When no window opens, status is 1 and standard error is exactly one line. It starts with
        // the no-display message and mentions xvfb-run diheng.
        QCOMPARE(reading.start.exitStatus, 1);
        QCOMPARE(reading.err.count(QLatin1Char('\n')), 1);
        QVERIFY(reading.err.endsWith(QLatin1Char('\n')));
        QVERIFY2(reading.err.startsWith(QStringLiteral("diheng: no display")),
                 qPrintable(reading.err));
        QVERIFY2(reading.err.contains(QStringLiteral("xvfb-run diheng")), qPrintable(reading.err));
    }

    // errStart is a prefix of the expected standard error; an empty errStart means standard error
    // must stay empty.
    void programAnswersWithoutDisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("errStart");

        QTest::newRow("--help") << QStringList{"--help"} << 0 << Usage << QString();
        QTest::newRow("--version") << QStringList{"--version"} << 0 << VersionLine << QString();
        QTest::newRow("unknown option")
            << QStringList{"--frobnicate"} << 2 << QString()
            << QStringLiteral("diheng: unknown option '--frobnicate'\n\n") + Usage;
        // No arguments, and the empty environment has no display, so the expected status is 1.
        QTest::newRow("no display")
            << QStringList{} << 1 << QString() << QStringLiteral("diheng: no display");
        QTest::newRow("grade --help")
            << QStringList{"grade", "--help"} << 0 << grading::gradeHelp() << QString();
        // The grade subcommand prints its own messages with the prefix "diheng grade:" and
        // requires --experiment.
        QTest::newRow("grade without experiment")
            << QStringList{"grade"} << 2 << QString()
            << QStringLiteral("diheng grade: missing option '--experiment'\n");
        QTest::newRow("grade of a file that is not there")
            << QStringList{"grade", "--experiment", "1", "/nonexistent/class.csv"} << 1 << QString()
            << QStringLiteral("diheng grade: cannot read /nonexistent/class.csv");
    }

    // The grading command in the real program, without any display: the
    // class from a file and from its standard input.
    void gradeRunsWithoutDisplay_data() {
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("file") << true;
        QTest::newRow("standard input") << false;
    }
    void gradeRunsWithoutDisplay() {
        QFETCH(bool, fromFile);
        // A header and two students, with CRLF line ends. The second student's first two values
        // are equal (14.5678 twice), and the expected output leaves that row's result columns
        // empty and fills its error column.
        const QByteArray csv = "学号,a,b,c,d\r\n"
                               "2026001,14.5678,14.0678,25.1234,25.4321\r\n"
                               "2026002,14.5678,14.5678,25.1234,25.4321\r\n";
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The non-ASCII file name must still be read while no locale is set in the program's
        // environment.
        const QString path = dir.filePath(QStringLiteral("班级.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(csv);
        file.close();

        QStringList arguments = {"grade", "--experiment", "6", "--standard1", "12.5"};
        QProcess process;
        process.setProcessEnvironment(emptyEnvironment());
        // With fromFile the path is passed as an argument; otherwise the same file is fed to
        // standard input and no path is given.
        if (fromFile)
            arguments.append(path);
        else
            process.setStandardInputFile(path);
        process.start(QStringLiteral(DIHENG_PROGRAM), arguments);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // Standard error is compared before the exit code, so any error text shows in the failure.
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
                 QStringLiteral("学号,镍的百分含量(%),相对误差(‰),错误\r\n"
                                "2026001,12.54,3.33,\r\n"
                                "2026002,,,错误！样品的质量为零\r\n"));
    }
    // The program itself, started with nothing in its
    // environment: no display, no platform, no locale.
    void programAnswersWithoutDisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, errStart);
        // A timeout or a crash yields status -1, which fails this comparison.
        const Run run = runProgram(arguments);
        QCOMPARE(run.status, status);
        QCOMPARE(run.out, out);
        if (errStart.isEmpty())
            QCOMPARE(run.err, QString());
        else
            QVERIFY2(run.err.startsWith(errStart), qPrintable(run.err));
        // An exit with status 1 must explain itself on exactly one line.
        if (status == 1)
            QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    }
};

DIHENG_TEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
