// What the grading command keeps of a sheet's rows for after them: ids
// given twice and the refused rows' lines, in memory up to a budget and in
// temporary files beyond it. The answers must not depend on where the
// records were kept.

#include "../support/filesizelimit.h"
#include "grading/spool.h"

#include <QTest>

#include <map>

using grading::RepeatedIds;
using grading::SpooledLines;

namespace {

using Repeats = QList<std::pair<int, int>>;

Repeats repeatsOf(const QStringList &ids, std::size_t budget, bool *whole = nullptr) {
    RepeatedIds repeated(budget);
    for (qsizetype i = 0; i < ids.size(); ++i)
        repeated.add(ids.at(i), int(i + 2));
    Repeats found;
    const bool read = repeated.forEachRepeat([&found](int line, int earlier) {
        found.append({line, earlier});
    });
    if (whole)
        *whole = read;
    return found;
}

// Each line whose id an earlier line has, with the nearest such line, in the
// order of the lines, found the plain way.
Repeats expectedRepeats(const QStringList &ids) {
    Repeats expected;
    std::map<QString, int> lastLine;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (ids.at(i).isEmpty())
            continue;
        const int line = int(i + 2);
        if (const auto found = lastLine.find(ids.at(i)); found != lastLine.end())
            expected.append({line, found->second});
        lastLine[ids.at(i)] = line;
    }
    std::sort(expected.begin(), expected.end());
    return expected;
}

// A class of n students, every seventh id given again further down.
QStringList classIds(int students) {
    QStringList ids;
    for (int i = 0; i < students; ++i)
        ids.append(i % 7 == 3 && i > 10 ? QString::number(20260000 + i / 2)
                                        : QString::number(20260000 + i));
    return ids;
}

} // namespace

class TestSpool : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void repeatedIdsFoundWhereverKept_data() {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("budget");
        const QStringList few = {"2026001", "2026002", "",        "2026001",
                                 "张三",    "",        "2026001", "张三"};
        for (const int budget : {1, 2, 3, 5, 1000}) {
            QTest::addRow("few ids, %d in memory", budget) << few << budget;
            QTest::addRow("a class, %d in memory", budget) << classIds(500) << budget;
        }
        QTest::newRow("no id twice") << QStringList{"1", "2", "3"} << 1;
        QTest::newRow("only empty ids") << QStringList{"", "", ""} << 1;
        QTest::newRow("one id throughout") << QStringList(9, "2026001") << 2;
    }
    void repeatedIdsFoundWhereverKept() {
        QFETCH(QStringList, ids);
        QFETCH(int, budget);
        bool whole = false;
        const Repeats found = repeatsOf(ids, std::size_t(budget), &whole);
        QVERIFY(whole);
        QCOMPARE(found, expectedRepeats(ids));
    }

    // Many runs merged at once, each read a piece at a time.
    void manyRunsMerge() {
        const QStringList ids = classIds(60000);
        QCOMPARE(repeatsOf(ids, 100), expectedRepeats(ids));
    }

    // A disk that fills up: the records stay in memory and none is lost.
    void fullDiskKeepsEveryId() {
        if (!testsupport::FileSizeLimit::Available)
            QSKIP("this system has no file-size limit to fill a disk with");
        const QStringList ids = classIds(3000);
        Repeats found;
        {
            testsupport::FileSizeLimit limit(4096);
            found = repeatsOf(ids, 50);
        }
        QCOMPARE(found, expectedRepeats(ids));
    }

    void spooledLinesComeBackInOrder_data() {
        QTest::addColumn<int>("budget");
        QTest::newRow("all in memory") << 10 * 1024 * 1024;
        for (const int budget : {1, 7, 100, 70000})
            QTest::addRow("%d bytes in memory", budget) << budget;
    }
    void spooledLinesComeBackInOrder() {
        QFETCH(int, budget);
        SpooledLines lines(budget);
        QString expected;
        // Long enough that a piece read back ends inside a character.
        for (int i = 0; i < 20000; ++i) {
            const QString line =
                QStringLiteral("第%1行 E列“测定体积”：“24.5”小数点后应有两位数字！").arg(i + 2);
            lines.append(line);
            expected += line + u'\n';
        }
        QString read;
        QVERIFY(lines.read([&read](const QString &piece) { read += piece; }));
        QCOMPARE(read.size(), expected.size());
        QCOMPARE(read, expected);
    }

    void spooledLinesSurviveAFullDisk() {
        if (!testsupport::FileSizeLimit::Available)
            QSKIP("this system has no file-size limit to fill a disk with");
        QString expected;
        QString read;
        {
            testsupport::FileSizeLimit limit(5000);
            SpooledLines lines(1000);
            for (int i = 0; i < 2000; ++i) {
                const QString line = QStringLiteral("第%1行：质量不能为零！").arg(i + 2);
                lines.append(line);
                expected += line + u'\n';
            }
            QVERIFY(lines.read([&read](const QString &piece) { read += piece; }));
        }
        QCOMPARE(read, expected);
    }
};

QTEST_GUILESS_MAIN(TestSpool)
#include "tst_spool.moc"
