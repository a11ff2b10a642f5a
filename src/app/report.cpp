#include "app/tform1.h"
#include "toolkit/significant.h"

#include "toolkit/extended.h"
#include "toolkit/numeric.h"

namespace app {

namespace {

const QString ValueIndent = QStringLiteral("    ");

} // namespace

void TForm1::writeReport(const QList<ResultEntry> &entries) {
    QStringList lines;
    for (const ResultEntry &entry : entries) {
        for (int i = 0; i < entry.emptyLines; ++i)
            lines.append(QString());
        lines.append(entry.caption);
        lines.append(ValueIndent + toolkit::FormatSignificant(entry.value, entry.digits));
    }
    ResultBox->clearLines();
    for (const QString &line : std::as_const(lines))
        ResultBox->appendLine(line);
}

QString TForm1::relativeErrorText(const QString &caption, double result, double standard) const {
    using toolkit::Extended;
    // Parts per thousand, formed in extended precision from the two doubles.
    const Extended error = (toolkit::divide(Extended(result), Extended(standard)) - 1) * 1000;
    return caption + toolkit::FloatToStrF(error, 3, 2);
}

QString TForm1::noStandardText() {
    return QStringLiteral("无标准值可以计算相对误差");
}

QString TForm1::resultErrorText(double result) const {
    return Standard1Set
               ? relativeErrorText(QStringLiteral("结果相对误差千分之："), result, Standard1)
               : noStandardText();
}

void TForm1::finishReport(const QString &errorText) {
    ErrorText = errorText;
    ResultBox->setHint(ErrorText);
    Button2->setEnabled(true);
}

} // namespace app
