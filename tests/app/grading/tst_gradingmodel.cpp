// The grading window's table and histogram over classes graded by the
// grading command's code, without the window.

#include "app/grading/classgrading.h"
#include "app/grading/errorchart.h"
#include "app/grading/gradingmodel.h"

#include <QApplication>
#include <QColor>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace app::gradingwindow;

namespace {

const QByteArray ClassCsv = "学号,姓名,碳酸钠初始质量,碳酸钠终了质量,标定体积,测定体积\r\n"
                            "2026001,张三,16.5432,15.2154,24.85,25.10\r\n"
                            "2026002,李四,17.0211,15.7420,24.60,25.05\r\n"
                            "2026003,王五,16.8843,15.612,24.75,25.00\r\n"
                            "2026004,赵六,16.5432,15.2154,24.85\r\n";

ClassSettings standardSettings() {
    ClassSettings settings;
    settings.experiment = 1;
    settings.sheet.idColumns = 2;
    settings.standards.Standard1 = 0.1010;
    settings.standards.Standard1Set = true;
    settings.rubric = std::get<grading::Rubric>(
        grading::Rubric::parse(QStringLiteral("1:100,2:90,3:80,5:60,else:40")));
    return settings;
}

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
    QTemporaryDir m_dir;
    LoadedSheet m_sheet;

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QFile file(m_dir.filePath(QStringLiteral("class.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ClassCsv);
        file.close();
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
        QCOMPARE(model.rowCount(), 4);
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
        const int faulty = columnOf(model, "碳酸钠终了质量");
        const QModelIndex fault = model.index(2, faulty);
        const QModelIndex other = model.index(2, 0);
        const QString message = QStringLiteral("小数点后应有四位数字！(终了质量)");
        QCOMPARE(model.index(2, columnOf(model, "错误")).data().toString(), message);
        QVERIFY(other.data(GradingModel::RefusedRole).toBool());
        QCOMPARE(other.data(Qt::ToolTipRole).toString(), message);
        QCOMPARE(fault.data(Qt::ToolTipRole).toString(), message);
        // Not by colour alone: an icon on the row and on the cell at fault.
        QVERIFY(!other.data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(!fault.data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(model.index(2, 1).data(Qt::DecorationRole).isNull());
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
        QTest::newRow("everyone") << int(GradingFilter::All) << 0.0
                                  << QStringList{"2026001", "2026002", "2026003", "2026004"};
        QTest::newRow("refused only")
            << int(GradingFilter::RefusedOnly) << 0.0 << QStringList{"2026003", "2026004"};
        QTest::newRow("beyond 2 permille")
            << int(GradingFilter::BeyondLimit) << 2.0 << QStringList{"2026001", "2026002"};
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

    void binsHoldEveryGradedStudentOnce() {
        const GradedClass graded = gradeClass(m_sheet, standardSettings());
        const QList<ErrorBin> bins = errorBins(graded.table);
        QVERIFY(!bins.isEmpty());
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
        QCOMPARE(std::remainder(bins.first().from, width), 0.0);
    }

    void noBinsWithoutStandardValue() {
        ClassSettings settings = standardSettings();
        settings.standards = {};
        settings.rubric.reset();
        const GradedClass graded = gradeClass(m_sheet, settings);
        QVERIFY(errorBins(graded.table).isEmpty());
        ErrorChart chart;
        chart.showClass(graded);
        QCOMPARE(chart.binsTable()->rowCount(), 0);
    }

    void chartTextAlternativeListsTheBins() {
        const GradedClass graded = gradeClass(m_sheet, standardSettings());
        ErrorChart chart;
        chart.showClass(graded);
        QCOMPARE(chart.binsTable()->rowCount(), int(chart.bins().size()));
        QStringList listed;
        for (int row = 0; row < chart.binsTable()->rowCount(); ++row)
            if (chart.binsTable()->item(row, 1)->text() != QStringLiteral("0"))
                listed.append(chart.binsTable()->item(row, 2)->text());
        listed.sort();
        QCOMPARE(listed, (QStringList{"2026001", "2026002"}));
    }
};

QTEST_MAIN(GradingModelTest)
#include "tst_gradingmodel.moc"
