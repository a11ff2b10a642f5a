// The panels' geometry. Every position is in pixels from the top left of the
// window's client area or of the field's group.

#include "app/panel.h"

namespace app {

namespace {

using Button = PanelButton;

// The weighing by difference that opens the first four panels: EntryGroup1
// with the initial and the final mass.
QList<PanelStep> weighing() {
    return {PanelGroup{1, 5, 10, 200, 85}, PanelField{1, 1, 20, 20, 100, 15},
            PanelField{2, 1, 20, 55, 100, 50}};
}

// One mean titration volume in a low group of its own.
QList<PanelStep> volume(int number, int top) {
    return {PanelGroup{number, 5, top, 200, 60}, PanelField{number + 1, number, 15, 25, 120, 20}};
}

// The sample of experiments 3 to 5 in EntryGroup3: two masses and a volume,
// with the compute button inside.
QList<PanelStep> sample(int top) {
    return {PanelGroup{3, 5, top, 200, 130}, PanelField{4, 3, 15, 20, 120, 15},
            PanelField{5, 3, 15, 45, 120, 40}, PanelField{6, 3, 15, 70, 120, 65},
            Button{Button::Compute, 3, 125, 100}};
}

QList<PanelLayout> describeLayouts() {
    return {
        {QStringLiteral("exp1"),
         weighing() +
             QList<PanelStep>{PanelGroup{2, 5, 120, 200, 85}, PanelField{3, 2, 15, 35, 120, 30},
                              PanelGroup{3, 5, 220, 200, 85}, PanelField{4, 3, 15, 35, 120, 30},
                              PanelResultBox{}, Button{Button::Compute, 0, 230, 280}}},
        {QStringLiteral("exp2"),
         weighing() + volume(2, 110) + volume(3, 180) + volume(4, 250) +
             QList<PanelStep>{PanelResultBox{}, Button{Button::Compute, 0, 230, 280}}},
        {QStringLiteral("exp3"),
         weighing() + volume(2, 110) + sample(180) + QList<PanelStep>{PanelResultBox{}}},
        {QStringLiteral("exp4"), weighing() + sample(150) + QList<PanelStep>{PanelResultBox{}}},
        {QStringLiteral("exp5"),
         QList<PanelStep>{PanelGroup{1, 5, 10, 200, 140}, PanelField{1, 1, 15, 20, 120, 15},
                          PanelField{2, 1, 15, 45, 120, 40}, PanelField{3, 1, 15, 70, 120, 65},
                          Button{Button::NextGroup, 1, 50, 110},
                          Button{Button::Finish, 1, 125, 110}} +
             sample(180) + QList<PanelStep>{PanelResultBox{}}},
        {QStringLiteral("exp6"),
         {PanelGroup{1, 5, 10, 200, 190}, PanelField{1, 1, 15, 20, 120, 15},
          PanelField{2, 1, 15, 50, 120, 45}, PanelField{4, 1, 15, 90, 120, 85},
          PanelField{5, 1, 15, 120, 120, 115}, Button{Button::Compute, 1, 125, 160},
          PanelResultBox{}}},
    };
}

} // namespace

const PanelLayout *panelLayout(const QString &name) {
    static const QList<PanelLayout> layouts = describeLayouts();
    for (const PanelLayout &layout : layouts) {
        if (layout.name == name)
            return &layout;
    }
    return nullptr;
}

} // namespace app
