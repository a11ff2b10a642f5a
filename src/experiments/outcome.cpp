/*
 * Turns computed results into the hint's text and builds the refusals the computations share: each
 * relative error in parts per thousand, one figure to a line, the refusal of the first incomplete
 * entry, and the refusal that empties a sample's two masses.
 */
#include "experiments/outcome.h"
#include "experiments/steps.h"

#include "numbers/extended.h"
#include "numbers/numeric.h"

namespace experiments {

// Example: result 0.1010 against standard 0.1000 gives (1.01 − 1) × 1000 = 10 before formatting; a
// result below the standard gives a negative figure.
QString relativeErrorFigure(double result, double standard) {
    using numbers::Extended;
    // Parts per thousand, formed in extended precision from the two doubles.
    const Extended error = (numbers::divide(Extended(result), Extended(standard)) - 1) * 1000;
    return numbers::FloatToStrF(error, 3, 2);
}

QString errorText(const Results &results) {
    if (results.errors.isEmpty())
        return QStringLiteral("无标准值可以计算相对误差");
    QString text;
    for (const ErrorFigure &figure : results.errors) {
        // Figures are parted by a lone carriage return, with none before the first.
        if (!text.isEmpty())
            text += QLatin1Char('\r');
        text += figure.caption + relativeErrorFigure(figure.result, figure.standard);
    }
    return text;
}

QString resultErrorCaption() {
    return QStringLiteral("结果相对误差千分之：");
}

QList<ErrorFigure> resultError(double result, const entry::Standards &standards) {
    if (!standards.Standard1Set)
        return {};
    return {{resultErrorCaption(), result, standards.Standard1}};
}

std::optional<Refusal> firstIncomplete(std::initializer_list<Required> required) {
    for (const Required &entry : required) {
        if (!entry.complete)
            return Refusal{entry.message, entry.focus, {}};
    }
    return std::nullopt;
}

// The two masses must be adjacent fields: firstField 4 empties fields 4 and 5 and puts the focus
// on 4.
Refusal emptySample(const QString &message, int firstField) {
    return {message, firstField, {firstField, firstField + 1}};
}

} // namespace experiments
