// The grading window's table and histogram over classes graded by the
// grading command's code, without the window.

#include "app/grading/classgrading.h"
#include "app/grading/classreport.h"
#include "app/grading/errorchart.h"
#include "app/grading/gradingmodel.h"
#include "app/grading/roworder.h"

#include <QApplication>
#include <QColor>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace app::gradingwindow;

namespace {

// Four students under the header of experiment 1, with two copied columns before the readings.
// 2026003's final mass 15.612 has only three decimals, so it is refused unless decimals are
// padded. 2026004's line lacks the last reading, so it is refused in every setting. 2026001 and
// 2026002 are graded.
const QByteArray ClassCsv = "学号,姓名,碳酸钠初始质量,碳酸钠终了质量,标定体积,测定体积\r\n"
                            "2026001,张三,16.5432,15.2154,24.85,25.10\r\n"
                            "2026002,李四,17.0211,15.7420,24.60,25.05\r\n"
                            "2026003,王五,16.8843,15.612,24.75,25.00\r\n"
                            "2026004,赵六,16.5432,15.2154,24.85\r\n";

// Settings under which the sheet grades as the tests expect: experiment 1, 学号 and 姓名 copied,
// standard value 0.1010 and a five-band rubric. By the marks checked below, an error of 2.27‰
// lands in the 3:80 band, and one of -26.60‰ goes past the 5 band to the else mark, 40. std::get
// throws if the rubric text fails to parse, so any edit to it must stay valid.
ClassSettings standardSettings() {
    ClassSettings settings;
    settings.experiment = 1;
    settings.sheet.idColumns = 2;
    settings.standards.Standard1 = 0.1010;
    // The value counts only with its flag set; noBinsWithoutStandardValue clears both, and then
    // the class has no relative errors.
    settings.standards.Standard1Set = true;
    settings.rubric = std::get<grading::Rubric>(
        grading::Rubric::parse(QStringLiteral("1:100,2:90,3:80,5:60,else:40")));
    return settings;
}

// A graded table made by hand: one column of each kind that sorts
// differently, and the rows' cells as given.
grading::GradedTable handMadeTable(const QList<QStringList> &rows) {
    // Rows given here must list their cells in the column order set below, with the message last.
    grading::GradedTable table;
    // The four kinds are copied text, reading, relative error and message. One table therefore
    // exercises text order, numeric order, numbers-before-empty order and the refused flag.
    table.columns = {{QStringLiteral("学号"), grading::ColumnKind::Copied},
                     {QStringLiteral("测定体积"), grading::ColumnKind::Reading},
                     {QStringLiteral("相对误差(‰)"), grading::ColumnKind::RelativeError},
                     {QStringLiteral("错误"), grading::ColumnKind::Message}};
    for (const QStringList &cells : rows) {
        grading::StudentRow row;
        row.cells = cells;
        // A row counts as refused exactly when its message cell is not empty. last() needs at
        // least one cell, so every row given must have one.
        row.refused = !cells.last().isEmpty();
        table.rows.append(row);
    }
    return table;
}

// Turns row indices, as shownRows returns them, into the ids in each row's first cell, so
// expectations read as student ids rather than positions.
QStringList idsOf(const grading::GradedTable &table, const QList<int> &rows) {
    QStringList ids;
    for (const int row : rows)
        ids.append(table.rows.at(row).cells.first());
    return ids;
}

// Finds a column by its heading text. It returns -1 when no heading matches, which makes every
// index built from it invalid.
int columnOf(const GradingModel &model, const QString &heading) {
    for (int column = 0; column < model.columnCount(); ++column) {
        if (model.headerData(column, Qt::Horizontal).toString() == heading)
            return column;
    }
    return -1;
}

} // namespace

class GradingModelTest : public QObject {
    Q_OBJECT

  private:
    // Keeps the written sheet on disk for the whole run; the directory is removed when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    // Loaded once and shared: each test grades it afresh into its own model, so no test sees
    // another's settings.
    LoadedSheet m_sheet;

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QFile file(m_dir.filePath(QStringLiteral("class.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ClassCsv);
        file.close();
        // loadSheet returns a variant; checking the alternative first turns a load failure into a
        // test failure instead of a bad_variant_access exception.
        auto loaded = loadSheet(file.fileName());
        QVERIFY(std::holds_alternative<LoadedSheet>(loaded));
        m_sheet = std::get<LoadedSheet>(loaded);
    }

    void guessesExperimentAndIdColumnsFromHeader() {
        QCOMPARE(guessExperiment(m_sheet), 1);
        QCOMPARE(guessIdColumns(m_sheet, 1), 2);
    }

    void showsEveryColumnOfTheGradedClass() {
        GradingModel model;
        model.setGradedClass(gradeClass(m_sheet, standardSettings()));
        // Refused rows stay in the model: all four students are rows.
        QCOMPARE(model.rowCount(), 4);
        // The six sheet columns in their order, then the computed concentrations, the relative
        // error, the mark and the message.
        const QStringList expected{"学号",
                                   "姓名",
                                   "碳酸钠初始质量",
                                   "碳酸钠终了质量",
                                   "标定体积",
                                   "测定体积",
                                   "碳酸钠的浓度(mol/L)",
                                   "盐酸的浓度(mol/L)",
                                   "氢氧化钠的浓度(mol/L)",
                                   "相对误差(‰)",
                                   "成绩",
                                   "错误"};
        QStringList headings;
        for (int column = 0; column < model.columnCount(); ++column)
            headings.append(model.headerData(column, Qt::Horizontal).toString());
        QCOMPARE(headings, expected);
        // The figures of the grading command's documented example.
        QCOMPARE(model.index(0, columnOf(model, "碳酸钠的浓度(mol/L)")).data().toString(),
                 QStringLiteral("0.050110"));
        QCOMPARE(model.index(0, columnOf(model, "相对误差(‰)")).data().toString(),
                 QStringLiteral("2.27"));
        QCOMPARE(model.index(0, columnOf(model, "成绩")).data().toString(), QStringLiteral("80"));
        QCOMPARE(model.index(1, columnOf(model, "成绩")).data().toString(), QStringLiteral("40"));
        QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("2"));
    }

    void marksRefusedRowAndItsFaultyCell() {
        GradingModel model;
        model.setGradedClass(gradeClass(m_sheet, standardSettings()));
        // Row 2 is 2026003, refused for the three decimals of its final mass; this is the column
        // its message points at.
        const int faulty = columnOf(model, "碳酸钠终了质量");
        const QModelIndex fault = model.index(2, faulty);
        const QModelIndex other = model.index(2, 0);
        const QString message = QStringLiteral("小数点后应有四位数字！(终了质量)");
        QCOMPARE(model.index(2, columnOf(model, "错误")).data().toString(), message);
        // The refused flag is on every cell of the row, here checked on the id cell.
        QVERIFY(other.data(GradingModel::RefusedRole).toBool());
        QCOMPARE(other.data(Qt::ToolTipRole).toString(), message);
        QCOMPARE(fault.data(Qt::ToolTipRole).toString(), message);
        // Not by colour alone: an icon on the row and on the cell at fault.
        QVERIFY(!other.data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(!fault.data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(model.index(2, 1).data(Qt::DecorationRole).isNull());
        // The faulty cell is told apart from the rest of the refused row by colour, by bold weight
        // and by an accessible description carrying the message.
        QVERIFY(fault.data(Qt::BackgroundRole).value<QColor>() !=
                other.data(Qt::BackgroundRole).value<QColor>());
        QVERIFY(fault.data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(fault.data(Qt::AccessibleDescriptionRole).toString().contains(message));
        // A graded row is plain.
        QVERIFY(!model.index(0, faulty).data(GradingModel::RefusedRole).toBool());
        QVERIFY(model.index(0, faulty).data(Qt::BackgroundRole).isNull());
        QVERIFY(model.index(0, 0).data(Qt::DecorationRole).isNull());
        // A row with a missing column is refused by itself.
        QVERIFY(model.index(3, 0).data(GradingModel::RefusedRole).toBool());
        QVERIFY(!model.index(3, columnOf(model, "错误")).data().toString().isEmpty());
    }

    void filters_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QStringList>("ids");
        // The mode goes through an int column because QTest columns take plain types; the limit,
        // in permille, matters only for BeyondLimit.
        QTest::newRow("everyone") << int(GradingFilter::All) << 0.0
                                  << QStringList{"2026001", "2026002", "2026003", "2026004"};
        QTest::newRow("refused only")
            << int(GradingFilter::RefusedOnly) << 0.0 << QStringList{"2026003", "2026004"};
        // BeyondLimit compares the size of the error: -26.60 passes a limit of 2 just as 2.27
        // does.
        QTest::newRow("beyond 2 permille")
            << int(GradingFilter::BeyondLimit) << 2.0 << QStringList{"2026001", "2026002"};
        // The limit is strict: an error equal to it is not beyond, while 2.26 lets 2.27 through.
        QTest::newRow("beyond 2.27 is not 2.27")
            << int(GradingFilter::BeyondLimit) << 2.27 << QStringList{"2026002"};
        QTest::newRow("beyond 2.26")
            << int(GradingFilter::BeyondLimit) << 2.26 << QStringList{"2026001", "2026002"};
        QTest::newRow("beyond 30") << int(GradingFilter::BeyondLimit) << 30.0 << QStringList{};
    }

    void filters() {
        QFETCH(int, mode);
        QFETCH(double, limit);
        QFETCH(QStringList, ids);
        GradingModel model;
        model.setGradedClass(gradeClass(m_sheet, standardSettings()));
        GradingFilter filter;
        filter.setSourceModel(&model);
        filter.setMode(GradingFilter::Mode(mode), limit);
        QStringList shown;
        for (int row = 0; row < filter.rowCount(); ++row)
            shown.append(filter.index(row, 0).data().toString());
        QCOMPARE(shown, ids);
    }

    void sortsNumbersAsNumbers_data() {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QStringList>("ids");
        // Refused rows have empty errors, which sort after every number ascending and before them
        // descending. Between themselves they keep the sheet's order both ways, 2026003 before
        // 2026004.
        QTest::newRow("relative error ascending")
            << "相对误差(‰)" << Qt::AscendingOrder
            << QStringList{"2026002", "2026001", "2026003", "2026004"};
        QTest::newRow("relative error descending")
            << "相对误差(‰)" << Qt::DescendingOrder
            << QStringList{"2026003", "2026004", "2026001", "2026002"};
        QTest::newRow("id descending") << "学号" << Qt::DescendingOrder
                                       << QStringList{"2026004", "2026003", "2026002", "2026001"};
    }

    void sortsNumbersAsNumbers() {
        QFETCH(QString, heading);
        QFETCH(Qt::SortOrder, order);
        QFETCH(QStringList, ids);
        GradingModel model;
        model.setGradedClass(gradeClass(m_sheet, standardSettings()));
        GradingFilter filter;
        filter.setSourceModel(&model);
        filter.sort(columnOf(model, heading), order);
        QStringList shown;
        for (int row = 0; row < filter.rowCount(); ++row)
            shown.append(filter.index(row, 0).data().toString());
        QCOMPARE(shown, ids);
    }

    // Drives the ordering on its own, on a hand-made table, without a model: a column index, a
    // direction, a filter and a limit give the row indices shown.
    void ordersRowsByEachColumn_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<int>("filter");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QStringList>("ids");
        const auto up = Qt::AscendingOrder;
        const auto down = Qt::DescendingOrder;
        const int all = int(RowFilter::All);
        // A column of -1, or one past the table, ignores the direction and leaves the sheet's
        // order.
        QTest::newRow("no column: the sheet's order")
            << -1 << up << all << 0.0 << QStringList{"b", "a", "d", "c", "e"};
        QTest::newRow("column not there: the sheet's order")
            << 7 << down << all << 0.0 << QStringList{"b", "a", "d", "c", "e"};
        QTest::newRow("texts ascending")
            << 0 << up << all << 0.0 << QStringList{"a", "b", "c", "d", "e"};
        // 9.99 before 24.00 as a number, not after it as a text; 25.10,
        // 25.1 and 25.10 are one number, in the sheet's order both ways.
        QTest::newRow("numbers ascending, ties in the sheet's order")
            << 1 << up << all << 0.0 << QStringList{"c", "e", "b", "a", "d"};
        QTest::newRow("numbers descending, ties in the sheet's order")
            << 1 << down << all << 0.0 << QStringList{"b", "a", "d", "e", "c"};
        // Numbers before texts: the empty errors of refused rows come last
        // ascending, first descending, in the sheet's order.
        QTest::newRow("errors ascending")
            << 2 << up << all << 0.0 << QStringList{"d", "b", "e", "a", "c"};
        QTest::newRow("errors descending")
            << 2 << down << all << 0.0 << QStringList{"a", "c", "e", "b", "d"};
        QTest::newRow("refused only, by error descending")
            << 2 << down << int(RowFilter::RefusedOnly) << 0.0 << QStringList{"a", "c"};
        // Filtering comes before ordering: d (-12.00) and e (3.10) exceed 2‰, then sort by volume,
        // 24.00 before 25.10.
        QTest::newRow("beyond 2 permille by volume")
            << 1 << up << int(RowFilter::BeyondLimit) << 2.0 << QStringList{"e", "d"};
        // With the limit at 3.10 exactly, e is no longer beyond it and only d remains.
        QTest::newRow("beyond 3.10 is not 3.10")
            << 1 << up << int(RowFilter::BeyondLimit) << 3.10 << QStringList{"d"};
    }

    void ordersRowsByEachColumn() {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        QFETCH(int, filter);
        QFETCH(double, limit);
        QFETCH(QStringList, ids);
        // Rows a and c have messages and so are refused. b and d share the volume 25.10, and a's
        // 25.1 equals it as a number.
        const grading::GradedTable table = handMadeTable({
            {"b", "25.10", "1.50", ""},
            {"a", "25.1", "", "读数错误"},
            {"d", "25.10", "-12.00", ""},
            {"c", "9.99", "", "读数错误"},
            {"e", "24.00", "3.10", ""},
        });
        // The order is computed once from the table; fits must accept the table it was built from
        // before shownRows uses it.
        const RowOrder rows = rowOrder(table);
        QVERIFY(rows.fits(table));
        // shownRows takes the limit in hundredths of a permille. llround rounds to the nearest, so
        // 3.10 gives 310 even though 3.10 * 100 is not exactly 310 as a double, and 2.0 gives 200.
        QCOMPARE(idsOf(table, shownRows(rows, column, order, RowFilter(filter),
                                        std::llround(limit * 100))),
                 ids);
    }

    void sortAndFilterTogetherThroughTheProxy() {
        GradingModel model;
        model.setGradedClass(gradeClass(m_sheet, standardSettings()));
        GradingFilter filter;
        filter.setSourceModel(&model);
        // Sort first, then filter: the proxy keeps the descending order of ids among the two
        // refused rows it still shows.
        filter.sort(columnOf(model, "学号"), Qt::DescendingOrder);
        filter.setMode(GradingFilter::RefusedOnly);
        QCOMPARE(filter.rowCount(), 2);
        QCOMPARE(filter.index(0, 0).data().toString(), QStringLiteral("2026004"));
        QCOMPARE(filter.index(1, 0).data().toString(), QStringLiteral("2026003"));
        // Each shown row maps to its student and back; the row's header is
        // its line in the sheet.
        for (int row = 0; row < filter.rowCount(); ++row) {
            // Column 2 is 碳酸钠初始质量 here; mapping to the source and back must land on the same proxy
            // index.
            const QModelIndex source = filter.mapToSource(filter.index(row, 2));
            QCOMPARE(source.data(), filter.index(row, 2).data());
            QCOMPARE(filter.mapFromSource(source), filter.index(row, 2));
            QCOMPARE(filter.headerData(row, Qt::Vertical),
                     model.headerData(source.row(), Qt::Vertical));
        }
        // 2026001 is graded, so the RefusedOnly proxy has no row for it and maps its source index
        // to an invalid one.
        QVERIFY(!filter.mapFromSource(model.index(0, 0)).isValid());
        QCOMPARE(filter.headerData(0, Qt::Horizontal).toString(), QStringLiteral("学号"));
    }

    void regradingKeepsTheViewOnItsStudent() {
        GradingModel model;
        model.setGradedClass(gradeClass(m_sheet, standardSettings()));
        GradingFilter filter;
        filter.setSourceModel(&model);
        const int error = columnOf(model, "相对误差(‰)");
        // Sorting descending by error puts the empty errors of refused rows first, in the sheet's
        // order.
        filter.sort(error, Qt::DescendingOrder);
        // The refused 2026003 and 2026004 first, then 2026001 (2.27) and
        // 2026002 (-26.60).
        QPersistentModelIndex held = filter.index(2, error);
        QCOMPARE(filter.index(2, 0).data().toString(), QStringLiteral("2026001"));
        QSignalSpy reset(&filter, &QAbstractItemModel::modelReset);
        QSignalSpy layout(&filter, &QAbstractItemModel::layoutChanged);
        // 15.612 read as 15.6120: 2026003 is graded and sorts among the
        // numbers.
        ClassSettings settings = standardSettings();
        settings.sheet.padDecimals = true;
        // Regrading into the same model must update rows in place, with no reset and exactly one
        // layout change, so persistent indexes and the view's state survive.
        model.setGradedClass(gradeClass(m_sheet, settings));
        QCOMPARE(reset.size(), 0);
        QCOMPARE(layout.size(), 1);
        QCOMPARE(filter.index(0, 0).data().toString(), QStringLiteral("2026004"));
        // 2026003 now has an error below -26.60, so it sorts last; the loop checks that rows 1 to
        // 3 strictly descend.
        QCOMPARE(filter.index(3, 0).data().toString(), QStringLiteral("2026003"));
        for (int row = 1; row < 3; ++row)
            QVERIFY(filter.index(row, error).data().toDouble() >
                    filter.index(row + 1, error).data().toDouble());
        QVERIFY(held.isValid());
        QCOMPARE(filter.index(held.row(), 0).data().toString(), QStringLiteral("2026001"));
        QCOMPARE(held.data(), filter.index(held.row(), error).data());
        // Filtered out, it lets go.
        filter.setMode(GradingFilter::RefusedOnly);
        QCOMPARE(filter.rowCount(), 1);
        QVERIFY(!held.isValid());
        // The proxy is flat: the root has children while any row is shown, and a row has none.
        QVERIFY(filter.hasChildren());
        QVERIFY(!filter.hasChildren(filter.index(0, 0)));
        // No error here exceeds 1000‰, so nothing is shown and the root has no children.
        filter.setMode(GradingFilter::BeyondLimit, 1000);
        QCOMPARE(filter.rowCount(), 0);
        QVERIFY(!filter.hasChildren());
    }

    void binsHoldEveryGradedStudentOnce() {
        const GradedClass graded = gradeClass(m_sheet, standardSettings());
        // Only graded students with a relative error go into bins; the two refused students appear
        // in none.
        const QList<ErrorBin> bins = errorBins(graded.table);
        QVERIFY(!bins.isEmpty());
        // At most 24 bins, all of one width.
        QVERIFY(bins.size() <= 24);
        QStringList students;
        for (const ErrorBin &bin : bins) {
            QCOMPARE(bin.to - bin.from, bins.first().to - bins.first().from);
            students += bin.students;
        }
        students.sort();
        QCOMPARE(students, (QStringList{"2026001", "2026002"}));
        // -26.60 and 2.27 each in the bin that holds it; zero is an edge.
        for (const ErrorBin &bin : bins) {
            if (bin.students.contains("2026001"))
                QVERIFY(bin.from <= 2.27 && 2.27 < bin.to);
            if (bin.students.contains("2026002"))
                QVERIFY(bin.from <= -26.60 && -26.60 < bin.to);
        }
        const double width = bins.first().to - bins.first().from;
        // The first bin starts on a whole multiple of the width, so every edge is a multiple of it
        // and zero falls on an edge instead of inside a bin.
        QCOMPARE(std::remainder(bins.first().from, width), 0.0);
    }

    void noBinsWithoutStandardValue() {
        ClassSettings settings = standardSettings();
        // With no standard value and no rubric, concentrations can still be computed but no
        // relative error can, so there is nothing to bin.
        settings.standards = {};
        settings.rubric.reset();
        const GradedClass graded = gradeClass(m_sheet, settings);
        QVERIFY(errorBins(graded.table).isEmpty());
        ErrorChart chart;
        chart.showClass(graded);
        QCOMPARE(chart.binsTable()->rowCount(), 0);
    }

    void binOfThousandsListsTheFirstStudentsAndTheCount() {
        grading::GradedTable table = handMadeTable({});
        // A thousand graded students with the same error, 1.00, so one bin holds them all.
        for (int i = 0; i < 1000; ++i)
            table.rows.append({{QString::number(10000 + i), "25.10", "1.00", ""}, i + 2});
        const QList<ErrorBin> bins = errorBins(table);
        const auto full = std::find_if(bins.begin(), bins.end(),
                                       [](const ErrorBin &bin) { return !bin.students.isEmpty(); });
        QVERIFY(full != bins.end());
        QCOMPARE(full->students.size(), 1000);
        // The listing starts with the first ids and ends at 10199, the 200th, followed by the
        // total; the count column still shows all 1000.
        QVERIFY(full->listing.startsWith(QStringLiteral("10000、10001、")));
        QVERIFY(full->listing.endsWith(QStringLiteral("10199……等 1000 人")));
        ErrorChart chart;
        GradedClass graded;
        graded.table = table;
        // Bins passed in are shown as given; graded carries only the table.
        chart.showClass(graded, bins);
        QCOMPARE(chart.binsTable()->item(int(full - bins.begin()), 1)->text(),
                 QStringLiteral("1000"));
        QCOMPARE(chart.binsTable()->item(int(full - bins.begin()), 2)->text(), full->listing);
    }

    void chartTextAlternativeListsTheBins() {
        const GradedClass graded = gradeClass(m_sheet, standardSettings());
        ErrorChart chart;
        chart.showClass(graded);
        // The table beside the chart has one row per bin, with the count in column 1 and the
        // listing in column 2.
        QCOMPARE(chart.binsTable()->rowCount(), int(chart.bins().size()));
        QStringList listed;
        for (int row = 0; row < chart.binsTable()->rowCount(); ++row)
            if (chart.binsTable()->item(row, 1)->text() != QStringLiteral("0"))
                listed.append(chart.binsTable()->item(row, 2)->text());
        listed.sort();
        QCOMPARE(listed, (QStringList{"2026001", "2026002"}));
    }

    void histogramGoesIntoTheClassReport() {
        const GradedClass graded = gradeClass(m_sheet, standardSettings());
        ErrorChart chart;
        chart.showClass(graded);
        ClassReport report;
        report.text = QStringLiteral("统计");
        chart.addToReport(report);
        // DrawsChart is fixed by the build, so only one branch runs in any one build.
        if (ErrorChart::DrawsChart) {
            // The chart as drawn; the text as it was.
            QVERIFY(report.chart);
            QCOMPARE(report.text, QStringLiteral("统计"));
        } else {
            // After the text, the bins that hold students, with them.
            QVERIFY(!report.chart);
            QVERIFY2(report.text.startsWith(QStringLiteral("统计\n\n全班相对误差分布（")),
                     qPrintable(report.text));
            // One line per bin that holds students, giving its count and their ids; bins with
            // nobody are left out.
            QVERIFY(report.text.contains(QStringLiteral("：1 人（2026001）")));
            QVERIFY(report.text.contains(QStringLiteral("：1 人（2026002）")));
            QVERIFY(!report.text.contains(QStringLiteral("：0 人")));
        }
    }
};

QTEST_MAIN(GradingModelTest)
#include "tst_gradingmodel.moc"
