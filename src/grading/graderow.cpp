// One row of the grading command, computed as the window computes it: each
// reading judged as its field's rules judge it, the flags set as typing
// sets them, then the experiment's own computation, and the report's values
// and the hint's numbers formatted as the window formats them.

#include "grading/graderow.h"

#include "entry/readingcheck.h"
#include "numbers/errors.h"
#include "numbers/significant.h"

#include <optional>

namespace grading {

namespace {

using experiments::ExperimentDefinition;
using experiments::FieldDefinition;
using experiments::Outcome;
using experiments::Refusal;
using experiments::Results;

ReadingColumn columnOf(const FieldDefinition &field) {
    return {field.group, field.label, field.kind};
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

// Why a row stops, as the window would have said it, and the reading at
// fault (-1: none).
struct Stop {
    QString message;
    qsizetype column = -1;
};

// A reading typed into its field: judged by the field's rules, its value and
// completion flag stored, and the pair flag raised when its partner is
// complete too. A refusal names the field.
std::optional<Stop> enterReading(entry::Readings &readings, const FieldDefinition &field,
                                 const QString &text, qsizetype column) {
    const QString where = u'(' + field.label + u')';
    readings.*field.complete = false;
    entry::ReadingVerdict verdict;
    try {
        verdict = entry::judgeReading(text, field.kind);
    } catch (const numbers::FloatError &error) {
        return Stop{numbers::errorReportText(error.message()) + where, column};
    }
    switch (verdict.status) {
    case entry::ReadingVerdict::Empty:
        return std::nullopt;
    case entry::ReadingVerdict::Refused:
        return Stop{verdict.message + where, column};
    case entry::ReadingVerdict::Complete:
        break;
    }
    readings.*field.reading = verdict.value;
    readings.*field.complete = true;
    if (field.pairComplete && readings.*field.partnerComplete)
        readings.*field.pairComplete = true;
    return std::nullopt;
}

// The fields typed in order from texts, the first at column first.
std::optional<Stop> enterReadings(entry::Readings &readings, const QList<FieldDefinition> &fields,
                                  const QStringList &texts, qsizetype first) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (std::optional<Stop> stop = enterReading(readings, fields.at(i), texts.at(i), first + i))
            return stop;
    }
    return std::nullopt;
}

template <typename T> std::optional<Stop> refusalOf(const Outcome<T> &outcome) {
    if (const auto *refusal = std::get_if<Refusal>(&outcome))
        return Stop{refusal->message};
    return std::nullopt;
}

// The readings entered as a student types them, then the computation at
// the compute button: a refusal or the results.
struct Graded {
    std::optional<Stop> stop;
    Results results;
};

Graded graded(Outcome<Results> outcome) {
    if (std::optional<Stop> stop = refusalOf(outcome))
        return {stop, {}};
    return {std::nullopt, std::get<Results>(std::move(outcome))};
}

Graded computePlain(const experiments::PlainComputation &computation,
                    const ExperimentDefinition &experiment, const QStringList &texts,
                    const entry::Standards &standards) {
    entry::Readings readings;
    if (std::optional<Stop> stop = enterReadings(readings, experiment.fields, texts, 0))
        return {stop, {}};
    return graded(computation.compute(readings, standards));
}

// A grouped standardisation as a student goes through it: each group entered
// and added with 下一组, the last with 完 成, then the sample entered and
// computed.
Graded computeGrouped(const experiments::GroupedComputation &computation,
                      const ExperimentDefinition &experiment, const QStringList &texts,
                      const entry::Standards &standards) {
    const qsizetype groupSize = computation.groupFields;
    const QList<FieldDefinition> groupFields = experiment.fields.mid(0, groupSize);
    const QList<FieldDefinition> sampleFields = experiment.fields.mid(groupSize);
    const qsizetype groups = (texts.size() - sampleFields.size()) / groupSize;
    entry::Readings readings;
    experiments::Standardisation standardisation;
    for (qsizetype g = 0; g < groups; ++g) {
        // Each group starts from empty fields, as the group buttons leave them.
        for (const FieldDefinition &field : groupFields) {
            readings.*field.complete = false;
            if (field.pairComplete)
                readings.*field.pairComplete = false;
        }
        if (std::optional<Stop> stop = enterReadings(
                readings, groupFields, texts.mid(g * groupSize, groupSize), g * groupSize))
            return {stop, {}};
        const Outcome<experiments::GroupResult> group =
            g + 1 < groups ? computation.nextGroup(readings, standardisation)
                           : computation.finish(readings, standardisation);
        if (std::optional<Stop> stop = refusalOf(group))
            return {stop, {}};
        standardisation = std::get<experiments::GroupResult>(group).after;
    }
    if (std::optional<Stop> stop = enterReadings(readings, sampleFields,
                                                 texts.mid(groups * groupSize), groups * groupSize))
        return {stop, {}};
    return graded(computation.compute(readings, standardisation, standards));
}

GradedRow refused(const GradeLayout &layout, const Stop &stop) {
    return {QStringList(layout.resultCaptions.size(), QString()),
            QStringList(layout.errorCaptions.size(), QString()), stop.message, stop.column};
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

GradeLayout gradeLayout(const ExperimentDefinition &experiment) {
    GradeLayout layout;
    layout.experiment = experiment.number;
    layout.experimentName = experiment.name;
    const qsizetype groupFields = experiment.groupFieldCount();
    for (qsizetype i = 0; i < experiment.fields.size(); ++i) {
        if (i < groupFields)
            layout.groupColumns.append(columnOf(experiment.fields.at(i)));
        else
            layout.columns.append(columnOf(experiment.fields.at(i)));
    }
    const experiments::ReportShape shape = experiment.reportShape();
    layout.resultCaptions = shape.entryCaptions;
    layout.errorCaptions = errorHeadings(shape.errorCaptions);
    return layout;
}

GradedRow gradeRow(const ExperimentDefinition &experiment, const QStringList &readings,
                   const entry::Standards &standards) {
    const GradeLayout layout = gradeLayout(experiment);
    try {
        // Every row is a new student: readings and flags start from nothing.
        const Graded outcome = std::visit(
            [&](const auto &computation) {
                using Computation = std::decay_t<decltype(computation)>;
                if constexpr (std::is_same_v<Computation, experiments::GroupedComputation>)
                    return computeGrouped(computation, experiment, readings, standards);
                else
                    return computePlain(computation, experiment, readings, standards);
            },
            experiment.computation);
        if (outcome.stop)
            return refused(layout, *outcome.stop);

        const Results &results = outcome.results;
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
        return refused(layout, Stop{numbers::errorReportText(error.message())});
    }
}

} // namespace grading
