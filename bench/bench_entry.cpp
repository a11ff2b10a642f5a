// The number kernels per call (the reading conversion, the fixed-point
// formatting and FormatSignificant), and a whole entry of experiment 1 typed
// into the real window. bench_keys times each keystroke of every panel.

#include "fixture.h"

#include "numbers/numeric.h"
#include "numbers/significant.h"

#include <QApplication>

class BenchEntry : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void convertReading() {
        const QString text = QStringLiteral("16.5432");
        numbers::Extended sum = 0;
        QBENCHMARK {
            sum += numbers::StrToFloat(text);
        }
        QVERIFY(sum > 0);
    }

    void formatFixed() {
        using namespace numbers::literals;
        // An extended literal: the same value wherever long double is another format.
        const numbers::Extended value = 1.90476_ext;
        QString text;
        QBENCHMARK {
            text = numbers::FloatToStrF(value, 3, 2);
        }
        QCOMPARE(text, QStringLiteral("1.90"));
    }

    void formatResult() {
        QString text;
        QBENCHMARK {
            text = numbers::FormatSignificant(0.0501104, 5);
        }
        QCOMPARE(text, QStringLiteral("0.050110"));
    }

    void typeAndComputeExperiment1() {
        testsupport::FormFixture fixture;
        fixture.choose(fixture.form().experimentActions[0]);
        QBENCHMARK {
            fixture.click(fixture.form().Button2);
            fixture.type(QStringLiteral("16.543215.215424.8525.10"));
            fixture.pressKey(Qt::Key_Return);
        }
        QCOMPARE(fixture.form().ResultBox->lines().size(), 9);
    }
};

DIHENG_TEST_MAIN(BenchEntry)
#include "bench_entry.moc"
