// Experiment 4: total iron in ore by the mercury-free dichromate method. A
// potassium dichromate standard is weighed by difference, and each ore sample,
// also weighed by difference, is titrated with it.

#include "experiments/exp4.h"

#include "experiments/fields.h"
#include "experiments/steps.h"
#include "numbers/numeric.h"

namespace experiments {

namespace {

using numbers::Extended;
using namespace numbers::literals;

// Molar mass of potassium dichromate, 294.18 g/mol, times the 0.250 L flask.
const Extended DichromateMolesDivisor = 73.545_ext;
// Each dichromate ion oxidises six iron(II) ions.
const Extended IronPerDichromate = 6;
const Extended IronMolarMass = 55.85_ext;

const QString DichromateWeighingMessage = QStringLiteral("重铬酸钾称量输入错误！");
const QString OreWeighingMessage = QStringLiteral("矿样称量输入错误！");

// The report's captions, in its order.
const QString DichromateCaption = QStringLiteral("重铬酸钾的浓度(mol/L)");
const QString IronCaption = QStringLiteral("铁的百分含量(%)");

} // namespace

Outcome<Results> computeExp4(const entry::Readings &r, const entry::Standards &s) {
    if (auto refusal = firstIncomplete({{r.MassABOk, DichromateWeighingMessage, 1},
                                        {r.MassCDOk, OreWeighingMessage, 4},
                                        {r.VolumeBOk, QStringLiteral("测定体积输入错误！"), 6}}))
        return *refusal;

    const Extended dichromateMass = weighed(r.MassA, r.MassB);
    const double c = numbers::storeDouble(numbers::divide(dichromateMass, DichromateMolesDivisor));
    const double ironMass =
        numbers::storeDouble(IronPerDichromate * Extended(c) * Extended(r.VolumeB) *
                             LitresPerMillilitre * IronMolarMass);

    const Extended sampleMass = weighed(r.MassC, r.MassD);
    if (sampleMass == 0)
        return emptySample(QStringLiteral("错误！矿样的质量为零"), 4);

    // A result that is not above zero cannot be reported; the weighing that
    // makes it so is sent back before anything of the report changes.
    if (!(dichromateMass > 0))
        return Refusal{DichromateWeighingMessage, 1, {}};
    if (sampleMass < 0)
        return Refusal{OreWeighingMessage, 4, {}};

    const double iron =
        numbers::storeDouble(numbers::divide(Extended(ironMass), sampleMass) * Percent);

    return Results{{{DichromateCaption, c, 4}, {IronCaption, iron, 4, 2}}, resultError(iron, s)};
}

ReportShape exp4ReportShape() {
    return {{DichromateCaption, IronCaption}, {resultErrorCaption()}};
}

const ExperimentDefinition &exp4Definition() {
    using namespace fields;
    const QString weighing = QStringLiteral("重铬酸钾的称量");
    const QString sample = QStringLiteral("矿样的称量及滴定体积");
    // There is no standardisation: the second mass hands the focus straight
    // to the ore.
    static const ExperimentDefinition definition{
        4,
        QStringLiteral("无汞盐法测矿石中的全铁"),
        QStringLiteral("无汞盐法测矿石中的全铁"),
        QStringLiteral("N5"),
        QStringLiteral("exp4"),
        {{1, initialMass(), weighing, Mass, &R::MassA, &R::MassAOk, &R::MassBOk, &R::MassABOk},
         {2, finalMass(), weighing, Mass, &R::MassB, &R::MassBOk, &R::MassAOk, &R::MassABOk},
         {4, initialMass(), sample, Mass, &R::MassC, &R::MassCOk, &R::MassDOk, &R::MassCDOk},
         {5, finalMass(), sample, Mass, &R::MassD, &R::MassDOk, &R::MassCOk, &R::MassCDOk},
         {6, volume(), sample, Volume, &R::VolumeB, &R::VolumeBOk}},
        exp4ReportShape,
        PlainComputation{computeExp4},
        StandardsUsed::First,
        // The dichromate readings stay: every sample of the student is
        // computed with the same concentration.
        {4, 5, 6},
        {"15.2345", "13.7654", "20.1234", "19.9234", "25.00"}};
    return definition;
}

} // namespace experiments
