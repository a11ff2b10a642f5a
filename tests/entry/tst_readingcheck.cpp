// What the reading fields' rules make of a whole text, without a window.

#include "entry/readingcheck.h"
#include "numbers/errors.h"

#include <QTest>

using entry::ReadingKind;
using entry::ReadingVerdict;

// The verdict as a line: "empty", "complete <value>", "refused <message>", or
// the floating-point error the text raises.
static QString verdictOf(const QString &text, ReadingKind kind) {
    try {
        const ReadingVerdict verdict = entry::judgeReading(text, kind);
        switch (verdict.status) {
        case ReadingVerdict::Empty:
            return QStringLiteral("empty");
        case ReadingVerdict::Complete:
            return QStringLiteral("complete ") +
                   QString::number(verdict.value, 'g', QLocale::FloatingPointShortest);
        case ReadingVerdict::Refused:
            return QStringLiteral("refused ") + verdict.message;
        }
    } catch (const numbers::FloatError &error) {
        return QStringLiteral("error ") + error.message();
    }
    return {};
}

class TestReadingCheck : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void verdict_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("mass");
        QTest::addColumn<QString>("verdict");

        QTest::newRow("empty mass") << "" << true << "empty";
        QTest::newRow("empty volume") << "" << false << "empty";
        QTest::newRow("mass") << "16.5432" << true << "complete 16.5432";
        QTest::newRow("volume") << "24.85" << false << "complete 24.85";
        QTest::newRow("no number") << "1.2.3" << true << "refused 输入错误！";
        QTest::newRow("a volume is no mass") << "24.85" << true << "refused 小数点后应有四位数字！";
        QTest::newRow("a mass is no volume")
            << "16.5432" << false << "refused 小数点后应有两位数字！";
        QTest::newRow("no point") << "16" << false << "refused 小数点后应有两位数字！";
        QTest::newRow("smallest mass") << "0.0001" << true << "complete 1e-04";
        QTest::newRow("zero mass") << "0.0000" << true << "refused 质量不能为零！";
        QTest::newRow("negative mass") << "-1.0000" << true << "refused 质量不能为零！";
        QTest::newRow("smallest volume") << "0.01" << false << "complete 0.01";
        QTest::newRow("zero volume") << "0.00" << false << "refused 滴定体积不能为零！";
        // Beyond a double but within the extended range: the error escapes, as
        // when the text is typed.
        QTest::newRow("overflow") << "1.0e999" << false << "error Floating point overflow";
        // Judged before the decimals: a number is a number whatever its form.
        QTest::newRow("overflow without decimals")
            << "1e999" << true << "error Floating point overflow";
    }

    void verdict() {
        QFETCH(QString, text);
        QFETCH(bool, mass);
        QFETCH(QString, verdict);

        QCOMPARE(verdictOf(text, mass ? ReadingKind::Mass : ReadingKind::Volume), verdict);
    }
};

QTEST_APPLESS_MAIN(TestReadingCheck)
#include "tst_readingcheck.moc"
