#pragma once

// Steps several computations share.

#include "entry/readings.h"
#include "experiments/outcome.h"
#include "numbers/extended.h"

#include <initializer_list>
#include <optional>

namespace experiments {

inline const numbers::Extended Percent = 100;
// 0.001_ext: the literal spelt out, as a header uses no literals namespace.
inline const numbers::Extended LitresPerMillilitre = numbers::operator""_ext("0.001");

// An entry the computation needs complete, and where to send the user if it
// is not.
struct Required {
    bool complete;
    QString message;
    int focus;
};

// The refusal of the first entry that is not complete, in the order given.
std::optional<Refusal> firstIncomplete(std::initializer_list<Required> required);

// What a weighing by difference took from the balance, in extended precision:
// the initial reading less the final one.
inline numbers::Extended weighed(double initial, double final) {
    return numbers::Extended(initial) - numbers::Extended(final);
}

// The hint's caption of the relative error of a single result.
QString resultErrorCaption();

// The relative error of a single result, against the first standard while it
// is set.
QList<ErrorFigure> resultError(double result, const entry::Standards &standards);

// The refusal of an empty sample: the message, the sample's two masses in the
// given fields emptied with their flags, the focus on the first.
Refusal emptySample(const QString &message, int firstField);

} // namespace experiments
