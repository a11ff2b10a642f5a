#pragma once

#include <QList>
#include <QString>

#include <variant>

namespace app {

// A panel's geometry: the controls it creates in creation order (which is
// also the tab order), with their positions and sizes. What the fields are
// (labels, group captions, readings) comes from the experiment's definition;
// a definition names the layout it uses.

// EntryGroup<number> on the window; its caption is the group of its fields.
struct PanelGroup {
    int number;
    int left, top, width, height;
};

// EntryLabel<number> and, beside it, EntryEdit<number> for the field of that
// number, both inside EntryGroup<group>.
struct PanelField {
    int number;
    int group;
    int labelLeft, labelTop;
    int editLeft, editTop;
};

// A button of the panel, in its group or (group 0) on the window: the
// compute button, or a grouped standardisation's 下一组 and 完 成.
struct PanelButton {
    enum Role { Compute, NextGroup, Finish } role;
    int group;
    int left, top;
};

// The result box is shown (emptied, in its font) at this point of the order.
struct PanelResultBox {};

using PanelStep = std::variant<PanelGroup, PanelField, PanelButton, PanelResultBox>;

struct PanelLayout {
    QString name;
    // Steps in creation order. The first field takes the focus as it is
    // created; the window's next-student and close buttons come last.
    QList<PanelStep> steps;
};

// The layout of this name, or null.
const PanelLayout *panelLayout(const QString &name);

} // namespace app
