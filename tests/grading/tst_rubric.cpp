// Marks by a rubric: each band at its edges, judged on the relative error as
// the output shows it, the larger of two errors, and every malformed rubric
// refused with the expected form.

#include "experiments/outcome.h"
#include "grading/gradedtable.h"
#include "grading/rubric.h"

#include <QTest>

using grading::Rubric;

namespace {

const QString Standard = QStringLiteral("1:100,2:90,3:80,5:60,else:40");

// Rubric::parse gives either a Rubric or a QString message. A refusal ends the whole run through
// qFatal, so every data row below can take its rubric as valid and never has to test for the
// message.
Rubric parsed(const QString &text) {
    auto rubric = Rubric::parse(text);
    if (const auto *message = std::get_if<QString>(&rubric))
        qFatal("rubric %s refused: %s", qPrintable(text), qPrintable(*message));
    return std::get<Rubric>(rubric);
}

} // namespace

class TestRubric : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Each row pairs a rubric, the figures as shown and the expected mark. Bounds are inclusive
    // and the sign is ignored: -1.00 is within 1 but -1.01 is not. The figure is read as a number
    // whatever its notation, so "1.23E+003" is 1230 and falls to the else band.
    void marksByShownFigure_data() {
        QTest::addColumn<QString>("rubric");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("mark");

        QTest::newRow("zero") << Standard << QStringList{"0.00"} << 100;
        QTest::newRow("exactly 1.00 is within 1") << Standard << QStringList{"1.00"} << 100;
        QTest::newRow("-1.00 is within 1") << Standard << QStringList{"-1.00"} << 100;
        QTest::newRow("1.01 is beyond 1") << Standard << QStringList{"1.01"} << 90;
        QTest::newRow("-1.01 is beyond 1") << Standard << QStringList{"-1.01"} << 90;
        QTest::newRow("exactly 2.00") << Standard << QStringList{"2.00"} << 90;
        QTest::newRow("exactly 5.00") << Standard << QStringList{"5.00"} << 60;
        QTest::newRow("5.01 is the rest") << Standard << QStringList{"5.01"} << 40;
        QTest::newRow("-113.00 is the rest") << Standard << QStringList{"-113.00"} << 40;
        QTest::newRow("scientific figure") << Standard << QStringList{"1.23E+003"} << 40;
        QTest::newRow("huge figure") << Standard << QStringList{"9.99E+300"} << 40;
        // Only the larger size decides: 0.50 and -2.50 make 2.50, which is above 2 and within 3,
        // so the mark is 80.
        QTest::newRow("larger of two decides") << Standard << QStringList{"0.50", "-2.50"} << 80;
        // The larger figure may come first: -4.99 is within 5, so 60, whatever 1.00 alone would
        // get.
        QTest::newRow("larger of two, first") << Standard << QStringList{"-4.99", "1.00"} << 60;
        QTest::newRow("decimal bounds")
            << QStringLiteral("0.5:100,1.25:70,else:0") << QStringList{"1.25"} << 70;
        // 0.51 is just above the 0.5 bound, so the next band, 1.25, gives 70. A two-decimal bound
        // is compared exactly.
        QTest::newRow("decimal bound exceeded")
            << QStringLiteral("0.5:100,1.25:70,else:0") << QStringList{"0.51"} << 70;
        // Blanks around the bound, the mark and each item are trimmed before parsing.
        QTest::newRow("blanks around items")
            << QStringLiteral(" 1 : 100 , else : 0 ") << QStringList{"0.99"} << 100;
    }
    void marksByShownFigure() {
        QFETCH(QString, rubric);
        QFETCH(QStringList, shown);
        QFETCH(int, mark);
        // markFor returns std::optional<int>, so the expected mark is wrapped to compare with it.
        QCOMPARE(parsed(rubric).markFor(shown), std::optional<int>(mark));
    }

    // A relative error of 1.005 ‰ computed as the hint computes it: the mark
    // is the band of the figure the instructor reads, whichever way it
    // rounded.
    void markAgreesWithRoundedFigure_data() {
        // Each result sits 1.005 ‰ from its standard, e.g. (1.001005 − 1.0) / 1.0 = 0.001005.
        // Shown to two decimals this is a rounding tie, so binary rounding may show either
        // neighbour.
        QTest::addColumn<double>("result");
        QTest::addColumn<double>("standard");
        QTest::newRow("1.005 per mille") << 1.001005 << 1.0;
        QTest::newRow("1.005 per mille of 0.2") << 0.200201 << 0.2;
        QTest::newRow("-1.005 per mille") << 0.998995 << 1.0;
    }
    void markAgreesWithRoundedFigure() {
        QFETCH(double, result);
        QFETCH(double, standard);
        // The figure comes from the same function the hint uses, so the test judges the text an
        // instructor sees and not the underlying double.
        const QString shown = experiments::relativeErrorFigure(result, standard);
        QVERIFY2(shown == "1.00" || shown == "1.01" || shown == "-1.00" || shown == "-1.01",
                 qPrintable(shown));
        // endsWith catches both "1.00" and "-1.00", which fall in band 1 and give 100. "±1.01"
        // exceeds bound 1 and gives 90. The mark must follow the displayed figure whichever way it
        // rounded.
        const int expected = shown.endsWith(QStringLiteral("1.00")) ? 100 : 90;
        QCOMPARE(parsed(Standard).markFor({shown}), std::optional<int>(expected));
    }

    // markFor must give no mark when any figure is absent or unreadable, even if another figure in
    // the list parses (the "1.00" beside "").
    void noMarkWithoutFigure_data() {
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("no figure") << QStringList{};
        QTest::newRow("empty figure") << QStringList{""};
        QTest::newRow("one of two empty") << QStringList{"1.00", ""};
        QTest::newRow("no number") << QStringList{"abc"};
    }
    void noMarkWithoutFigure() {
        QFETCH(QStringList, shown);
        QCOMPARE(parsed(Standard).markFor(shown), std::nullopt);
    }

    // Each row pairs a rubric with a fragment its message must contain. Bounds must rise strictly,
    // so a repeated bound is refused just like a falling one. An item is split at its first colon,
    // so with semicolons the whole tail "100;else:40" becomes the mark. An empty rubric is
    // reported as one empty item.
    void refusesMalformedRubric_data() {
        QTest::addColumn<QString>("rubric");
        QTest::addColumn<QString>("fault");

        QTest::newRow("empty") << ""
                               << "is no BOUND:MARK";
        QTest::newRow("no else") << "1:100,2:90"
                                 << "'else:MARK' is missing";
        QTest::newRow("else only") << "else:40"
                                   << "no band before 'else'";
        QTest::newRow("else not last") << "1:100,else:40,2:90"
                                       << "'else' must come last";
        QTest::newRow("bounds decreasing") << "2:90,1:100,else:40"
                                           << "bound '1' is not above";
        QTest::newRow("bounds repeated") << "1:100,1:90,else:40"
                                         << "bound '1' is not above";
        QTest::newRow("bound zero") << "0:100,else:40"
                                    << "bound '0' is no number above 0";
        QTest::newRow("bound negative") << "-1:100,else:40"
                                        << "bound '-1' is no number";
        QTest::newRow("bound with three decimals")
            << "1.005:100,else:40"
            << "bound '1.005' is no number above 0 with at most two";
        QTest::newRow("bound no number") << "one:100,else:40"
                                         << "bound 'one'";
        QTest::newRow("mark above 100") << "1:101,else:40"
                                        << "mark '101' is no whole number";
        QTest::newRow("mark negative") << "1:100,else:-5"
                                       << "mark '-5'";
        QTest::newRow("mark decimal") << "1:99.5,else:40"
                                      << "mark '99.5'";
        QTest::newRow("mark missing") << "1:100,else:"
                                      << "mark ''";
        QTest::newRow("empty item") << "1:100,,else:40"
                                    << "'' is no BOUND:MARK";
        QTest::newRow("semicolons") << "1:100;else:40"
                                    << "mark '100;else:40'";
        QTest::newRow("no colon") << "1=100,else:40"
                                  << "'1=100' is no BOUND:MARK";
    }
    // Besides naming the fault, every message must carry Rubric::expectedForm(), and that form
    // must quote the Standard rubric, so a refused user sees a working example.
    void refusesMalformedRubric() {
        QFETCH(QString, rubric);
        QFETCH(QString, fault);
        const auto parsedRubric = Rubric::parse(rubric);
        const auto *message = std::get_if<QString>(&parsedRubric);
        QVERIFY(message);
        QVERIFY2(message->contains(fault), qPrintable(*message));
        QVERIFY2(message->contains(Rubric::expectedForm()), qPrintable(*message));
        QVERIFY(Rubric::expectedForm().contains(Standard));
    }

    // Repeated marks are listed once: bands 1 and 2 both give 100, band 3 and else both give 80,
    // so only two entries remain.
    void listsEachMarkOnce() {
        QCOMPARE(parsed(QStringLiteral("1:100,2:100,3:80,else:80")).marks(), (QList<int>{100, 80}));
        QCOMPARE(parsed(Standard).marks(), (QList<int>{100, 90, 80, 60, 40}));
    }

    // The marks column goes after the last relative error; a refused row
    // and a row without a figure get none.
    void addsMarksColumn() {
        using grading::ColumnKind;
        // The table has two relative-error columns and a message column, which tests that the mark
        // goes after the last relative error rather than at the end.
        grading::GradedTable table;
        table.columns = {{"学号", ColumnKind::Copied},
                         {"总量", ColumnKind::Result},
                         {"总量相对误差(‰)", ColumnKind::RelativeError},
                         {"钙量相对误差(‰)", ColumnKind::RelativeError},
                         {"错误", ColumnKind::Message}};
        // Row 1 has relative errors 0.99 and -2.01; the larger size, 2.01, is above 2 and within
        // 3, so its mark is 80. The second row carries a message and empty figures, and the third
        // has a result but no figures.
        table.rows = {{{"1", "0.1872", "0.99", "-2.01", ""}, 2, false, -1},
                      {{"2", "", "", "", "输入错误！"}, 3, true, 3},
                      {{"3", "0.1872", "", "", ""}, 4, false, -1}};
        // withMarks returns a new table; the marks column is inserted at index 4, so the message
        // column moves to index 5.
        const grading::GradedTable marked = grading::withMarks(table, parsed(Standard));
        QCOMPARE(marked.columns.at(4).heading, QStringLiteral("成绩"));
        QCOMPARE(marked.columns.at(4).kind, ColumnKind::Mark);
        // The trailing "" is the message cell, now sixth, which shows the insertion shifted every
        // later cell.
        QCOMPARE(marked.rows.at(0).cells, (QStringList{"1", "0.1872", "0.99", "-2.01", "80", ""}));
        QCOMPARE(marked.rows.at(1).cells.at(4), QString());
        // messageOf must still find the message after the shift, so it cannot rely on the old
        // column index.
        QCOMPARE(marked.messageOf(marked.rows.at(1)), QStringLiteral("输入错误！"));
        QCOMPARE(marked.rows.at(2).cells.at(4), QString());
    }
};

// Builds main() with a non-GUI application object, since nothing here needs a display.
QTEST_GUILESS_MAIN(TestRubric)
#include "tst_rubric.moc"
