// Experiment 3: aluminium in alum by back titration. A lead nitrate standard
// is weighed by difference, the EDTA solution is standardised against it, and
// each alum sample, treated with 50 mL of EDTA, is titrated back with the lead
// nitrate.

#include "experiments/exp3.h"

#include "experiments/fields.h"
#include "experiments/steps.h"
#include "numbers/numeric.h"

namespace experiments {

namespace {

using numbers::Extended;
using namespace numbers::literals;

// Molar mass of lead nitrate, 331.21 g/mol, times the 0.250 L flask.
const Extended LeadNitrateMolesDivisor = 82.8025_ext;
// EDTA titrated in the standardisation, and EDTA added to each sample, in mL.
const Extended StandardisedEdtaVolume = 25;
const Extended AddedEdtaVolume = 50;
const Extended MolesPerMillimole = 0.001_ext;
const Extended AluminiumMolarMass = 26.98_ext;

const QString LeadNitrateWeighingMessage = QStringLiteral("硝酸铅称量输入错误！");
const QString AlumWeighingMessage = QStringLiteral("明矾称量输入错误！");
const QString VolumeMessage = QStringLiteral("测定体积输入错误！");

// The report's captions, in its order.
const QString LeadNitrateCaption = QStringLiteral("硝酸铅的浓度(mol/L)");
const QString EdtaCaption = QStringLiteral("EDTA 的浓度(mol/L)");
const QString AluminiumCaption = QStringLiteral("铝的百分含量(%)");

} // namespace

Outcome<Results> computeExp3(const entry::Readings &r, const entry::Standards &s) {
    // The alum weighing is tested before the standardisation volume.
    if (auto refusal = firstIncomplete({{r.MassABOk, LeadNitrateWeighingMessage, 1},
                                        {r.MassCDOk, AlumWeighingMessage, 4},
                                        {r.VolumeAOk, QStringLiteral("标定体积输入错误！"), 3},
                                        {r.VolumeBOk, VolumeMessage, 6}}))
        return *refusal;

    const Extended leadNitrateMass = weighed(r.MassA, r.MassB);
    const double cLeadNitrate =
        numbers::storeDouble(numbers::divide(leadNitrateMass, LeadNitrateMolesDivisor));
    const double cEdta = numbers::storeDouble(
        numbers::divide(Extended(cLeadNitrate) * Extended(r.VolumeA), StandardisedEdtaVolume));
    const double aluminiumMass = numbers::storeDouble(
        (Extended(cEdta) * AddedEdtaVolume - Extended(cLeadNitrate) * Extended(r.VolumeB)) *
        MolesPerMillimole * AluminiumMolarMass);

    const Extended sampleMass = weighed(r.MassC, r.MassD);
    if (sampleMass == 0)
        return emptySample(QStringLiteral("错误！样品明矾的质量为零"), 4);

    // A result that is not above zero cannot be reported; the reading that
    // makes it so is sent back before anything of the report changes.
    if (!(leadNitrateMass > 0))
        return Refusal{LeadNitrateWeighingMessage, 1, {}};
    if (sampleMass < 0)
        return Refusal{AlumWeighingMessage, 4, {}};
    const double aluminium =
        numbers::storeDouble(numbers::divide(Extended(aluminiumMass), sampleMass) * Percent);
    // c(EDTA) × 50 is c(Pb(NO3)2) × 2 × VolumeA, so the EDTA left over for the
    // aluminium is there only while VolumeB stays below twice VolumeA. The
    // sign is taken from the volumes: where they cancel, the two rounded
    // products leave a trace of either sign that is no aluminium. The content
    // itself must still come out above zero to be reported at all.
    if (!(2 * Extended(r.VolumeA) - Extended(r.VolumeB) > 0) || !(aluminium > 0))
        return Refusal{VolumeMessage, 6, {}};

    return Results{{{LeadNitrateCaption, cLeadNitrate, 5},
                    {EdtaCaption, cEdta, 4},
                    {AluminiumCaption, aluminium, 3}},
                   resultError(aluminium, s)};
}

ReportShape exp3ReportShape() {
    return {{LeadNitrateCaption, EdtaCaption, AluminiumCaption}, {resultErrorCaption()}};
}

const ExperimentDefinition &exp3Definition() {
    using namespace fields;
    const QString weighing = QStringLiteral("硝酸铅的称量");
    const QString sample = QStringLiteral("明矾的称量及滴定体积");
    static const ExperimentDefinition definition{
        3,
        QStringLiteral("返滴定法测定明矾中的铝"),
        QStringLiteral("返滴定法测定明矾中的铝"),
        QStringLiteral("N4"),
        QStringLiteral("exp3"),
        {{1, initialMass(), weighing, Mass, &R::MassA, &R::MassAOk, &R::MassBOk, &R::MassABOk},
         {2, finalMass(), weighing, Mass, &R::MassB, &R::MassBOk, &R::MassAOk, &R::MassABOk},
         {3, meanVolume(), QStringLiteral("EDTA 浓度的标定"), Volume, &R::VolumeA, &R::VolumeAOk},
         {4, initialMass(), sample, Mass, &R::MassC, &R::MassCOk, &R::MassDOk, &R::MassCDOk},
         {5, finalMass(), sample, Mass, &R::MassD, &R::MassDOk, &R::MassCOk, &R::MassCDOk},
         {6, volume(), sample, Volume, &R::VolumeB, &R::VolumeBOk}},
        exp3ReportShape,
        PlainComputation{computeExp3},
        StandardsUsed::First,
        // The lead nitrate and standardisation readings stay: every sample of
        // the student is computed with the same two concentrations.
        {4, 5, 6},
        {"21.4732", "19.8174", "25.12", "14.3620", "14.1620", "28.90"}};
    return definition;
}

} // namespace experiments
