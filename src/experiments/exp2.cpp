// Experiment 2: calcium and magnesium by EDTA titration. Calcium carbonate
// is weighed by difference and made up to a standard solution, the EDTA
// solution is standardised against it, and the sample is titrated once for
// calcium and magnesium together and once for calcium alone.

#include "experiments/exp2.h"

#include "experiments/fields.h"
#include "experiments/steps.h"
#include "numbers/numeric.h"

namespace experiments {

namespace {

using numbers::Extended;
using namespace numbers::literals;

// Molar mass of calcium carbonate, 100.09 g/mol, times the 0.250 L flask.
const Extended CarbonateMolesDivisor = 25.0225_ext;
// Every titrated portion is 25.00 mL.
const Extended AliquotVolume = 25;
// Molar mass of calcium, g/mol.
const Extended CalciumMolarMass = 40.08_ext;

const QString MassMessage = QStringLiteral("碳酸钙称量输入错误！");

// The report's captions, in its order.
const QString CarbonateCaption = QStringLiteral("碳酸钙的浓度(mol/L)");
const QString EdtaCaption = QStringLiteral("EDTA 的浓度(mol/L)");
const QString TotalCaption = QStringLiteral("钙、镁总量(mmol/25.00mL)");
const QString CalciumCaption = QStringLiteral("钙含量(mg/mL)");
// The hint's captions of the two relative errors.
const QString TotalErrorCaption = QStringLiteral("总量相对误差千分之：");
const QString CalciumErrorCaption = QStringLiteral("钙量相对误差千分之：");

} // namespace

Outcome<Results> computeExp2(const entry::Readings &r, const entry::Standards &s) {
    if (auto refusal =
            firstIncomplete({{r.MassABOk, MassMessage, 1},
                             {r.VolumeAOk, QStringLiteral("标定体积输入错误！"), 3},
                             {r.VolumeCOk, QStringLiteral("总量测定体积输入错误！"), 4},
                             {r.VolumeDOk, QStringLiteral("钙量测定体积输入错误！"), 5}}))
        return *refusal;
    // The final reading must lie below the initial one: no carbonate taken
    // gives no concentration to report.
    if (!(weighed(r.MassA, r.MassB) > 0))
        return Refusal{MassMessage, 1, {}};

    const double carbonate =
        numbers::storeDouble(numbers::divide(weighed(r.MassA, r.MassB), CarbonateMolesDivisor));
    const double edta = numbers::storeDouble(
        numbers::divide(Extended(carbonate) * AliquotVolume, Extended(r.VolumeA)));
    const double total = numbers::storeDouble(Extended(edta) * Extended(r.VolumeC));
    const double calcium = numbers::storeDouble(
        numbers::divide(Extended(edta) * Extended(r.VolumeD) * CalciumMolarMass, AliquotVolume));

    Results results{{{CarbonateCaption, carbonate, 4},
                     {EdtaCaption, edta, 4},
                     {TotalCaption, total, 4},
                     {CalciumCaption, calcium, 4}},
                    {}};
    // Both results are judged or neither: one standard alone gives no error.
    if (s.Standard1Set && s.Standard2Set)
        results.errors = {{TotalErrorCaption, total, s.Standard1},
                          {CalciumErrorCaption, calcium, s.Standard2}};
    return results;
}

ReportShape exp2ReportShape() {
    return {{CarbonateCaption, EdtaCaption, TotalCaption, CalciumCaption},
            {TotalErrorCaption, CalciumErrorCaption}};
}

const ExperimentDefinition &exp2Definition() {
    using namespace fields;
    const QString weighing = QStringLiteral("碳酸钙的称量");
    static const ExperimentDefinition definition{
        2,
        QStringLiteral("配位滴定法测钙、镁含量"),
        QStringLiteral("配位滴定法测钙、镁含量"),
        QStringLiteral("N3"),
        QStringLiteral("exp2"),
        {{1, initialMass(), weighing, Mass, &R::MassA, &R::MassAOk, &R::MassBOk, &R::MassABOk},
         {2, finalMass(), weighing, Mass, &R::MassB, &R::MassBOk, &R::MassAOk, &R::MassABOk},
         {3, meanVolume(), QStringLiteral("EDTA 浓度的标定"), Volume, &R::VolumeA, &R::VolumeAOk},
         {4, meanVolume(), QStringLiteral("钙、镁总量的测定"), Volume, &R::VolumeC, &R::VolumeCOk},
         {5, meanVolume(), QStringLiteral("钙量的测定"), Volume, &R::VolumeD, &R::VolumeDOk}},
        exp2ReportShape,
        PlainComputation{computeExp2},
        StandardsUsed::Both,
        {},
        {"18.5463", "18.2863", "25.48", "18.36", "12.12"}};
    return definition;
}

} // namespace experiments
