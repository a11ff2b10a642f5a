// Experiment 6: nickel in steel by dimethylglyoxime. The steel sample is
// weighed by difference; the nickel is precipitated as its dimethylglyoximate
// and weighed in a crucible, empty and with the dried precipitate.

#include "experiments/exp6.h"

#include "experiments/fields.h"
#include "experiments/steps.h"
#include "numbers/numeric.h"

namespace experiments {

namespace {

using numbers::Extended;
using namespace numbers::literals;

// Molar masses in g/mol: nickel dimethylglyoximate and nickel.
const Extended NickelDimethylglyoximateMolarMass = 288.92_ext;
const Extended NickelMolarMass = 58.69_ext;

// Shown both for a weighing left incomplete and for one that cannot be right.
const QString SteelWeighingMessage = QStringLiteral("钢样称量输入错误！");
const QString CrucibleWeighingMessage = QStringLiteral("坩埚及沉淀称量输入错误！");

// The report's captions, in its order.
const QString NickelCaption = QStringLiteral("镍的百分含量(%)");

} // namespace

Outcome<Results> computeExp6(const entry::Readings &r, const entry::Standards &s) {
    if (auto refusal = firstIncomplete(
            {{r.MassABOk, SteelWeighingMessage, 1}, {r.MassCDOk, CrucibleWeighingMessage, 4}}))
        return *refusal;

    // The precipitate: the crucible with it less the empty crucible.
    const Extended precipitate = Extended(r.MassD) - Extended(r.MassC);
    const double nickel = numbers::storeDouble(
        numbers::divide(precipitate, NickelDimethylglyoximateMolarMass) * NickelMolarMass);

    const Extended steel = weighed(r.MassA, r.MassB);
    if (steel == 0)
        return emptySample(QStringLiteral("错误！样品的质量为零"), 1);
    // A content is reported only for steel taken from the balance and
    // precipitate found in the crucible; anything else is a misread balance.
    if (steel < 0)
        return Refusal{SteelWeighingMessage, 1, {}};
    if (!(precipitate > 0))
        return Refusal{CrucibleWeighingMessage, 4, {}};

    const double w = numbers::storeDouble(numbers::divide(Extended(nickel), steel) * Percent);

    return Results{{{NickelCaption, w, 4, 3}}, resultError(w, s)};
}

ReportShape exp6ReportShape() {
    return {{NickelCaption}, {resultErrorCaption()}};
}

const ExperimentDefinition &exp6Definition() {
    using namespace fields;
    const QString group = QStringLiteral("钢样的称量及镍含量的测定");
    static const ExperimentDefinition definition{
        6,
        QStringLiteral("丁二酮肟法测镍"),
        QStringLiteral("丁二酮肟法测定镍"),
        QStringLiteral("N7"),
        QStringLiteral("exp6"),
        {{1, QStringLiteral("钢样初始质量"), group, Mass, &R::MassA, &R::MassAOk, &R::MassBOk,
          &R::MassABOk},
         {2, QStringLiteral("钢样终了质量"), group, Mass, &R::MassB, &R::MassBOk, &R::MassAOk,
          &R::MassABOk},
         {4, QStringLiteral("空坩埚的质量"), group, Mass, &R::MassC, &R::MassCOk, &R::MassDOk,
          &R::MassCDOk},
         {5, QStringLiteral("坩埚+沉淀质量"), group, Mass, &R::MassD, &R::MassDOk, &R::MassCOk,
          &R::MassCDOk}},
        exp6ReportShape,
        PlainComputation{computeExp6},
        StandardsUsed::First,
        // Nothing carries over from one steel sample to the next.
        {1, 2, 4, 5},
        {"14.5678", "14.0678", "25.1234", "25.4321"}};
    return definition;
}

} // namespace experiments
