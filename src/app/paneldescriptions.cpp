// The six experiments' panels. Every position is in pixels from the top left
// of the window's client area or of the field's group.

#include "app/panel.h"
#include "app/tform1.h"

namespace app {

namespace {

using Button = PanelButton;

// The weighing by difference that opens the first four panels: EntryGroup1
// with the initial and the final mass, the final mass bound to secondRow.
QList<PanelStep> weighing(const QString &caption, int secondRow) {
    return {PanelGroup{1, caption, 5, 10, 200, 85},
            PanelField{1, QStringLiteral("初始质量"), 1, 20, 20, 100, 15, 1},
            PanelField{2, QStringLiteral("终了质量"), 1, 20, 55, 100, 50, secondRow}};
}

// One mean titration volume in a low group of its own.
QList<PanelStep> volume(int number, const QString &caption, int top, int row) {
    return {
        PanelGroup{number, caption, 5, top, 200, 60},
        PanelField{number + 1, QStringLiteral("滴定体积(平均值)"), number, 15, 25, 120, 20, row}};
}

// The sample of experiments 3 to 5 in EntryGroup3: two masses and a volume,
// with the compute button inside.
QList<PanelStep> sample(const QString &caption, int top, void (TForm1::*compute)()) {
    return {PanelGroup{3, caption, 5, top, 200, 130},
            PanelField{4, QStringLiteral("初始质量"), 3, 15, 20, 120, 15, 8},
            PanelField{5, QStringLiteral("终了质量"), 3, 15, 45, 120, 40, 10},
            PanelField{6, QStringLiteral("滴定体积"), 3, 15, 70, 120, 65, 12},
            Button{Button::Calc, 3, QStringLiteral("计 算"), 125, 100, compute}};
}

const QString Compute = QStringLiteral("计 算");

PanelDescription described(PanelDescription panel) {
    for (const PanelStep &step : std::as_const(panel.steps)) {
        if (const auto *field = std::get_if<PanelField>(&step)) {
            PanelField described = *field;
            for (const PanelStep &other : std::as_const(panel.steps)) {
                if (const auto *group = std::get_if<PanelGroup>(&other);
                    group && group->number == field->group)
                    described.groupCaption = group->caption;
            }
            panel.fields.append(described);
        }
    }
    return panel;
}

QList<PanelDescription> describePanels() {
    PanelDescription exp1{1,
                          QStringLiteral("中和法测定氢氧化钠浓度"),
                          &TForm1::Exp1NextStudentClick,
                          &TForm1::Exp1CloseClick,
                          {}};
    exp1.steps =
        weighing(QStringLiteral("碳酸钠的称量"), 2) +
        QList<PanelStep>{PanelGroup{2, QStringLiteral("盐酸浓度的标定"), 5, 120, 200, 85},
                         PanelField{3, QStringLiteral("滴定体积(平均值)"), 2, 15, 35, 120, 30, 4},
                         PanelGroup{3, QStringLiteral("氢氧化钠浓度的测定"), 5, 220, 200, 85},
                         PanelField{4, QStringLiteral("滴定体积(平均值)"), 3, 15, 35, 120, 30, 6},
                         PanelResultBox{},
                         Button{Button::Calc, 0, Compute, 230, 280, &TForm1::Exp1CalcClick}};

    PanelDescription exp2{2,
                          QStringLiteral("配位滴定法测钙、镁含量"),
                          &TForm1::Exp2NextStudentClick,
                          &TForm1::Exp2CloseClick,
                          {}};
    exp2.steps = weighing(QStringLiteral("碳酸钙的称量"), 2) +
                 volume(2, QStringLiteral("EDTA 浓度的标定"), 110, 4) +
                 volume(3, QStringLiteral("钙、镁总量的测定"), 180, 7) +
                 volume(4, QStringLiteral("钙量的测定"), 250, 9) +
                 QList<PanelStep>{PanelResultBox{}, Button{Button::Calc, 0, Compute, 230, 280,
                                                           &TForm1::Exp2CalcClick}};
    exp2.bothStandards = true;

    PanelDescription exp3{3,
                          QStringLiteral("返滴定法测定明矾中的铝"),
                          &TForm1::Exp3NextStudentClick,
                          &TForm1::Exp3CloseClick,
                          {}};
    exp3.steps = weighing(QStringLiteral("硝酸铅的称量"), 2) +
                 volume(2, QStringLiteral("EDTA 浓度的标定"), 110, 4) +
                 sample(QStringLiteral("明矾的称量及滴定体积"), 180, &TForm1::Exp3CalcClick) +
                 QList<PanelStep>{PanelResultBox{}};
    // The lead nitrate and standardisation readings stay: every sample of
    // the student is computed with the same two concentrations.
    exp3.nextSample = {4, 5, 6};

    // There is no standardisation: the second mass hands the focus straight
    // to the ore.
    PanelDescription exp4{4,
                          QStringLiteral("无汞盐法测矿石中的全铁"),
                          &TForm1::Exp4NextStudentClick,
                          &TForm1::Exp4CloseClick,
                          {}};
    exp4.steps = weighing(QStringLiteral("重铬酸钾的称量"), 3) +
                 sample(QStringLiteral("矿样的称量及滴定体积"), 150, &TForm1::Exp4CalcClick) +
                 QList<PanelStep>{PanelResultBox{}};
    // The dichromate readings stay: every sample of the student is computed
    // with the same concentration.
    exp4.nextSample = {4, 5, 6};

    PanelDescription exp5{5,
                          QStringLiteral("高锰酸钾法测钙"),
                          &TForm1::Exp5NextStudentClick,
                          &TForm1::Exp5CloseClick,
                          {}};
    exp5.steps = QList<PanelStep>{PanelGroup{1, QStringLiteral("草酸的称量及高锰酸钾的标定"), 5, 10,
                                             200, 140},
                                  PanelField{1, QStringLiteral("初始质量"), 1, 15, 20, 120, 15, 1},
                                  PanelField{2, QStringLiteral("终了质量"), 1, 15, 45, 120, 40, 2},
                                  PanelField{3, QStringLiteral("滴定体积"), 1, 15, 70, 120, 65, 5},
                                  Button{Button::NextGroup, 1, QStringLiteral("下一组"), 50, 110,
                                         &TForm1::Exp5NextGroupClick},
                                  Button{Button::Finish, 1, QStringLiteral("完 成"), 125, 110,
                                         &TForm1::Exp5FinishClick}} +
                 sample(QStringLiteral("白云石的称量及滴定体积"), 180, &TForm1::Exp5CalcClick) +
                 QList<PanelStep>{PanelResultBox{}};
    // Only the dolomite fields empty: the mean serves the next sample too.
    exp5.nextSample = {4, 5, 6};
    exp5.groups = true;

    PanelDescription exp6{6,
                          QStringLiteral("丁二酮肟法测镍"),
                          &TForm1::Exp6NextStudentClick,
                          &TForm1::Exp6CloseClick,
                          {}};
    exp6.steps = {PanelGroup{1, QStringLiteral("钢样的称量及镍含量的测定"), 5, 10, 200, 190},
                  PanelField{1, QStringLiteral("钢样初始质量"), 1, 15, 20, 120, 15, 1},
                  PanelField{2, QStringLiteral("钢样终了质量"), 1, 15, 50, 120, 45, 3},
                  PanelField{4, QStringLiteral("空坩埚的质量"), 1, 15, 90, 120, 85, 8},
                  PanelField{5, QStringLiteral("坩埚+沉淀质量"), 1, 15, 120, 120, 115, 11},
                  Button{Button::Calc, 1, Compute, 125, 160, &TForm1::Exp6CalcClick},
                  PanelResultBox{}};
    // Nothing carries over from one steel sample to the next.
    exp6.nextSample = {1, 2, 4, 5};

    return {described(exp1), described(exp2), described(exp3),
            described(exp4), described(exp5), described(exp6)};
}

} // namespace

const PanelDescription &panelDescription(int experiment) {
    static const QList<PanelDescription> panels = describePanels();
    Q_ASSERT(experiment >= 1 && experiment <= panels.size());
    return panels[experiment - 1];
}

} // namespace app
