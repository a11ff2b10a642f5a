/*
 * Lays out a class report on one A4 PDF page and saves it: the title in bold 16 pt, the report's
 * text in 10 pt below it, then the chart view rendered into whatever height is left. The PDF is
 * built in a memory buffer and handed to grading::saveWhole only after the painter has finished,
 * so a failure to begin painting writes no file.
 */
#include "app/grading/classreport.h"

#include "grading/savedfile.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsView>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace app::gradingwindow {

namespace {

// Dots per inch of the page's coordinates.
constexpr int Resolution = 300;
// Margins around the page, in mm.
constexpr double MarginMm = 15;

} // namespace

QString saveClassReportPdf(const ClassReport &report, const QString &path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // At 300 dpi the writer's width and height are in dots, so every rectangle below is in
        // dots inside the 15 mm margins.
        writer.setResolution(Resolution);
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("滴衡批改"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm),
                                         QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer))
            return QStringLiteral("无法生成 PDF");
        const QRectF page(QPointF(0, 0), QSizeF(writer.width(), writer.height()));

        QFont titleFont;
        titleFont.setPointSizeF(16);
        titleFont.setBold(true);
        painter.setFont(titleFont);
        QRectF used;
        painter.drawText(page, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, report.title,
                         &used);
        // Each drawText reports the rectangle it used, so the next block starts below it; half a
        // title line separates the title from the text.
        double top = used.bottom() + QFontMetricsF(titleFont, &writer).height() / 2;

        QFont textFont;
        textFont.setPointSizeF(10);
        painter.setFont(textFont);
        painter.drawText(QRectF(page.left(), top, page.width(), page.bottom() - top),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, report.text, &used);
        top = used.bottom() + QFontMetricsF(textFont, &writer).height();

        if (report.chart && top < page.bottom()) {
            // The chart in the width of the page, in its proportions on
            // screen, in what is left of the page.
            const QSizeF onScreen = report.chart->viewport()->size();
            // A viewport with no size, such as a chart never shown, falls back to a height of 0.6
            // of the width; the chart is then cut to the height left on the page.
            const double proportion =
                onScreen.isEmpty() ? 0.6 : onScreen.height() / onScreen.width();
            const double height = std::min(page.bottom() - top, page.width() * proportion);
            report.chart->render(&painter, QRectF(page.left(), top, page.width(), height));
        }
        painter.end();
    }
    return grading::saveWhole(path, bytes);
}

} // namespace app::gradingwindow
