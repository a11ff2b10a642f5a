// The class summary against a class computed by hand: the counts, each
// result's statistics printed with its own digits, the relative errors'
// bands and the marks.

#include "grading/gradedtable.h"
#include "grading/rubric.h"
#include "grading/summary.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <numeric>

using grading::ColumnKind;
using grading::GradedTable;

namespace {

// Four students computed and one refused. By hand: the mean of 0.1008,
// 0.1012, 0.1010 and 0.1006 is 0.1009; the squares about it sum to 2.0e-7,
// so s = sqrt(2.0e-7 / 3) = 2.582e-4 and RSD = 2.559 ‰; the median is
// (0.1008 + 0.1010) / 2 = 0.1009. Largest errors 2.27, 0.99, 1.00, 5.01.
GradedTable handClass() {
    // Five rows: four computed, as traced above, and one refused that counts as a student and a
    // refusal but adds to no statistic, band or mark.
    GradedTable table;
    // Only the two Result columns get statistics, in column order. The RelativeError column feeds
    // the error bands, and the Copied and Message columns are only carried along.
    table.columns = {{"学号", ColumnKind::Copied},
                     {"盐酸的浓度(mol/L)", ColumnKind::Result},
                     {"氢氧化钠的浓度(mol/L)", ColumnKind::Result},
                     {"相对误差(‰)", ColumnKind::RelativeError},
                     {"错误", ColumnKind::Message}};
    // The number after the cells is the line a refusal is reported by. The refused row's 5, not
    // its id 3, is what refusedLines and the printed summary show.
    table.rows = {{{"1", "0.1008", "69.80", "2.27", ""}, 2, false, -1},
                  {{"2", "0.1012", "70.10", "-0.99", ""}, 3, false, -1},
                  {{"3", "", "", "", "质量不能为零！(终了质量)"}, 5, true, 2},
                  {{"4", "0.1010", "69.50", "1.00", ""}, 6, false, -1},
                  {{"5", "0.1006", "70.00", "-5.01", ""}, 7, false, -1}};
    return table;
}

// Rubric::parse yields a variant, and std::get throws if it holds anything but a Rubric. By
// countsMarks, the keys are limits on the relative error and include their bound: 1.00 earns 100.
grading::Rubric rubric() {
    return std::get<grading::Rubric>(
        grading::Rubric::parse(QStringLiteral("1:100,2:90,5:60,else:40")));
}

} // namespace

class TestSummary : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void countsStudents() {
        const grading::Summary summary = grading::summarise(handClass());
        QCOMPARE(summary.students, 5);
        QCOMPARE(summary.graded, 4);
        QCOMPARE(summary.refused, 1);
        QCOMPARE(summary.refusedLines, QList<int>{5});
    }

    void computesStatisticsByHand() {
        const grading::Summary summary = grading::summarise(handClass());
        // One entry per Result column; the refused row's empty cells leave a count of 4.
        QCOMPARE(summary.results.size(), 2);
        const grading::ColumnStatistics &column = summary.results.at(0);
        QCOMPARE(column.heading, QStringLiteral("盐酸的浓度(mol/L)"));
        QCOMPARE(column.count, 4);
        // Every row shows four significant digits, e.g. 0.1008, since leading zeros do not count.
        QCOMPARE(column.significantDigits, 4);
        // Qt Test compares doubles fuzzily in QCOMPARE, so the mean need only agree with 0.1009 to
        // about twelve significant digits.
        QCOMPARE(column.mean, 0.1009);
        // The sample deviation divides by n − 1 = 3, as in the hand computation above.
        QVERIFY(qAbs(column.standardDeviation - 2.5819888974716e-4) < 1e-15);
        QCOMPARE(column.median, 0.1009);
        QCOMPARE(column.minimum, 0.1006);
        QCOMPARE(column.maximum, 0.1012);
        QCOMPARE(column.meanText, QStringLiteral("0.1009"));
        // The deviation 2.58e-4 is printed with as many decimals as the mean's text, here four, so
        // it rounds to 0.0003. The relative deviation 2.559 ‰ gets two decimals.
        QCOMPARE(column.standardDeviationText, QStringLiteral("0.0003"));
        QCOMPARE(column.relativeDeviationText, QStringLiteral("2.56"));
        QCOMPARE(column.medianText, QStringLiteral("0.1009"));
        QCOMPARE(column.minimumText, QStringLiteral("0.1006"));
        QCOMPARE(column.maximumText, QStringLiteral("0.1012"));

        // 69.80, 70.10, 69.50, 70.00: mean 69.85, s = sqrt(0.21 / 3) = 0.2646,
        // RSD 3.79 ‰, median (69.80 + 70.00) / 2 = 69.90; the extremes as shown.
        const grading::ColumnStatistics &content = summary.results.at(1);
        // The same rule on the second column: the mean has two decimals, so s = 0.2646 prints as
        // 0.26, and RSD = 0.2646 / 69.85 × 1000 = 3.788 prints as 3.79.
        QCOMPARE(content.meanText, QStringLiteral("69.85"));
        QCOMPARE(content.standardDeviationText, QStringLiteral("0.26"));
        QCOMPARE(content.relativeDeviationText, QStringLiteral("3.79"));
        QCOMPARE(content.medianText, QStringLiteral("69.90"));
        QCOMPARE(content.minimumText, QStringLiteral("69.50"));
        QCOMPARE(content.maximumText, QStringLiteral("70.10"));
    }

    // Two passes keep the spread of values far from zero: the one-pass sum
    // of squares loses it entirely here.
    void staysExactFarFromZero() {
        GradedTable table;
        table.columns = {{"学号", ColumnKind::Copied}, {"m", ColumnKind::Result}};
        table.rows = {{{"1", "100000000.1"}, 2, false, -1},
                      {{"2", "100000000.2"}, 3, false, -1},
                      {{"3", "100000000.3"}, 4, false, -1}};
        // Deviations from the mean are −0.1, 0 and 0.1; their squares sum to 0.02, and 0.02 / 2
        // gives s = 0.1. The raw squares would sum to about 3e16, where a double's spacing is 4,
        // far coarser than 0.02.
        const grading::ColumnStatistics column = grading::summarise(table).results.at(0);
        QVERIFY2(qAbs(column.standardDeviation - 0.1) < 1e-7,
                 qPrintable(QString::number(column.standardDeviation, 'g', 17)));
        // Both texts keep the one decimal the rows show.
        QCOMPARE(column.meanText, QStringLiteral("100000000.2"));
        QCOMPARE(column.standardDeviationText, QStringLiteral("0.1"));
    }

    // The summary keeps each value as a double and prints the median of an
    // odd count as its row shows it: plain figures rebuilt from the double
    // with their decimals, any other text kept whole.
    void medianPrintsAsItsRowShowsIt_data() {
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("median");
        QTest::newRow("trailing zero kept")
            << QStringList{"0.05011", "0.050110", "0.050120"} << "0.050110";
        QTest::newRow("whole number") << QStringList{"7", "12", "100"} << "12";
        QTest::newRow("negative") << QStringList{"-3.50", "-2.25", "1.00"} << "-2.25";
        QTest::newRow("exponent form")
            << QStringList{"9.87E+002", "1.23E+003", "4.56E+003"} << "1.23E+003";
        // Rebuilding this text from its double would lose digits, so the row's text is kept whole.
        QTest::newRow("more digits than a double holds")
            << QStringList{"0.1", "0.12345678901234567", "0.2"} << "0.12345678901234567";
        QTest::newRow("negative zero") << QStringList{"-1.00", "-0.00", "1.00"} << "-0.00";
        // The blanks stay in the median text, while the value still reads as 2.5.
        QTest::newRow("blanks around") << QStringList{"1.5", " 2.50 ", "3.5"} << " 2.50 ";
        // Equal values in the order of the rows, as a stable sort keeps them:
        // the middle one of three equal values is the second row's.
        QTest::newRow("equal values") << QStringList{"2.5", "2.50", "2.500"} << "2.50";
        // Sorted, this gives 2.50 (row 2), 2.5 (row 3), then 9. The middle is row 3's text, so
        // equal values keep their row order even when a larger value comes first.
        QTest::newRow("equal after larger") << QStringList{"9", "2.50", "2.5"} << "2.5";
    }
    void medianPrintsAsItsRowShowsIt() {
        QFETCH(QStringList, shown);
        QFETCH(QString, median);
        GradedTable table;
        table.columns = {{"学号", ColumnKind::Copied}, {"m", ColumnKind::Result}};
        for (qsizetype i = 0; i < shown.size(); ++i)
            table.rows.append({{QString::number(i + 1), shown.at(i)}, int(i + 2), false, -1});
        const grading::ColumnStatistics column = grading::summarise(table).results.at(0);
        QCOMPARE(column.count, int(shown.size()));
        QCOMPARE(column.medianText, median);
        QCOMPARE(column.median, median.toDouble());
    }

    // The extremes print as the first smallest and the last largest row
    // show them.
    void extremesPrintAsTheirRowsShowThem() {
        GradedTable table;
        table.columns = {{"学号", ColumnKind::Copied}, {"m", ColumnKind::Result}};
        table.rows = {{{"1", "1.0"}, 2, false, -1},
                      {{"2", "3.0"}, 3, false, -1},
                      {{"3", "1.00"}, 4, false, -1},
                      {{"4", "3.00"}, 5, false, -1}};
        const grading::ColumnStatistics column = grading::summarise(table).results.at(0);
        // 1.0 and 1.00 are equal: the minimum takes the first row's text, and the maximum the last
        // equal row's, 3.00 over 3.0.
        QCOMPARE(column.minimumText, QStringLiteral("1.0"));
        QCOMPARE(column.maximumText, QStringLiteral("3.00"));
        // An even count has no middle row: (1.00 + 3.0) / 2 = 2 is rebuilt as 2.00.
        QCOMPARE(column.medianText, QStringLiteral("2.00"));
    }

    // The summary keeps the distinct values with their counts; its median
    // must be the one a stable sort of every row gives, for classes with
    // many equal values, values shown two ways, signs and zeros.
    void medianAsAStableSortOfTheRowsGivesIt_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("spread");
        QTest::newRow("one row") << 1 << 10;
        QTest::newRow("two rows") << 2 << 10;
        // Spread 7 draws hundredths from −3 to 3, so about 2000 rows share seven values, and each
        // odd count puts the middle on a different tie.
        for (int rows = 2001; rows < 2021; rows += 2)
            QTest::addRow("few values, %d rows", rows) << rows << 7;
        QTest::newRow("few values, even") << 2000 << 7;
        // Spread 100000 draws values from −500.00 to 499.99, mostly distinct.
        QTest::newRow("many values, odd") << 999 << 100000;
        QTest::newRow("many values, even") << 1000 << 100000;
    }
    void medianAsAStableSortOfTheRowsGivesIt() {
        QFETCH(int, rows);
        QFETCH(int, spread);
        // Seeding from the data row's parameters draws the same class on every run.
        QRandomGenerator random(quint32(rows * 31 + spread));
        GradedTable table;
        table.columns = {{"学号", ColumnKind::Copied}, {"m", ColumnKind::Result}};
        QStringList shown;
        for (int i = 0; i < rows; ++i) {
            const int hundredths = random.bounded(spread) - spread / 2;
            QString text = QString::number(hundredths / 100.0, 'f', 2);
            // Now and then the same value shown with one decimal more.
            if (random.bounded(5) == 0)
                text += u'0';
            shown.append(text);
            table.rows.append({{QString::number(i + 1), text}, i + 2, false, -1});
        }
        QList<qsizetype> order(rows);
        std::iota(order.begin(), order.end(), 0);
        // This is the reference: row indexes sorted by value with a stable sort, so equal values
        // keep row order whether shown as 0.01 or 0.010.
        std::stable_sort(order.begin(), order.end(), [&shown](qsizetype a, qsizetype b) {
            return shown.at(a).toDouble() < shown.at(b).toDouble();
        });
        const grading::ColumnStatistics column = grading::summarise(table).results.at(0);
        // For an odd count this is the middle, e.g. 2001 / 2 = 1000; for an even count it is the
        // upper of the two middles.
        const qsizetype middle = rows / 2;
        if (rows % 2 == 1) {
            QCOMPARE(column.medianText, shown.at(order.at(middle)));
        } else {
            // For an even count only the average's double is checked, not its text.
            const double median = (shown.at(order.at(middle - 1)).toDouble() +
                                   shown.at(order.at(middle)).toDouble()) /
                                  2;
            QCOMPARE(column.median, median);
        }
        QCOMPARE(column.minimumText, shown.at(order.first()));
        QCOMPARE(column.count, rows);
        double sum = 0;
        for (const QString &text : shown)
            sum += text.toDouble();
        // The mean is compared fuzzily with a plain sum in row order, so the summary may add in
        // another order.
        QCOMPARE(column.mean, sum / rows);
    }

    void oneValueHasNoSpread() {
        GradedTable table;
        table.columns = {{"学号", ColumnKind::Copied}, {"m", ColumnKind::Result}};
        table.rows = {{{"1", "0.050110"}, 2, false, -1}};
        // With one value n − 1 is zero, so both spread texts are empty, while the mean keeps the
        // row's text.
        const grading::ColumnStatistics column = grading::summarise(table).results.at(0);
        QCOMPARE(column.meanText, QStringLiteral("0.050110"));
        QCOMPARE(column.standardDeviationText, QString());
        QCOMPARE(column.relativeDeviationText, QString());
    }

    void countsErrorBands() {
        const grading::Summary summary = grading::summarise(handClass());
        QVERIFY(summary.errorBands);
        // The bands are cumulative: −0.99 and 1.00 fall within 1 ‰ and also within 2 ‰, 2.27 joins
        // them within 5 ‰, and −5.01 lies beyond. The refused row's empty error falls in no band.
        QCOMPARE(summary.errorBands->within1, 2);
        QCOMPARE(summary.errorBands->within2, 2);
        QCOMPARE(summary.errorBands->within5, 3);
        QCOMPARE(summary.errorBands->beyond5, 1);
    }

    void countsMarks() {
        const grading::Rubric marks = rubric();
        const grading::Summary summary =
            grading::summarise(grading::withMarks(handClass(), marks), &marks);
        QVERIFY(summary.hasMarks);
        QCOMPARE(summary.marks.size(), 4);
        // Errors −0.99 and 1.00 get 100, none lies between 1 and 2, 2.27 gets 60 and −5.01 gets
        // the else mark 40. The marks are listed in rubric order, and a zero count is kept.
        const QList<std::pair<int, int>> expected = {{100, 2}, {90, 0}, {60, 1}, {40, 1}};
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(summary.marks.at(i).mark, expected.at(i).first);
            QCOMPARE(summary.marks.at(i).students, expected.at(i).second);
        }
        // The refused row gets no mark.
        QCOMPARE(summary.unmarked, 1);
    }

    void printsSummary() {
        const grading::Rubric marks = rubric();
        const QString text = grading::summaryText(
            grading::summarise(grading::withMarks(handClass(), marks), &marks));
        const QStringList expected = {
            "学生：5",
            "已计算：4",
            "被拒绝：1（第 5 行）",
            "盐酸的浓度(mol/L)：人数 4，平均值 0.1009，标准偏差 0.0003，相对标准偏差 2.56‰，"
            "中位数 0.1009，最小值 0.1006，最大值 0.1012",
            "氢氧化钠的浓度(mol/L)：人数 4，平均值 69.85，标准偏差 0.26，相对标准偏差 3.79‰，"
            "中位数 69.90，最小值 69.50，最大值 70.10",
            "相对误差在 ±1‰ 以内：2，±2‰ 以内：2，±5‰ 以内：3，超过 ±5‰：1",
            "成绩：100 分 2 人，90 分 0 人，60 分 1 人，40 分 1 人，无成绩 1 人",
            ""};
        // The text ends in a newline, hence the final empty element.
        QCOMPARE(text.split(u'\n'), expected);
    }

    void printsSignificantDigits_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("text");
        QTest::newRow("five digits below 0.1") << 0.05011 << 5 << "0.050110";
        QTest::newRow("four digits") << 69.8 << 4 << "69.80";
        // Rounding carries into the next decade, and three digits are then counted there: 0.100,
        // not 0.10.
        QTest::newRow("rounded into the next decade") << 0.09996 << 3 << "0.100";
        // An integer part longer than the digits asked for is printed whole, rounded to units, not
        // in exponent form.
        QTest::newRow("integer part longer than digits") << 12345.6 << 3 << "12346";
        QTest::newRow("zero") << 0.0 << 3 << "0.00";
        QTest::newRow("negative") << -2.345 << 3 << "-2.35";
    }
    void printsSignificantDigits() {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(QString, text);
        QCOMPARE(grading::withSignificantDigits(value, digits), text);
    }

    void countsShownDigits_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("digits");
        // Zeros before the first non-zero digit do not count, while trailing zeros do: 0.050110
        // has 5.
        QTest::newRow("leading zeros do not count") << "0.050110" << 5;
        QTest::newRow("trailing zero counts") << "69.80" << 4;
        QTest::newRow("100.00") << "100.00" << 5;
        // Only the mantissa's digits count, never the exponent's, as 5.0e-3 with 2 shows too.
        QTest::newRow("scientific") << "1.23E+003" << 3;
        QTest::newRow("negative") << "-9.52" << 3;
        // An all-zero value counts its zeros after the point, and a lone 0 counts 1.
        QTest::newRow("zero") << "0.00" << 2;
        QTest::newRow("no number") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("blanks around") << " 0.0500 " << 3;
        QTest::newRow("plus sign") << "+12.5" << 3;
        QTest::newRow("point first") << ".050" << 2;
        QTest::newRow("point last") << "120." << 3;
        QTest::newRow("zeros both sides of the point") << "00.00700" << 3;
        QTest::newRow("whole zero") << "0" << 1;
        QTest::newRow("small exponent") << "5.0e-3" << 2;
        // Any text that is not wholly one number counts 0, as here with a broken exponent;
        // surrounding blanks and a sign are allowed.
        QTest::newRow("exponent without digits") << "1.5E+" << 0;
        QTest::newRow("point alone") << "." << 0;
        QTest::newRow("sign alone") << "-" << 0;
        QTest::newRow("text after") << "1.5x" << 0;
        QTest::newRow("two points") << "1.5.2" << 0;
    }
    void countsShownDigits() {
        QFETCH(QString, shown);
        QFETCH(int, digits);
        QCOMPARE(grading::significantDigitsOf(shown), digits);
    }
};

QTEST_GUILESS_MAIN(TestSummary)
#include "tst_summary.moc"
