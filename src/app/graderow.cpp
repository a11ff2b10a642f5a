// One row of the grading command, computed as the window computes it: each
// reading judged as its field's rules judge it, the flags set as typing
// sets them, then the experiment's own computation, and the report's values
// and the hint's numbers formatted as the window formats them.

#include "app/graderow.h"

#include "app/panel.h"

#include "app/entrystate.h"
#include "app/readingrules.h"
#include "entry/readingcheck.h"
#include "experiments/exp1.h"
#include "experiments/exp2.h"
#include "experiments/exp3.h"
#include "experiments/exp4.h"
#include "experiments/exp5.h"
#include "experiments/exp6.h"
#include "numbers/errors.h"
#include "numbers/significant.h"
#include "toolkit/dialogs.h"

#include <array>

namespace app {

namespace {

using experiments::Outcome;
using experiments::Refusal;
using experiments::Results;

constexpr int Experiment5 = 5;
// Experiment 5's fields: the group's three, then the sample's three.
constexpr int GroupFieldCount = 3;

// A panel's field as the grading reads it: its column, and the rule-table
// row bound to it, which says where its reading and flags go.
struct Field {
    ReadingColumn column;
    const app::RuleRow *row;
};

// The panel's fields in its order, each with the row of the rule table that
// says where its reading and flags go.
QList<Field> makeFields(int experiment) {
    QList<Field> fields;
    for (const PanelField &field : panelDescription(experiment).fields) {
        const app::RuleRow &row = app::ruleRow(field.row);
        fields.append({{field.groupCaption, field.label, row.kind}, &row});
    }
    return fields;
}

const QList<Field> &panelFields(int experiment) {
    static const std::array<QList<Field>, 6> fields = {makeFields(1), makeFields(2), makeFields(3),
                                                       makeFields(4), makeFields(5), makeFields(6)};
    return fields.at(experiment - 1);
}

experiments::ReportShape reportShape(int experiment) {
    switch (experiment) {
    case 1:
        return experiments::exp1ReportShape();
    case 2:
        return experiments::exp2ReportShape();
    case 3:
        return experiments::exp3ReportShape();
    case 4:
        return experiments::exp4ReportShape();
    case 5:
        return experiments::exp5ReportShape();
    default:
        return experiments::exp6ReportShape();
    }
}

// The output's heading of a relative error: "相对误差(‰)" where the hint gives
// one; where it gives two, each named by what it measures, as the hint's
// caption names it ("总量相对误差千分之：" gives "总量相对误差(‰)").
QStringList errorHeadings(const QStringList &hintCaptions) {
    const QString relativeError = QStringLiteral("相对误差");
    const QString unit = QStringLiteral("(‰)");
    if (hintCaptions.size() == 1)
        return {relativeError + unit};
    QStringList headings;
    for (const QString &caption : hintCaptions)
        headings.append(caption.left(caption.indexOf(relativeError)) + relativeError + unit);
    return headings;
}

GradeLayout makeLayout(int experiment) {
    GradeLayout layout;
    layout.experiment = experiment;
    layout.experimentName = panelDescription(experiment).caption;
    const QList<Field> &fields = panelFields(experiment);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (experiment == Experiment5 && i < GroupFieldCount)
            layout.groupColumns.append(fields.at(i).column);
        else
            layout.columns.append(fields.at(i).column);
    }
    const experiments::ReportShape shape = reportShape(experiment);
    layout.resultCaptions = shape.entryCaptions;
    layout.errorCaptions = errorHeadings(shape.errorCaptions);
    return layout;
}

// Why a row stops, as the window would have said it.
struct Stop {
    QString message;
};

// A reading typed into its field: judged by the field's rules, its value and
// completion flag stored, and the pair flag raised when its partner is
// complete too. A refusal names the field.
std::optional<Stop> enterReading(app::EntryState &state, const Field &field, const QString &text) {
    const app::RuleRow &row = *field.row;
    const QString where = u'(' + field.column.label + u')';
    state.*row.complete = false;
    entry::ReadingVerdict verdict;
    try {
        verdict = entry::judgeReading(text, row.kind);
    } catch (const numbers::FloatError &error) {
        return Stop{toolkit::errorReportText(error.message()) + where};
    }
    switch (verdict.status) {
    case entry::ReadingVerdict::Empty:
        return std::nullopt;
    case entry::ReadingVerdict::Refused:
        return Stop{verdict.message + where};
    case entry::ReadingVerdict::Complete:
        break;
    }
    state.*row.reading = verdict.value;
    state.*row.complete = true;
    if (row.pairComplete && state.*row.partnerComplete)
        state.*row.pairComplete = true;
    return std::nullopt;
}

std::optional<Stop> enterReadings(app::EntryState &state, const QList<Field> &fields,
                                  const QStringList &texts) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (std::optional<Stop> stop = enterReading(state, fields.at(i), texts.at(i)))
            return stop;
    }
    return std::nullopt;
}

template <typename T> std::optional<Stop> refusalOf(const Outcome<T> &outcome) {
    if (const auto *refusal = std::get_if<Refusal>(&outcome))
        return Stop{refusal->message};
    return std::nullopt;
}

// Experiment 5 as a student goes through it: each group entered and added
// with 下一组, the last with 完 成, then the sample entered and computed.
Outcome<Results> computeExperiment5(app::EntryState &state, const QList<Field> &fields,
                                    const QStringList &readings, const entry::Standards &standards,
                                    std::optional<Stop> &stop) {
    const QList<Field> groupFields = fields.mid(0, GroupFieldCount);
    const QList<Field> sampleFields = fields.mid(GroupFieldCount);
    const qsizetype groups = (readings.size() - sampleFields.size()) / GroupFieldCount;
    experiments::Standardisation standardisation;
    for (qsizetype g = 0; g < groups; ++g) {
        // Each group starts from empty fields, as the group buttons leave them.
        state.MassAOk = state.MassBOk = state.MassABOk = state.VolumeAOk = false;
        stop =
            enterReadings(state, groupFields, readings.mid(g * GroupFieldCount, GroupFieldCount));
        if (stop)
            return Refusal{};
        const Outcome<experiments::GroupResult> group =
            g + 1 < groups ? experiments::exp5NextGroup(state, standardisation)
                           : experiments::exp5Finish(state, standardisation);
        if ((stop = refusalOf(group)))
            return Refusal{};
        standardisation = std::get<experiments::GroupResult>(group).after;
    }
    stop = enterReadings(state, sampleFields, readings.mid(groups * GroupFieldCount));
    if (stop)
        return Refusal{};
    return experiments::computeExp5(state, standardisation, standards);
}

Outcome<Results> compute(int experiment, const app::EntryState &state,
                         const entry::Standards &standards) {
    switch (experiment) {
    case 1:
        return experiments::computeExp1(state, standards);
    case 2:
        return experiments::computeExp2(state, standards);
    case 3:
        return experiments::computeExp3(state, standards);
    case 4:
        return experiments::computeExp4(state, standards);
    default:
        return experiments::computeExp6(state, standards);
    }
}

GradedRow refused(const GradeLayout &layout, const QString &message) {
    return {QStringList(layout.resultCaptions.size(), QString()),
            QStringList(layout.errorCaptions.size(), QString()), message};
}

} // namespace

QString GradeLayout::columnCountError(qsizetype readingColumns) const {
    const qsizetype columns = readingColumns + 1;
    const qsizetype fixed = this->columns.size() + 1;
    if (groupColumns.isEmpty()) {
        if (columns == fixed)
            return {};
        return QStringLiteral("%1: %2, experiment %3 needs %4")
            .arg(columns < fixed ? QStringLiteral("too few columns")
                                 : QStringLiteral("too many columns"))
            .arg(columns)
            .arg(experiment)
            .arg(fixed);
    }
    const qsizetype group = groupColumns.size();
    const qsizetype grouped = columns - fixed;
    if (grouped >= group && grouped % group == 0)
        return {};
    return QStringLiteral("%1: %2, experiment %3 needs %4 + %5 for each group, at least %6")
        .arg(grouped < group ? QStringLiteral("too few columns")
                             : QStringLiteral("wrong number of columns"))
        .arg(columns)
        .arg(experiment)
        .arg(fixed)
        .arg(group)
        .arg(fixed + group);
}

const GradeLayout &gradeLayout(int experiment) {
    static const std::array<GradeLayout, 6> layouts = {makeLayout(1), makeLayout(2), makeLayout(3),
                                                       makeLayout(4), makeLayout(5), makeLayout(6)};
    return layouts.at(experiment - 1);
}

GradedRow gradeRow(int experiment, const QStringList &readings, const entry::Standards &standards) {
    const GradeLayout &layout = gradeLayout(experiment);
    const QList<Field> &fields = panelFields(experiment);
    // Every row is a new student: readings and flags start from nothing.
    app::EntryState state;
    try {
        std::optional<Stop> stop;
        Outcome<Results> outcome = Refusal{};
        if (experiment == Experiment5)
            outcome = computeExperiment5(state, fields, readings, standards, stop);
        else if (!(stop = enterReadings(state, fields, readings)))
            outcome = compute(experiment, state, standards);
        if (!stop)
            stop = refusalOf(outcome);
        if (stop)
            return refused(layout, stop->message);

        const Results &results = std::get<Results>(outcome);
        GradedRow row;
        for (const experiments::ReportEntry &entry : results.entries)
            row.values.append(numbers::FormatSignificant(entry.value, entry.digits));
        for (const experiments::ErrorFigure &figure : results.errors)
            row.relativeErrors.append(
                experiments::relativeErrorFigure(figure.result, figure.standard));
        // No standard value: the hint gives no number.
        if (results.errors.isEmpty())
            row.relativeErrors = QStringList(layout.errorCaptions.size(), QString());
        return row;
    } catch (const numbers::FloatError &error) {
        // What the general error report would have shown.
        return refused(layout, toolkit::errorReportText(error.message()));
    }
}

} // namespace app
