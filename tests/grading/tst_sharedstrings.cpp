// A workbook's shared strings held in memory up to a budget and in
// temporary files beyond it: every string comes back exactly as it went in,
// in whatever order the rows ask for them, and a file that fails is a
// failure that names it, never a wrong text.

#include "grading/sharedstrings.h"

#include "../support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <numeric>

using grading::SharedStringLimits;
using grading::SharedStrings;

namespace {

// Strings of every kind a class sheet has, some rarer kinds in between:
// ids, names in Chinese, empty strings, a character outside the BMP, and
// now and then a long comment, one of them longer than what a lookup reads
// from the file at a time.
QStringList classStrings(int count) {
    QStringList strings;
    for (int i = 0; i < count; ++i) {
        if (i % 7 == 3)
            strings.append(QString());
        else if (i % 5 == 1)
            strings.append(QStringLiteral("张三丰") + QString::number(i));
        else if (i % 997 == 500)
            strings.append(QString(i == 1500 ? 70000 : 3000, QChar(u'备')) + QString::number(i));
        else if (i % 13 == 2)
            strings.append(QStringLiteral("𠀋 李 %1").arg(i));
        else
            strings.append(QString::number(20260000 + i).rightJustified(10, u'0'));
    }
    return strings;
}

QList<qsizetype> lookupOrder(const QString &order, qsizetype count) {
    QList<qsizetype> indices(count);
    std::iota(indices.begin(), indices.end(), 0);
    if (order == u"backwards") {
        std::reverse(indices.begin(), indices.end());
    } else if (order == u"at random") {
        QRandomGenerator random(20260613);
        std::shuffle(indices.begin(), indices.end(), random);
    } else if (order == u"each twice in turns") {
        // Two columns of strings, the second a block further on.
        QList<qsizetype> turns;
        for (qsizetype i = 0; i + 1500 < count; ++i)
            turns << i << i + 1500 << i;
        indices = turns;
    }
    return indices;
}

qsizetype bytesInMemory(const QStringList &strings) {
    qsizetype bytes = 0;
    for (const QString &string : strings)
        bytes += string.size() * qsizetype(sizeof(QChar)) + qsizetype(sizeof(qsizetype));
    return bytes;
}

std::unique_ptr<SharedStrings> storeOf(const QStringList &strings,
                                       const SharedStringLimits &limits) {
    auto store = std::make_unique<SharedStrings>(limits);
    for (const QString &string : strings) {
        if (store->append(string) != SharedStrings::Added::Kept)
            return {};
    }
    return store->finish() ? std::move(store) : nullptr;
}

// Damage done to a file behind the store's back.
enum class Damage { TruncateText, TruncateEnds, OverwriteEnds };

} // namespace

class TestSharedStrings : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void givesEachStringBack_data() {
        QTest::addColumn<qsizetype>("budget");
        QTest::addColumn<QString>("order");

        const QStringList orders = {QStringLiteral("in order"), QStringLiteral("backwards"),
                                    QStringLiteral("at random"),
                                    QStringLiteral("each twice in turns")};
        const QList<std::pair<const char *, qsizetype>> budgets = {
            {"all in memory", qsizetype(1) << 30},
            {"all in files", 0},
            {"the first hundreds in memory", 8 * 1024}};
        for (const auto &[where, budget] : budgets) {
            for (const QString &order : orders)
                QTest::addRow("%s, %s", where, qPrintable(order)) << budget << order;
        }
    }
    void givesEachStringBack() {
        QFETCH(qsizetype, budget);
        QFETCH(QString, order);
        const QStringList strings = classStrings(5000);
        SharedStringLimits limits;
        limits.memoryBudget = budget;
        std::unique_ptr<SharedStrings> store = storeOf(strings, limits);
        QVERIFY(store);
        QCOMPARE(store->size(), strings.size());
        QCOMPARE(store->textFileName().isEmpty(), budget >= bytesInMemory(strings));
        for (const qsizetype index : lookupOrder(order, strings.size())) {
            const std::optional<QString> string = store->at(index);
            QVERIFY2(string, qPrintable(store->failure()));
            if (*string != strings.at(index))
                QFAIL(qPrintable(QStringLiteral("string %1 is “%2”, not “%3”")
                                     .arg(index)
                                     .arg(string->left(40), strings.at(index).left(40))));
        }
        QCOMPARE(store->failure(), QString());
    }

    // The string that would cross the budget goes to the file whole, and so
    // does every one after it, however small.
    void theStringAtTheBudgetGoesWholeToTheFile_data() {
        QTest::addColumn<qsizetype>("room");
        QTest::addColumn<qsizetype>("inMemory");

        // Each string takes 8 bytes for its end and 2 a character.
        const QStringList strings = {QStringLiteral("0012026"), QStringLiteral("张三"),
                                     QStringLiteral("0012027"), QString(), QStringLiteral("x")};
        QTest::newRow("exactly two strings") << qsizetype(22 + 12) << qsizetype(2);
        QTest::newRow("the third but one byte") << qsizetype(22 + 12 + 21) << qsizetype(2);
        QTest::newRow("exactly three strings") << qsizetype(22 + 12 + 22) << qsizetype(3);
        QTest::newRow("none") << qsizetype(21) << qsizetype(0);
    }
    void theStringAtTheBudgetGoesWholeToTheFile() {
        QFETCH(qsizetype, room);
        QFETCH(qsizetype, inMemory);
        const QStringList strings = {QStringLiteral("0012026"), QStringLiteral("张三"),
                                     QStringLiteral("0012027"), QString(), QStringLiteral("x")};
        SharedStringLimits limits;
        limits.memoryBudget = room;
        std::unique_ptr<SharedStrings> store = storeOf(strings, limits);
        QVERIFY(store);

        QFile text(store->textFileName());
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QString inFile = strings.mid(inMemory).join(QString());
        QCOMPARE(text.readAll(), QByteArray(reinterpret_cast<const char *>(inFile.utf16()),
                                            inFile.size() * qsizetype(sizeof(QChar))));
        QFile ends(store->endsFileName());
        QVERIFY(ends.open(QIODevice::ReadOnly));
        QCOMPARE(ends.size(), (strings.size() - inMemory) * qint64(sizeof(quint64)));

        for (qsizetype index : {inMemory, inMemory - 1, qsizetype(0), strings.size() - 1}) {
            if (index < 0)
                continue;
            QCOMPARE(store->at(index), std::optional<QString>(strings.at(index)));
        }
    }

    void theFilesGoWithTheStore() {
        SharedStringLimits limits;
        limits.memoryBudget = 0;
        QString textName;
        QString endsName;
        {
            std::unique_ptr<SharedStrings> store = storeOf({QStringLiteral("0012026")}, limits);
            QVERIFY(store);
            textName = store->textFileName();
            endsName = store->endsFileName();
            QVERIFY(QFile::exists(textName));
            QVERIFY(QFile::exists(endsName));
        }
        QVERIFY(!QFile::exists(textName));
        QVERIFY(!QFile::exists(endsName));
    }

    void refusesStringsBeyondTheLimit_data() {
        QTest::addColumn<qsizetype>("budget");
        QTest::newRow("in memory") << (qsizetype(1) << 30);
        QTest::newRow("in files") << qsizetype(0);
    }
    void refusesStringsBeyondTheLimit() {
        QFETCH(qsizetype, budget);
        SharedStringLimits limits;
        limits.memoryBudget = budget;
        // Three strings of 10 characters, 28 bytes each.
        limits.maximumBytes = 3 * 28;
        SharedStrings store(limits);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(store.append(QStringLiteral("202600000%1").arg(i)),
                     SharedStrings::Added::Kept);
        QCOMPARE(store.append(QStringLiteral("x")), SharedStrings::Added::TooLarge);
        QVERIFY(store.finish());
        QCOMPARE(store.size(), 3);
        QCOMPARE(store.at(2), std::optional<QString>(QStringLiteral("2026000002")));
    }

    // A full disk while the strings are written: the store says which file
    // it could not write.
    void aFileThatCannotBeWrittenIsNamed() {
        if (!testsupport::FileSizeLimit::Available)
            QSKIP("needs a file-size limit, as on POSIX systems");
        SharedStringLimits limits;
        limits.memoryBudget = 0;
        SharedStrings store(limits);
        SharedStrings::Added added = SharedStrings::Added::Kept;
        {
            const testsupport::FileSizeLimit limit(100 * 1024);
            for (int i = 0; i < 100000 && added == SharedStrings::Added::Kept; ++i)
                added = store.append(QStringLiteral("学号 %1").arg(i));
            if (added == SharedStrings::Added::Kept)
                added = store.finish() ? added : SharedStrings::Added::Failed;
        }
        QCOMPARE(added, SharedStrings::Added::Failed);
        QVERIFY2(store.failure().contains(store.textFileName()), qPrintable(store.failure()));
        QVERIFY2(store.failure().contains(QStringLiteral("写不进")), qPrintable(store.failure()));
    }

    // A temporary folder where no file can be made: the store names it.
    void aFolderWithoutRoomForTheFilesIsNamed() {
#ifndef Q_OS_UNIX
        QSKIP("sets the temporary folder through TMPDIR");
#else
        // A file where the folder should be: nothing can be made in it,
        // not even by root.
        QTemporaryDir folder;
        const QString missing = folder.filePath(QStringLiteral("not-a-folder"));
        QFile notAFolder(missing);
        QVERIFY(notAFolder.open(QIODevice::WriteOnly));
        notAFolder.close();
        const QByteArray saved = qgetenv("TMPDIR");
        const bool had = qEnvironmentVariableIsSet("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(missing));
        SharedStringLimits limits;
        limits.memoryBudget = 30;
        SharedStrings store(limits);
        const SharedStrings::Added first = store.append(QStringLiteral("0012026"));
        const SharedStrings::Added second = store.append(QStringLiteral("0012027"));
        had ? qputenv("TMPDIR", saved) : qunsetenv("TMPDIR");
        QCOMPARE(first, SharedStrings::Added::Kept);
        QCOMPARE(second, SharedStrings::Added::Failed);
        QVERIFY2(store.failure().startsWith(
                     QStringLiteral("共享字符串的临时文件在 %1 中建不起来：").arg(missing)),
                 qPrintable(store.failure()));
#endif
    }

    // A temporary file damaged after it was written (cut short, or its
    // records changed): the lookup fails and names the file, and gives no
    // other text instead.
    void aDamagedFileIsAFailureNamingIt_data() {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("text cut short") << Damage::TruncateText << "比写进去的短";
        QTest::newRow("ends cut short") << Damage::TruncateEnds << "比写进去的短";
        QTest::newRow("ends overwritten") << Damage::OverwriteEnds << "读出来与写进去的不同";
    }
    void aDamagedFileIsAFailureNamingIt() {
        QFETCH(Damage, damage);
        QFETCH(QString, reason);
        const QStringList strings = classStrings(3000);
        SharedStringLimits limits;
        limits.memoryBudget = 1024;
        std::unique_ptr<SharedStrings> store = storeOf(strings, limits);
        QVERIFY(store);
        const QString damaged =
            damage == Damage::TruncateText ? store->textFileName() : store->endsFileName();
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (damage == Damage::OverwriteEnds) {
            QVERIFY(file.seek(file.size() - 64));
            QCOMPARE(file.write(QByteArray(64, '\xFF')), 64);
        } else {
            QVERIFY(file.resize(file.size() / 2));
        }
        file.close();

        // An empty string needs nothing of the text file.
        qsizetype lastText = strings.size() - 1;
        while (strings.at(lastText).isEmpty())
            --lastText;
        const std::optional<QString> last = store->at(lastText);
        QVERIFY2(!last, qPrintable(last.value_or(QString()).left(40)));
        // The file as the system writes its name (C:\Users\... on Windows).
        QVERIFY2(store->failure().contains(QDir::toNativeSeparators(damaged)),
                 qPrintable(store->failure()));
        QVERIFY2(store->failure().contains(reason), qPrintable(store->failure()));
        // The strings in memory are still there.
        QCOMPARE(store->at(0), std::optional<QString>(strings.at(0)));
    }
};

QTEST_GUILESS_MAIN(TestSharedStrings)
#include "tst_sharedstrings.moc"
