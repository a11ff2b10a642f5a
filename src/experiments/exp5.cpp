// Experiment 5: calcium in dolomite by permanganate, reported as calcium
// oxide. The permanganate solution is standardised against oxalate in one or
// more groups; the mean of their concentrations serves every dolomite sample
// of the student.

#include "experiments/exp5.h"

#include "experiments/fields.h"
#include "experiments/steps.h"
#include "numbers/numeric.h"

namespace experiments {

namespace {

using numbers::Extended;
using namespace numbers::literals;

// Molar masses in g/mol: the oxalate weighed for the standardisation, and
// calcium oxide.
const Extended OxalateMolarMass = 134;
const Extended CalciumOxideMolarMass = 56.08_ext;
// Two permanganate ions oxidise five oxalate ions, and so account for five
// calcium ions precipitated as oxalate.
const Extended PermanganateIons = 2;
const Extended OxalateIons = 5;

// Shown both for a weighing left incomplete and for one that cannot be right.
const QString OxalateWeighingMessage = QStringLiteral("草酸称量输入错误！");
const QString DolomiteWeighingMessage = QStringLiteral("白云石称量输入错误！");

// Counts a complete group: its concentration, added to the sum. A group whose
// final reading is not below its initial one has no concentration; it must
// not enter the mean.
Outcome<GroupResult> addGroup(const entry::Readings &r, const Standardisation &st) {
    if (!(weighed(r.MassA, r.MassB) > 0))
        return Refusal{OxalateWeighingMessage, 1, {}};

    const Extended permanganateMoles = numbers::divide(
        numbers::divide(weighed(r.MassA, r.MassB) * PermanganateIons, OxalateMolarMass),
        OxalateIons);
    const double c = numbers::storeDouble(
        numbers::divide(permanganateMoles, LitresPerMillilitre * Extended(r.VolumeA)));
    // Both values are formed before either is kept, so that a group whose
    // arithmetic fails is not half counted.
    const double sum = numbers::storeDouble(Extended(st.ConcentrationSum) + Extended(c));
    return GroupResult{{sum, st.GroupCount + 1, st.StandardizationDone},
                       {QStringLiteral("高锰酸钾的浓度(mol/L)"), c, 4, 3}};
}

// The report's captions, in its order.
const QString MeanCaption = QStringLiteral("高锰酸钾浓度的平均值(mol/L)");
const QString CalciumOxideCaption = QStringLiteral("氧化钙的百分含量(%)");

} // namespace

Outcome<GroupResult> exp5NextGroup(const entry::Readings &r, const Standardisation &st) {
    if (auto refusal = firstIncomplete({{r.MassABOk, OxalateWeighingMessage, 1},
                                        {r.VolumeAOk, QStringLiteral("标定体积输入错误！"), 3}}))
        return *refusal;
    return addGroup(r, st);
}

Outcome<GroupResult> exp5Finish(const entry::Readings &r, const Standardisation &st) {
    if (!r.MassABOk || !r.VolumeAOk)
        return Refusal{QStringLiteral("数据输入还未完成！"), 1, {}};
    Outcome<GroupResult> outcome = addGroup(r, st);
    if (auto *group = std::get_if<GroupResult>(&outcome))
        group->after.StandardizationDone = true;
    return outcome;
}

Outcome<Results> computeExp5(const entry::Readings &r, const Standardisation &st,
                             const entry::Standards &s) {
    if (auto refusal = firstIncomplete(
            {{st.StandardizationDone, QStringLiteral("标定高锰酸钾数据输入错误！"), 1},
             {r.MassCDOk, DolomiteWeighingMessage, 4},
             {r.VolumeBOk, QStringLiteral("测定体积输入错误！"), 6}}))
        return *refusal;

    const double mean = numbers::storeDouble(
        numbers::divide(Extended(st.ConcentrationSum), Extended(st.GroupCount)));
    const double n = numbers::storeDouble(
        numbers::divide(Extended(mean) * OxalateIons * Extended(r.VolumeB) * LitresPerMillilitre,
                        PermanganateIons) *
        CalciumOxideMolarMass);

    const Extended dolomite = weighed(r.MassC, r.MassD);
    if (dolomite == 0)
        return emptySample(QStringLiteral("错误！样品白云石的质量为零"), 4);
    // A final reading above the initial one is a misread balance, not a
    // negative content.
    if (dolomite < 0)
        return Refusal{DolomiteWeighingMessage, 4, {}};

    const double w = numbers::storeDouble(numbers::divide(Extended(n), dolomite) * Percent);

    return Results{{{MeanCaption, mean, 4}, {CalciumOxideCaption, w, 4, 2}}, resultError(w, s)};
}

ReportShape exp5ReportShape() {
    return {{MeanCaption, CalciumOxideCaption}, {resultErrorCaption()}};
}

const ExperimentDefinition &exp5Definition() {
    using namespace fields;
    const QString group = QStringLiteral("草酸的称量及高锰酸钾的标定");
    const QString sample = QStringLiteral("白云石的称量及滴定体积");
    static const ExperimentDefinition definition{
        5,
        QStringLiteral("高锰酸钾法测钙"),
        QStringLiteral("高锰酸钾法测定钙"),
        QStringLiteral("N6"),
        QStringLiteral("exp5"),
        {{1, initialMass(), group, Mass, &R::MassA, &R::MassAOk, &R::MassBOk, &R::MassABOk},
         {2, finalMass(), group, Mass, &R::MassB, &R::MassBOk, &R::MassAOk, &R::MassABOk},
         {3, volume(), group, Volume, &R::VolumeA, &R::VolumeAOk},
         {4, initialMass(), sample, Mass, &R::MassC, &R::MassCOk, &R::MassDOk, &R::MassCDOk},
         {5, finalMass(), sample, Mass, &R::MassD, &R::MassDOk, &R::MassCOk, &R::MassCDOk},
         {6, volume(), sample, Volume, &R::VolumeB, &R::VolumeBOk}},
        exp5ReportShape,
        GroupedComputation{3, exp5NextGroup, exp5Finish, computeExp5},
        StandardsUsed::First,
        // Only the dolomite fields empty: the mean serves the next sample too.
        {4, 5, 6},
        {"15.2345", "15.0345", "30.00", "20.1234", "20.0234", "25.00"}};
    return definition;
}

} // namespace experiments
