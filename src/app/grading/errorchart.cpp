/*
 * Sorts a graded class's relative errors into histogram bins and shows them in a widget: a bar
 * chart when the build has Qt Charts, and in both builds a table of the same bins. errorBins works
 * on the table alone; showClass takes bins, which may have been counted elsewhere, stores them,
 * frees the previous ones on a worker thread, then redraws the chart or caption and refills the
 * table from m_bins. The two builds share the binning and table code, and each defines its own
 * buildChart, drawChart, saveChart and addToReport.
 */
#include "app/grading/errorchart.h"

#include "app/grading/classreport.h"
#include "app/grading/freelater.h"
#include "grading/savedfile.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

// The chart's own includes; the rest of the file serves both builds.
#ifdef DIHENG_GRADING_CHART
#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QLineSeries>
#include <QPainter>
#include <QSvgGenerator>
#include <QToolTip>
#include <QValueAxis>
#else
#include <QLabel>
#endif

#include <algorithm>
#include <array>
#include <cmath>

namespace app::gradingwindow {

namespace {

// Bin widths to choose from (‰), the narrowest that needs no more bins
// than MostBins.
constexpr std::array BinWidths{0.25,  0.5,   1.0,   2.0,    5.0,    10.0,   20.0,    50.0,
                               100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 100000.0};
constexpr int MostBins = 24;
// The most students a bar lists by name.
constexpr qsizetype MostListed = 200;

// The figure of a row that the rubric marks by, signed; none for a refused
// row or one without a figure.
std::optional<double> decisiveError(const grading::GradedTable &table,
                                    const grading::StudentRow &row,
                                    const QList<qsizetype> &columns) {
    // A row is left out whole if it was refused, the table has no relative-error column, or any of
    // those cells is not a finite number; the figure keeps its sign, so cells -3 and 2 give -3.
    if (row.refused || columns.isEmpty())
        return std::nullopt;
    std::optional<double> decisive;
    for (const qsizetype column : columns) {
        bool ok = false;
        const double value = row.cells.value(column).toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return std::nullopt;
        if (!decisive || std::abs(value) > std::abs(*decisive))
            decisive = value;
    }
    Q_UNUSED(table);
    return decisive;
}

QString figureText(double value) {
    return QString::number(value, 'g', 6);
}

// Up to 200 names are joined with the Chinese list comma; beyond that only the first 200 are
// joined, followed by an ellipsis and the total count.
QString listing(const QStringList &students) {
    if (students.size() <= MostListed)
        return students.join(QStringLiteral("、"));
    return QStringLiteral("%1……等 %2 人")
        .arg(students.first(MostListed).join(QStringLiteral("、")))
        .arg(students.size());
}

} // namespace

// Each figure is paired with the row's first cell, the id the bins list for that student.
QList<ErrorBin> errorBins(const grading::GradedTable &table) {
    const QList<qsizetype> columns = table.columnsOf(grading::ColumnKind::RelativeError);
    QList<std::pair<double, QString>> figures;
    for (const grading::StudentRow &row : table.rows) {
        if (const std::optional<double> value = decisiveError(table, row, columns))
            figures.append({*value, row.cells.value(0)});
    }
    if (figures.isEmpty())
        return {};
    const auto [lowest, highest] =
        std::minmax_element(figures.begin(), figures.end(),
                            [](const auto &a, const auto &b) { return a.first < b.first; });
    // Zero is always inside the range, so zero is one of the bins' edges and the zero line falls
    // within the axis.
    const double low = std::min(lowest->first, 0.0);
    const double high = std::max(highest->first, 0.0);
    double width = BinWidths.back();
    qint64 first = 0;
    qint64 count = 1;
    // Tries the widths from narrowest up and keeps the first that gives at most 24 bins. Example:
    // errors -3.2 and 7.5; width 0.25 gives first -13 and 44 bins, too many; width 0.5 gives first
    // floor(-6.4) = -7 and floor(15) + 7 + 1 = 23 bins, from -3.5 to 8.0.
    for (const double candidate : BinWidths) {
        first = qint64(std::floor(low / candidate));
        count = qint64(std::floor(high / candidate)) - first + 1;
        if (count <= MostBins) {
            width = candidate;
            break;
        }
    }
    // When even the widest width needs more than 24 bins, the loop ends with that width and its
    // count, which is then capped at 96; figures past the last bin are put into it by the clamp
    // below.
    count = std::min<qint64>(count, 4 * MostBins);
    QList<ErrorBin> bins(count);
    for (qint64 i = 0; i < count; ++i) {
        bins[i].from = double(first + i) * width;
        bins[i].to = double(first + i + 1) * width;
    }
    for (const auto &[value, student] : figures) {
        // floor(value / width) - first is the bin index, 7.5 / 0.5 - (-7) = 22 in the example; the
        // clamp keeps the index within the bins when the count was capped.
        const qint64 i =
            std::clamp<qint64>(qint64(std::floor(value / width)) - first, 0, count - 1);
        bins[i].students.append(student);
    }
    for (ErrorBin &bin : bins)
        bin.listing = listing(bin.students);
    return bins;
}

ErrorChart::ErrorChart(QWidget *parent) : QWidget(parent) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The table is made before buildChart runs, since the build without the chart ties its caption
    // to the table and rewrites the table's description there.
    m_binsTable = new QTableWidget(0, 3);
    m_binsTable->setObjectName(QStringLiteral("binsTable"));
    m_binsTable->setHorizontalHeaderLabels(
        {QStringLiteral("相对误差区间(‰)"), QStringLiteral("人数"), QStringLiteral("学生")});
    m_binsTable->horizontalHeader()->setStretchLastSection(true);
    m_binsTable->verticalHeader()->setVisible(false);
    m_binsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves focus out of the table instead of from cell to cell.
    m_binsTable->setTabKeyNavigation(false);
    m_binsTable->setAccessibleName(QStringLiteral("直方图数据"));
    m_binsTable->setAccessibleDescription(
        QStringLiteral("直方图的文字说明：每一行是一个相对误差区间、其中的人数和学生"));
    // The chart above the table, and before it in the focus chain.
    buildChart(layout);
    layout->addWidget(m_binsTable, 2);
    // An empty class gives no bins, so the widget starts in its no-relative-error state.
    showClass({});
}

// After the swap the old list sits in the argument and is freed on a worker thread; drawing and
// the table then read only m_bins.
void ErrorChart::showClass(const GradedClass &graded, QList<ErrorBin> bins) {
    std::swap(m_bins, bins);
    freeOffGuiThread(std::move(bins));
    drawChart(graded);
    fillTable();
}

// Items are created afresh on each call; the first column is sized to its interval text while the
// students column stretches.
void ErrorChart::fillTable() {
    m_binsTable->setRowCount(int(m_bins.size()));
    for (int i = 0; i < m_bins.size(); ++i) {
        const ErrorBin &bin = m_bins.at(i);
        m_binsTable->setItem(i, 0,
                             new QTableWidgetItem(QStringLiteral("%1 ~ %2").arg(
                                 figureText(bin.from), figureText(bin.to))));
        m_binsTable->setItem(i, 1, new QTableWidgetItem(QString::number(bin.students.size())));
        m_binsTable->setItem(i, 2, new QTableWidgetItem(bin.listing));
    }
    m_binsTable->resizeColumnToContents(0);
}

#ifdef DIHENG_GRADING_CHART

namespace {

// The most ticks labelled on either axis.
constexpr int MostTicks = 10;

// Where a relative error lies on the bars' axis, whose unit is one bin and
// whose bar i stands at i.
double barPosition(const QList<ErrorBin> &bins, double value) {
    // Every bin has the first one's width, so a value maps linearly: with bins of 0.5 starting at
    // -3.5, value 0 lands at 3.5 / 0.5 - 0.5 = 6.5, the edge between bars 6 and 7.
    const double width = bins.first().to - bins.first().from;
    return (value - bins.first().from) / width - 0.5;
}

// A band is the area between a line at height top and one at zero, from left to right on the bar
// axis, with no border.
QAreaSeries *shadedBand(QChart *chart, double left, double right, double top,
                        const QColor &colour) {
    auto *upper = new QLineSeries(chart);
    upper->append(left, top);
    upper->append(right, top);
    auto *lower = new QLineSeries(chart);
    lower->append(left, 0);
    lower->append(right, 0);
    auto *area = new QAreaSeries(upper, lower);
    area->setColor(colour);
    area->setBorderColor(Qt::transparent);
    return area;
}

} // namespace

const bool ErrorChart::DrawsChart = true;

void ErrorChart::buildChart(QVBoxLayout *layout) {
    m_view = new QChartView;
    m_view->setObjectName(QStringLiteral("errorChart"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumHeight(220);
    m_view->setAccessibleName(QStringLiteral("全班相对误差直方图"));
    m_view->setAccessibleDescription(
        QStringLiteral("每个柱表示相对误差在一个区间内的学生人数；同样的数据见下面的直方图数据表"));
    layout->addWidget(m_view, 3);
}

void ErrorChart::drawChart(const GradedClass &graded) {
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("全班相对误差分布"));
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setAnimationOptions(QChart::NoAnimation);

    // tallest starts at 1, so the count axis keeps a range even when every bin is empty.
    int tallest = 1;
    for (const ErrorBin &bin : std::as_const(m_bins))
        tallest = std::max(tallest, int(bin.students.size()));

    auto *axisY = new QValueAxis;
    axisY->setRange(0, tallest);
    axisY->setLabelFormat(QStringLiteral("%d"));
    // Whole students on every tick.
    if (tallest <= MostTicks) {
        axisY->setTickCount(tallest + 1);
    } else {
        axisY->applyNiceNumbers();
    }
    // Read after the ticks are set, since applyNiceNumbers may raise the maximum; the bands and
    // the zero line reach up to this top.
    const double top = axisY->max();
    auto *axisX = new QCategoryAxis;
    axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);

    if (!m_bins.isEmpty()) {
        // Bar i spans i - 0.5 to i + 0.5, so the axis runs from the first bar's left edge to the
        // last bar's right edge.
        const double left = -0.5;
        const double right = double(m_bins.size()) - 0.5;
        axisX->setRange(left, right);
        axisX->setStartValue(left - 1e-9);
        // The bins' edges in ‰, about ten of them labelled.
        const qsizetype every = (m_bins.size() + MostTicks - 1) / MostTicks;
        for (qsizetype i = 0; i <= m_bins.size(); i += every) {
            const double edge = i < m_bins.size() ? m_bins.at(i).from : m_bins.last().to;
            axisX->append(figureText(edge), double(i) - 0.5);
        }
        // The rubric's bands, the narrowest the darkest: each shades its
        // |error| ≤ bound around zero.
        if (graded.settings.rubric) {
            for (const grading::Rubric::Band &band : graded.settings.rubric->bands()) {
                // boundHundredths is in hundredths of ‰, so 150 shades from -1.5 to 1.5 ‰; the
                // band is clamped to the axis and skipped when none of it is visible.
                const double bound = double(band.boundHundredths) / 100;
                const double from = std::clamp(barPosition(m_bins, -bound), left, right);
                const double to = std::clamp(barPosition(m_bins, bound), left, right);
                if (to <= from)
                    continue;
                QAreaSeries *area = shadedBand(chart, from, to, top, QColor(60, 160, 90, 45));
                area->setName(QStringLiteral("%1 分").arg(band.mark));
                chart->addSeries(area);
                area->attachAxis(axisX);
                area->attachAxis(axisY);
            }
        }
        auto *counts = new QBarSet(QStringLiteral("人数"));
        QStringList categories;
        for (const ErrorBin &bin : std::as_const(m_bins))
            *counts << double(bin.students.size());
        counts->setColor(QColor(60, 100, 180));
        auto *bars = new QBarSeries;
        bars->setBarWidth(0.9);
        bars->append(counts);
        chart->addSeries(bars);
        bars->attachAxis(axisX);
        bars->attachAxis(axisY);
        // The hovered index is checked against m_bins before use, and leaving a bar hides the
        // tooltip.
        connect(counts, &QBarSet::hovered, this, [this](bool status, int index) {
            if (!status || index < 0 || index >= m_bins.size()) {
                QToolTip::hideText();
                return;
            }
            const ErrorBin &bin = m_bins.at(index);
            QToolTip::showText(QCursor::pos(),
                               QStringLiteral("%1 ~ %2 ‰：%3 人\n%4")
                                   .arg(figureText(bin.from), figureText(bin.to))
                                   .arg(bin.students.size())
                                   .arg(bin.listing),
                               m_view);
        });
        // The standard's own value: zero relative error.
        auto *zero = new QLineSeries;
        zero->setName(QStringLiteral("标准值"));
        const double zeroAt = barPosition(m_bins, 0);
        zero->append(zeroAt, 0);
        zero->append(zeroAt, top);
        QPen pen(QColor(200, 30, 30));
        pen.setWidth(2);
        zero->setPen(pen);
        chart->addSeries(zero);
        zero->attachAxis(axisX);
        zero->attachAxis(axisY);
        chart->setTitle(
            QStringLiteral("全班相对误差分布（横轴：相对误差 ‰，每柱 %1 ‰；纵轴：人数）")
                .arg(figureText(m_bins.first().to - m_bins.first().from)));
    } else {
        // With no bins the axis still shows a single 0 label, and the title asks for standard
        // values.
        axisX->setRange(-1, 1);
        axisX->setStartValue(-1);
        axisX->append(QStringLiteral("0"), 0);
        chart->setTitle(QStringLiteral("全班相对误差分布：没有相对误差（请输入标准值）"));
    }
    // The view is given the new chart before the old one is deleted, so it never holds a deleted
    // chart.
    QChart *old = m_view->chart();
    m_view->setChart(chart);
    delete old;
}

QString ErrorChart::saveChart(const QString &path) {
    QByteArray bytes;
    // SVG comes from rendering the view through an SVG painter sized to the view; any other name
    // gets a PNG of the view's pixels. Either way the file is written from the finished bytes, and
    // a failed PNG encoding writes nothing.
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(m_view->size());
        generator.setViewBox(QRect(QPoint(0, 0), m_view->size()));
        generator.setTitle(QStringLiteral("全班相对误差分布"));
        QPainter painter(&generator);
        m_view->render(&painter);
        painter.end();
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!m_view->grab().save(&buffer, "PNG"))
            return QStringLiteral("无法生成图片");
    }
    return grading::saveWhole(path, bytes);
}

void ErrorChart::addToReport(ClassReport &report) const {
    // The report renders this view when it is saved, so the PDF shows the chart as last drawn.
    report.chart = m_view;
}

#else

const bool ErrorChart::DrawsChart = false;

void ErrorChart::buildChart(QVBoxLayout *layout) {
    // The caption stands in for the chart's title, and the table's description is reworded since
    // there is no chart above it to refer to.
    m_caption = new QLabel;
    m_caption->setObjectName(QStringLiteral("binsCaption"));
    m_caption->setWordWrap(true);
    m_caption->setBuddy(m_binsTable);
    m_binsTable->setAccessibleDescription(
        QStringLiteral("全班相对误差分布：每一行是一个相对误差区间、其中的人数和学生"));
    layout->addWidget(m_caption);
}

void ErrorChart::drawChart(const GradedClass &) {
    m_caption->setText(m_bins.isEmpty()
                           ? QStringLiteral("全班相对误差分布：没有相对误差（请输入标准值）")
                           : QStringLiteral("全班相对误差分布（相对误差 ‰，每区间 %1 ‰）")
                                 .arg(figureText(m_bins.first().to - m_bins.first().from)));
}

QString ErrorChart::saveChart(const QString &) {
    // Always fails in this build, with a message that it has no histogram.
    return QStringLiteral("此版本没有直方图");
}

void ErrorChart::addToReport(ClassReport &report) const {
    // Only bins that hold students are listed, under the caption, after a blank line following the
    // report's text.
    QStringList lines{m_caption->text()};
    for (const ErrorBin &bin : m_bins) {
        if (!bin.students.isEmpty())
            lines.append(QStringLiteral("%1 ~ %2 ‰：%3 人（%4）")
                             .arg(figureText(bin.from), figureText(bin.to))
                             .arg(bin.students.size())
                             .arg(bin.listing));
    }
    report.text += QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
}

#endif

} // namespace app::gradingwindow
