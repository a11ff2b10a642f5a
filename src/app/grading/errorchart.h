#pragma once

#include "app/grading/classgrading.h"

#include <QWidget>

class QChartView;
class QLabel;
class QTableWidget;
class QVBoxLayout;

namespace app::gradingwindow {

// One bar of the histogram: the relative errors from `from` up to, not
// including, `to` (‰), and the students in it.
struct ErrorBin {
    double from = 0;
    double to = 0;
    QStringList students;
    // The students as the bar's tooltip and the bins' table list them: every
    // one of a class's size; of a bar of thousands the first ones and the
    // count, a line a reader can take in and the view can draw at once.
    QString listing;
};

// The class's relative errors in bins of one width, their edges multiples
// of it, the narrowest width from a list that needs no more than 24 bins. A student's
// figure is the one the rubric marks by: the largest |error| of the row, as
// shown. The id is the row's first column.
QList<ErrorBin> errorBins(const grading::GradedTable &table);

struct ClassReport;

// The histogram of the class's relative errors, drawn with Qt Charts: the
// rubric's bands shaded behind the bars, the zero line marked, the students
// of a bar listed when the pointer rests on it. Beneath it, the same bins as
// a table, the chart's text alternative. A build without Qt Charts
// (DIHENG_GRADING_CHART off) shows the table alone, under a caption that
// says what the chart's title says.
class ErrorChart : public QWidget {
    Q_OBJECT
  public:
    // Whether this build draws the chart; without it there is no chart to
    // save and the class report lists the bins as text.
    static const bool DrawsChart;

    explicit ErrorChart(QWidget *parent = nullptr);

    // The class's bins (errorBins of its table, counted off the GUI thread
    // for a big class) drawn with its rubric's bands.
    void showClass(const GradedClass &graded, QList<ErrorBin> bins);
    void showClass(const GradedClass &graded) { showClass(graded, errorBins(graded.table)); }
    const QList<ErrorBin> &bins() const { return m_bins; }

    // Saves the chart as a picture: SVG for a name ending in .svg, else PNG.
    // The message says why it failed, empty when it did not.
    QString saveChart(const QString &path);
    // Adds the histogram to the class report: the chart as drawn, or where
    // there is none, the bins that hold students as lines of text.
    void addToReport(ClassReport &report) const;

    QTableWidget *binsTable() const { return m_binsTable; }

  private:
    // The parts with the chart or without it (errorchart.cpp).
    void buildChart(QVBoxLayout *layout);
    void drawChart(const GradedClass &graded);
    void fillTable();

    // The chart, none without Qt Charts.
    QChartView *m_view = nullptr;
    // Without the chart: the caption above the table.
    QLabel *m_caption = nullptr;
    QTableWidget *m_binsTable;
    QList<ErrorBin> m_bins;
};

} // namespace app::gradingwindow
