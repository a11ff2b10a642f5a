// The experiments' computations without a window: readings and flags in,
// the report, the hint or the first refusal out, as the window shows them.

#include "entry/readingcheck.h"
#include "experiments/exp1.h"
#include "experiments/exp2.h"
#include "experiments/exp3.h"
#include "experiments/exp4.h"
#include "experiments/exp5.h"
#include "experiments/exp6.h"
#include "numbers/errors.h"
#include "numbers/significant.h"

#include <QTest>

// Tests the experiments' computations on plain data, with no window. readings() builds the inputs
// from a short text and standards() builds the standards. describe() turns the Outcome into the
// lines the window would show: the report and hint, the first refusal with its focus and emptied
// fields, or the message of an escaping numbers::FloatError. outcome covers experiments 1 to 4 and
// 6 through compute(). Experiment 5 is tested separately, because its standardisation groups carry
// a Standardisation value from one call to the next before computeExp5 uses it. The
// Q_DECLARE_METATYPE line lets entry::Standards serve as a QTest data column.
Q_DECLARE_METATYPE(entry::Standards)

using experiments::Outcome;
using experiments::Refusal;
using experiments::Results;

namespace {

// Readings as the rules leave them after typing: "A=16.5432 VA=24.85" sets
// MassA and VolumeA with their flags ("!A=…" the value alone); a pair flag is
// set when both its masses are.
entry::Readings readings(const QString &description) {
    entry::Readings r;
    // Pointers to members let one table map each name to its value and flag, so the loop needs no
    // per-field code.
    struct Field {
        const char *name;
        double entry::Readings::*value;
        bool entry::Readings::*complete;
    };
    const Field fields[] = {
        {"A", &entry::Readings::MassA, &entry::Readings::MassAOk},
        {"B", &entry::Readings::MassB, &entry::Readings::MassBOk},
        {"C", &entry::Readings::MassC, &entry::Readings::MassCOk},
        {"D", &entry::Readings::MassD, &entry::Readings::MassDOk},
        {"VA", &entry::Readings::VolumeA, &entry::Readings::VolumeAOk},
        {"VB", &entry::Readings::VolumeB, &entry::Readings::VolumeBOk},
        {"VC", &entry::Readings::VolumeC, &entry::Readings::VolumeCOk},
        {"VD", &entry::Readings::VolumeD, &entry::Readings::VolumeDOk},
    };
    // Tokens are split on spaces, skipping empty ones; each token is a copy, so the leading '!'
    // can be removed from it.
    for (QString token : description.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool complete = !token.startsWith(QLatin1Char('!'));
        if (!complete)
            token.remove(0, 1);
        // The text before the first '=' is the name and the rest is the value; "VA=24.85" gives VA
        // and 24.85.
        const QString name = token.section(QLatin1Char('='), 0, 0);
        const QString text = token.section(QLatin1Char('='), 1);
        bool known = false;
        for (const Field &field : fields) {
            if (name == QLatin1String(field.name)) {
                // value() is taken as given, so the descriptions here hold only numbers that
                // readingValue parses.
                r.*field.value = entry::readingValue(text).value();
                r.*field.complete = complete;
                known = true;
            }
        }
        // A misspelt name aborts the whole run instead of silently leaving a reading unset.
        if (!known)
            qFatal("unknown reading %s", qPrintable(name));
    }
    // The pair flags are derived the way the rules derive them after typing, so a '!' on either
    // mass also clears its pair's flag.
    r.MassABOk = r.MassAOk && r.MassBOk;
    r.MassCDOk = r.MassCOk && r.MassDOk;
    return r;
}

// An empty text leaves that standard unset. A non-empty first sets Standard1 and its flag and
// leaves Standard2 clear. A non-empty second is then added on top, so standards("", "0.2") sets
// the second alone.
entry::Standards standards(const QString &first, const QString &second = {}) {
    entry::Standards s;
    if (!first.isEmpty())
        s = {first.toDouble(), 0, true, false};
    if (!second.isEmpty()) {
        s.Standard2 = second.toDouble();
        s.Standard2Set = true;
    }
    return s;
}

// Each entry gives emptyLines blank lines, then its caption, then its value formatted by
// numbers::FormatSignificant with entry.digits and indented four spaces. The two blanks before
// Exp4Report's second caption come from that count.
QStringList reportLines(const QList<experiments::ReportEntry> &entries) {
    QStringList lines;
    for (const experiments::ReportEntry &entry : entries) {
        for (int i = 0; i < entry.emptyLines; ++i)
            lines.append(QString());
        lines.append(entry.caption);
        lines.append(QStringLiteral("    ") +
                     numbers::FormatSignificant(entry.value, entry.digits));
    }
    return lines;
}

// A refusal becomes its message and the field given the focus. Only when fields were emptied does
// it also get their numbers, joined by commas, as in "emptied: 4,5".
QStringList describeRefusal(const Refusal &refusal) {
    QStringList emptied;
    for (const int field : refusal.emptied)
        emptied.append(QString::number(field));
    QStringList lines = {QStringLiteral("refused: ") + refusal.message,
                         QStringLiteral("focus: %1").arg(refusal.focus)};
    if (!emptied.isEmpty())
        lines.append(QStringLiteral("emptied: ") + emptied.join(QLatin1Char(',')));
    return lines;
}

// What the window would show: the report lines and the hint, or the refusal,
// or the floating-point error that escapes.
template <typename Compute> QStringList describe(Compute compute) {
    // Only numbers::FloatError is caught and shown as a line; any other exception fails the test.
    try {
        const Outcome<Results> outcome = compute();
        if (const auto *refusal = std::get_if<Refusal>(&outcome))
            return describeRefusal(*refusal);
        const auto &results = std::get<Results>(outcome);
        // The hint follows the report lines with the "hint: " prefix that NoStandard and the data
        // rows expect.
        return reportLines(results.entries)
               << QStringLiteral("hint: ") + experiments::errorText(results);
    } catch (const numbers::FloatError &error) {
        return {QStringLiteral("error: ") + error.message()};
    }
}

// Experiment 5 has no case because its computation needs a Standardisation, so its tests call it
// directly; any other unlisted number aborts.
Outcome<Results> compute(int experiment, const entry::Readings &r, const entry::Standards &s) {
    switch (experiment) {
    case 1:
        return experiments::computeExp1(r, s);
    case 2:
        return experiments::computeExp2(r, s);
    case 3:
        return experiments::computeExp3(r, s);
    case 4:
        return experiments::computeExp4(r, s);
    case 6:
        return experiments::computeExp6(r, s);
    }
    qFatal("no single computation for experiment %d", experiment);
}

// The hint line shown when the standards an experiment reads are not all in force.
const QString NoStandard = QStringLiteral("hint: 无标准值可以计算相对误差");

// Builds the expected lines for a refusal without emptied fields; refusedEmptying adds the emptied
// list in describeRefusal's format.
QStringList refused(const char *message, int focus) {
    return {QStringLiteral("refused: ") + QString::fromUtf8(message),
            QStringLiteral("focus: %1").arg(focus)};
}

QStringList refusedEmptying(const char *message, int focus, const char *emptied) {
    return refused(message, focus) << QStringLiteral("emptied: ") + QLatin1String(emptied);
}

// The worked examples' readings.
const QString Exp1 = QStringLiteral("A=16.5432 B=15.2154 VA=24.85 VB=25.10");
const QString Exp2 = QStringLiteral("A=18.5463 B=18.2863 VA=25.48 VC=18.36 VD=12.12");
const QString Exp3 = QStringLiteral("A=21.4732 B=19.8174 VA=25.12 C=14.3620 D=14.1620 VB=28.90");
const QString Exp4 = QStringLiteral("A=15.2345 B=13.7654 C=20.1234 D=19.9234 VB=25.00");
const QString Exp6 = QStringLiteral("A=14.5678 B=14.0678 C=25.1234 D=25.4321");

const QStringList Exp1Report = {"", "碳酸钠的浓度(mol/L)",   "    0.050110",
                                "", "盐酸的浓度(mol/L)",     "    0.1008",
                                "", "氢氧化钠的浓度(mol/L)", "    0.1012"};
const QStringList Exp2Report = {
    "", "碳酸钙的浓度(mol/L)",      "    0.01039", "", "EDTA 的浓度(mol/L)", "    0.01019",
    "", "钙、镁总量(mmol/25.00mL)", "    0.1872",  "", "钙含量(mg/mL)",      "    0.1981"};
const QStringList Exp3Report = {"", "硝酸铅的浓度(mol/L)", "    0.019997",
                                "", "EDTA 的浓度(mol/L)",  "    0.02009",
                                "", "铝的百分含量(%)",     "    5.76"};
const QStringList Exp4Report = {"", "重铬酸钾的浓度(mol/L)", "    0.01998", "",
                                "", "铁的百分含量(%)",       "    83.67"};
// Experiment 6 shows a single result, preceded by three empty lines.
const QStringList Exp6Report = {"", "", "", "镍的百分含量(%)", "    12.54"};

// Experiment 5's standardisation groups: oxalate before and after, volume.
const QString FirstGroup = QStringLiteral("A=15.2345 B=15.0345 VA=30.00");
// Each group starts where the previous one ended: SecondGroup's first oxalate mass is FirstGroup's
// last, and so on.
const QString SecondGroup = QStringLiteral("A=15.0345 B=14.8290 VA=30.85");
const QString ThirdGroup = QStringLiteral("A=14.8290 B=14.6211 VA=31.10");
const QString Dolomite = QStringLiteral("C=20.1234 D=20.0234 VB=25.00");

// A group's refusal is described like any other, and a result shows as its single report entry.
QStringList groupLines(const Outcome<experiments::GroupResult> &outcome) {
    if (const auto *refusal = std::get_if<Refusal>(&outcome))
        return describeRefusal(*refusal);
    return reportLines({std::get<experiments::GroupResult>(outcome).entry});
}

} // namespace

class TestComputations : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Rows for each experiment give its refusals in the order the computation checks, then the
    // worked example and its hints. The focus names the field that receives the refusal; in
    // experiment 1, for example, a missing VA is refused with focus 3 before a missing VB with
    // focus 4. Equal or rising mass readings count as a weighing error.
    void outcome_data() {
        QTest::addColumn<int>("experiment");
        QTest::addColumn<QString>("given");
        // Experiment 1 reads only the first standard, so the second alone gives NoStandard.
        // Experiment 2 shows its two-line hint, joined by \r, only when both standards are set.
        QTest::addColumn<entry::Standards>("standards");
        // In experiment 3, equal alum readings are refused, emptying fields 4 and 5, even when the
        // lead nitrate reading rose as well. A back titration of 50.24, exactly twice 25.12, is
        // already refused.
        QTest::addColumn<QStringList>("shown");

        // A default Standards has no flag set, so every row using it ends with the NoStandard
        // hint.
        const entry::Standards none;
        // QTest::newRow returns a reference to the row's data, so row() hands back a pointer and
        // each row streams into *row(...).
        const auto row = [](const char *name) { return &QTest::newRow(name); };

        // Experiment 1: every refusal in its order, then the example.
        *row("1: nothing entered") << 1 << "" << none << refused("碳酸钠称量输入错误！", 1);
        *row("1: one carbonate mass")
            << 1 << "A=16.5432 VA=24.85 VB=25.10" << none << refused("碳酸钠称量输入错误！", 1);
        *row("1: masses only") << 1 << "A=16.5432 B=15.2154" << none
                               << refused("标定体积输入错误！", 3);
        *row("1: no titration volume")
            << 1 << "A=16.5432 B=15.2154 VA=24.85" << none << refused("滴定体积输入错误！", 4);
        *row("1: equal readings") << 1 << "A=16.5432 B=16.5432 VA=24.85 VB=25.10" << none
                                  << refused("碳酸钠称量输入错误！", 1);
        *row("1: final reading above initial") << 1 << "A=16.5432 B=17.0000 VA=24.85 VB=25.10"
                                               << none << refused("碳酸钠称量输入错误！", 1);
        *row("1: worked example") << 1 << Exp1 << none << (Exp1Report + QStringList{NoStandard});
        *row("1: against the standard")
            << 1 << Exp1 << standards("0.1010")
            << (Exp1Report + QStringList{"hint: 结果相对误差千分之：2.27"});
        *row("1: the second standard alone")
            << 1 << Exp1 << standards("", "0.2") << (Exp1Report + QStringList{NoStandard});
        // A volume no burette gives: the acid's concentration does not fit a
        // double, and the error escapes where it is stored.
        *row("1: overflow") << 1 << "A=16.5432 B=15.2154 VA=1e-309 VB=25.10" << none
                            << QStringList{"error: Floating point overflow"};

        // Experiment 2.
        *row("2: nothing entered") << 2 << "" << none << refused("碳酸钙称量输入错误！", 1);
        *row("2: no standardisation volume") << 2 << "A=18.5463 B=18.2863 VC=18.36 VD=12.12" << none
                                             << refused("标定体积输入错误！", 3);
        *row("2: no total volume") << 2 << "A=18.5463 B=18.2863 VA=25.48 VD=12.12" << none
                                   << refused("总量测定体积输入错误！", 4);
        *row("2: no calcium volume") << 2 << "A=18.5463 B=18.2863 VA=25.48 VC=18.36" << none
                                     << refused("钙量测定体积输入错误！", 5);
        *row("2: equal readings") << 2 << "A=18.5463 B=18.5463 VA=25.48 VC=18.36 VD=12.12" << none
                                  << refused("碳酸钙称量输入错误！", 1);
        *row("2: worked example") << 2 << Exp2 << none << (Exp2Report + QStringList{NoStandard});
        *row("2: one standard alone")
            << 2 << Exp2 << standards("0.1850") << (Exp2Report + QStringList{NoStandard});
        *row("2: both standards")
            << 2 << Exp2 << standards("0.1850", "0.2000")
            << (Exp2Report +
                QStringList{"hint: 总量相对误差千分之：11.80\r钙量相对误差千分之：-9.52"});

        // Experiment 3: the alum weighing is judged before the standardisation.
        *row("3: nothing entered") << 3 << "" << none << refused("硝酸铅称量输入错误！", 1);
        *row("3: alum before standardisation")
            << 3 << "A=21.4732 B=19.8174" << none << refused("明矾称量输入错误！", 4);
        *row("3: no standardisation volume")
            << 3 << "A=21.4732 B=19.8174 C=14.3620 D=14.1620 VB=28.90" << none
            << refused("标定体积输入错误！", 3);
        *row("3: no back-titration volume")
            << 3 << "A=21.4732 B=19.8174 VA=25.12 C=14.3620 D=14.1620" << none
            << refused("测定体积输入错误！", 6);
        *row("3: equal alum readings")
            << 3 << "A=21.4732 B=19.8174 VA=25.12 C=14.3620 D=14.3620 VB=28.90" << none
            << refusedEmptying("错误！样品明矾的质量为零", 4, "4,5");
        *row("3: empty alum before the lead nitrate is judged")
            << 3 << "A=19.8174 B=21.4732 VA=25.12 C=14.3620 D=14.3620 VB=28.90" << none
            << refusedEmptying("错误！样品明矾的质量为零", 4, "4,5");
        *row("3: lead nitrate reading rose")
            << 3 << "A=19.8174 B=21.4732 VA=25.12 C=14.3620 D=14.1620 VB=28.90" << none
            << refused("硝酸铅称量输入错误！", 1);
        *row("3: alum reading rose")
            << 3 << "A=21.4732 B=19.8174 VA=25.12 C=14.1620 D=14.3620 VB=28.90" << none
            << refused("明矾称量输入错误！", 4);
        *row("3: back titration exactly twice the standardisation")
            << 3 << "A=21.4732 B=19.8174 VA=25.12 C=14.3620 D=14.1620 VB=50.24" << none
            << refused("测定体积输入错误！", 6);
        *row("3: back titration beyond twice the standardisation")
            << 3 << "A=21.4732 B=19.8174 VA=25.12 C=14.3620 D=14.1620 VB=50.25" << none
            << refused("测定体积输入错误！", 6);
        *row("3: worked example") << 3 << Exp3 << none << (Exp3Report + QStringList{NoStandard});
        *row("3: against the standard")
            << 3 << Exp3 << standards("5.69")
            << (Exp3Report + QStringList{"hint: 结果相对误差千分之：11.70"});

        // Experiment 4.
        *row("4: nothing entered") << 4 << "" << none << refused("重铬酸钾称量输入错误！", 1);
        *row("4: no ore weighing")
            << 4 << "A=15.2345 B=13.7654 VB=25.00" << none << refused("矿样称量输入错误！", 4);
        *row("4: no volume") << 4 << "A=15.2345 B=13.7654 C=20.1234 D=19.9234" << none
                             << refused("测定体积输入错误！", 6);
        *row("4: equal ore readings") << 4 << "A=15.2345 B=13.7654 C=20.1234 D=20.1234 VB=25.00"
                                      << none << refusedEmptying("错误！矿样的质量为零", 4, "4,5");
        *row("4: equal dichromate readings")
            << 4 << "A=15.2345 B=15.2345 C=20.1234 D=19.9234 VB=25.00" << none
            << refused("重铬酸钾称量输入错误！", 1);
        *row("4: ore reading rose") << 4 << "A=15.2345 B=13.7654 C=19.9234 D=20.1234 VB=25.00"
                                    << none << refused("矿样称量输入错误！", 4);
        *row("4: worked example") << 4 << Exp4 << none << (Exp4Report + QStringList{NoStandard});
        *row("4: against the standard")
            << 4 << Exp4 << standards("83.50")
            << (Exp4Report + QStringList{"hint: 结果相对误差千分之：2.07"});

        // Experiment 6.
        *row("6: nothing entered") << 6 << "" << none << refused("钢样称量输入错误！", 1);
        *row("6: no crucible") << 6 << "A=14.5678 B=14.0678" << none
                               << refused("坩埚及沉淀称量输入错误！", 4);
        *row("6: equal steel readings") << 6 << "A=14.5678 B=14.5678 C=25.1234 D=25.4321" << none
                                        << refusedEmptying("错误！样品的质量为零", 1, "1,2");
        *row("6: steel reading rose") << 6 << "A=14.0678 B=14.5678 C=25.1234 D=25.4321" << none
                                      << refused("钢样称量输入错误！", 1);
        *row("6: nothing in the crucible") << 6 << "A=14.5678 B=14.0678 C=25.1234 D=25.1234" << none
                                           << refused("坩埚及沉淀称量输入错误！", 4);
        *row("6: worked example") << 6 << Exp6 << none << (Exp6Report + QStringList{NoStandard});
        *row("6: against the standard")
            << 6 << Exp6 << standards("12.5")
            << (Exp6Report + QStringList{"hint: 结果相对误差千分之：3.33"});
    }

    void outcome() {
        QFETCH(int, experiment);
        QFETCH(QString, given);
        QFETCH(entry::Standards, standards);
        QFETCH(QStringList, shown);

        const entry::Readings r = readings(given);
        // compute runs inside describe, so a FloatError, as in the overflow row with VA=1e-309,
        // becomes an "error:" line instead of failing the test.
        QCOMPARE(describe([&] { return compute(experiment, r, standards); }), shown);
    }

    // Experiment 5: groups one after another, each showing its own
    // concentration, the last one finishing; then the sample with the mean.
    void standardisationInGroups_data() {
        // concentrations holds each group's own shown value. sample is what computeExp5 shows
        // afterwards with the mean; for three groups, (0.01990 + 0.01988 + 0.01995) / 3 = 0.01991.
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("concentrations");
        QTest::addColumn<QStringList>("sample");

        QTest::newRow("one group")
            << QStringList{FirstGroup} << QStringList{"0.01990"}
            << QStringList{"", "高锰酸钾浓度的平均值(mol/L)", "    0.01990", "",
                           "", "氧化钙的百分含量(%)",         "    69.75",   NoStandard};
        QTest::newRow("three groups")
            << QStringList{FirstGroup, SecondGroup, ThirdGroup}
            << QStringList{"0.01990", "0.01988", "0.01995"}
            << QStringList{"", "高锰酸钾浓度的平均值(mol/L)", "    0.01991", "",
                           "", "氧化钙的百分含量(%)",         "    69.80",   NoStandard};
    }

    void standardisationInGroups() {
        QFETCH(QStringList, groups);
        QFETCH(QStringList, concentrations);
        QFETCH(QStringList, sample);

        experiments::Standardisation st;
        for (int i = 0; i < groups.size(); ++i) {
            // Every group except the last goes through exp5NextGroup. The last goes through
            // exp5Finish, and only then must StandardizationDone be true.
            const bool last = i == groups.size() - 1;
            const entry::Readings r = readings(groups[i]);
            const auto outcome =
                last ? experiments::exp5Finish(r, st) : experiments::exp5NextGroup(r, st);
            QCOMPARE(groupLines(outcome),
                     (QStringList{"", "", "", "高锰酸钾的浓度(mol/L)",
                                  QStringLiteral("    ") + concentrations[i]}));
            // The state is carried forward from each result's after, so the next call sees the
            // groups counted so far.
            st = std::get<experiments::GroupResult>(outcome).after;
            QCOMPARE(st.GroupCount, i + 1);
            QCOMPARE(st.StandardizationDone, last);
        }
        const entry::Readings r = readings(Dolomite);
        // Empty standards are passed, so the hint is NoStandard.
        QCOMPARE(describe([&] { return experiments::computeExp5(r, st, {}); }), sample);
    }

    // Finishing with incomplete data gives one general message at focus 1, while a rising reading
    // still gets the weighing message.
    void groupRefusals_data() {
        QTest::addColumn<bool>("finish");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QStringList>("shown");

        QTest::newRow("next group: one oxalate mass")
            << false << "A=15.2345 VA=30.00" << refused("草酸称量输入错误！", 1);
        QTest::newRow("next group: no volume")
            << false << "A=15.2345 B=15.0345" << refused("标定体积输入错误！", 3);
        QTest::newRow("next group: equal readings")
            << false << "A=15.2345 B=15.2345 VA=30.00" << refused("草酸称量输入错误！", 1);
        QTest::newRow("finish: no volume")
            << true << "A=15.2345 B=15.0345" << refused("数据输入还未完成！", 1);
        QTest::newRow("finish: one oxalate mass")
            << true << "B=15.0345 VA=30.00" << refused("数据输入还未完成！", 1);
        QTest::newRow("finish: reading rose")
            << true << "A=15.0345 B=15.2345 VA=30.00" << refused("草酸称量输入错误！", 1);
    }

    void groupRefusals() {
        QFETCH(bool, finish);
        QFETCH(QString, given);
        QFETCH(QStringList, shown);

        // A state after one group that is not yet finished, so both exp5NextGroup and exp5Finish
        // may be called on it.
        const experiments::Standardisation st{0.0199, 1, false};
        const entry::Readings r = readings(given);
        QCOMPARE(
            groupLines(finish ? experiments::exp5Finish(r, st) : experiments::exp5NextGroup(r, st)),
            shown);
    }

    void sampleRefusals_data() {
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QStringList>("shown");

        QTest::newRow("standardisation not finished")
            << false << Dolomite << refused("标定高锰酸钾数据输入错误！", 1);
        QTest::newRow("one dolomite mass")
            << true << "C=20.1234 VB=25.00" << refused("白云石称量输入错误！", 4);
        QTest::newRow("no volume")
            << true << "C=20.1234 D=20.0234" << refused("测定体积输入错误！", 6);
        QTest::newRow("equal dolomite readings")
            << true << "C=20.1234 D=20.1234 VB=25.00"
            << refusedEmptying("错误！样品白云石的质量为零", 4, "4,5");
        QTest::newRow("dolomite reading rose")
            << true << "C=20.0234 D=20.1234 VB=25.00" << refused("白云石称量输入错误！", 4);
    }

    void sampleRefusals() {
        QFETCH(bool, finished);
        QFETCH(QString, given);
        QFETCH(QStringList, shown);

        // finished sets StandardizationDone. Without it, computeExp5 refuses at focus 1 whatever
        // the sample readings are.
        const experiments::Standardisation st{0.0199, 1, finished};
        const entry::Readings r = readings(given);
        QCOMPARE(describe([&] { return experiments::computeExp5(r, st, {}); }), shown);
    }

    void relativeErrorAgainstTheStandard() {
        const entry::Readings r = readings(FirstGroup);
        // exp5Finish from a default Standardisation finishes with the first group alone, whose
        // sample shows 69.75. The expected -3.55 must come from the unrounded percentage, since
        // 69.75 against 70 would give about -3.57.
        experiments::Standardisation st =
            std::get<experiments::GroupResult>(experiments::exp5Finish(r, {})).after;
        const Outcome<Results> outcome =
            experiments::computeExp5(readings(Dolomite), st, standards("70"));
        QCOMPARE(experiments::errorText(std::get<Results>(outcome)),
                 QStringLiteral("结果相对误差千分之：-3.55"));
    }
};

// No QApplication is created, because the computations and their checks need no widgets.
QTEST_APPLESS_MAIN(TestComputations)
#include "tst_computations.moc"
