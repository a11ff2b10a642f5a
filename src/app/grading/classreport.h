#pragma once

#include <QString>

class QGraphicsView;

namespace app::gradingwindow {

// What the class report shows: a title, lines of text (how the sheet was
// read, the counts, the summary) and the histogram as drawn on screen, or
// in a build without the chart its bins among the lines.
struct ClassReport {
    QString title;
    QString text;
    QGraphicsView *chart = nullptr;
};

// Writes the class report as one A4 page of PDF, whole or not at all: the
// texts as text and the chart, if any, as drawings, sharp at any size. The message
// says why it failed, empty when it did not.
QString saveClassReportPdf(const ClassReport &report, const QString &path);

} // namespace app::gradingwindow
