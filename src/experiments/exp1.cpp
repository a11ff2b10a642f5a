// Experiment 1: sodium hydroxide by neutralisation. Sodium carbonate is
// weighed by difference, hydrochloric acid is standardised against it, and
// the sodium hydroxide solution is titrated with the acid.

#include "experiments/exp1.h"

#include "experiments/fields.h"
#include "experiments/steps.h"
#include "numbers/numeric.h"

namespace experiments {

namespace {

using numbers::Extended;
using namespace numbers::literals;

// Molar mass of sodium carbonate, 105.99 g/mol, times the 0.2500 L flask.
const Extended CarbonateMolesDivisor = 26.4975_ext;
// Each aliquot is 25.00 mL; each carbonate ion takes up two protons.
const Extended AliquotVolume = 25;
const Extended ProtonsPerCarbonate = 2;

const QString CarbonateWeighingMessage = QStringLiteral("碳酸钠称量输入错误！");

// The report's captions, in its order.
const QString CarbonateCaption = QStringLiteral("碳酸钠的浓度(mol/L)");
const QString AcidCaption = QStringLiteral("盐酸的浓度(mol/L)");
const QString HydroxideCaption = QStringLiteral("氢氧化钠的浓度(mol/L)");

} // namespace

Outcome<Results> computeExp1(const entry::Readings &r, const entry::Standards &s) {
    if (auto refusal = firstIncomplete({{r.MassABOk, CarbonateWeighingMessage, 1},
                                        {r.VolumeAOk, QStringLiteral("标定体积输入错误！"), 3},
                                        {r.VolumeBOk, QStringLiteral("滴定体积输入错误！"), 4}}))
        return *refusal;
    // The final reading must lie below the initial one: no carbonate taken
    // gives no concentration to report.
    if (!(weighed(r.MassA, r.MassB) > 0))
        return Refusal{CarbonateWeighingMessage, 1, {}};

    const double c1 =
        numbers::storeDouble(numbers::divide(weighed(r.MassA, r.MassB), CarbonateMolesDivisor));
    const double c2 = numbers::storeDouble(
        numbers::divide(Extended(c1) * AliquotVolume * ProtonsPerCarbonate, Extended(r.VolumeA)));
    const double c3 =
        numbers::storeDouble(numbers::divide(Extended(c2) * Extended(r.VolumeB), AliquotVolume));

    return Results{{{CarbonateCaption, c1, 5}, {AcidCaption, c2, 4}, {HydroxideCaption, c3, 4}},
                   resultError(c3, s)};
}

ReportShape exp1ReportShape() {
    return {{CarbonateCaption, AcidCaption, HydroxideCaption}, {resultErrorCaption()}};
}

const ExperimentDefinition &exp1Definition() {
    using namespace fields;
    const QString weighing = QStringLiteral("碳酸钠的称量");
    static const ExperimentDefinition definition{
        1,
        QStringLiteral("中和法测定氢氧化钠浓度"),
        QStringLiteral("中和法测定氢氧化钠浓度"),
        QStringLiteral("N2"),
        QStringLiteral("exp1"),
        {{1, initialMass(), weighing, Mass, &R::MassA, &R::MassAOk, &R::MassBOk, &R::MassABOk},
         {2, finalMass(), weighing, Mass, &R::MassB, &R::MassBOk, &R::MassAOk, &R::MassABOk},
         {3, meanVolume(), QStringLiteral("盐酸浓度的标定"), Volume, &R::VolumeA, &R::VolumeAOk},
         {4, meanVolume(), QStringLiteral("氢氧化钠浓度的测定"), Volume, &R::VolumeB,
          &R::VolumeBOk}},
        exp1ReportShape,
        PlainComputation{computeExp1},
        StandardsUsed::First,
        {},
        {"16.5432", "15.2154", "24.85", "25.10"}};
    return definition;
}

} // namespace experiments
