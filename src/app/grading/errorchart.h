#pragma once

#include "app/grading/classgrading.h"

#include <QWidget>

class QChart;
class QChartView;
class QTableWidget;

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

// The histogram of the class's relative errors, drawn with Qt Charts: the
// rubric's bands shaded behind the bars, the zero line marked, the students
// of a bar listed when the pointer rests on it. Beneath it, the same bins as
// a table, the chart's text alternative.
class ErrorChart : public QWidget {
    Q_OBJECT
  public:
    explicit ErrorChart(QWidget *parent = nullptr);

    // The class's bins (errorBins of its table, counted off the GUI thread
    // for a big class) drawn with its rubric's bands.
    void showClass(const GradedClass &graded, QList<ErrorBin> bins);
    void showClass(const GradedClass &graded) { showClass(graded, errorBins(graded.table)); }
    const QList<ErrorBin> &bins() const { return m_bins; }

    // Saves the chart as a picture: SVG for a name ending in .svg, else PNG.
    // The message says why it failed, empty when it did not.
    QString saveChart(const QString &path);

    QChartView *chartView() const { return m_view; }
    QTableWidget *binsTable() const { return m_binsTable; }

  private:
    void fillTable();

    QChartView *m_view;
    QTableWidget *m_binsTable;
    QList<ErrorBin> m_bins;
};

} // namespace app::gradingwindow
