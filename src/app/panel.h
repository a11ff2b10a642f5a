#pragma once

#include <QList>
#include <QString>

#include <variant>

namespace app {

class TForm1;

// A panel is described once: the controls it creates in creation order (which
// is also the tab order), with their geometry, captions, rule rows and
// handlers, and what its next sample empties. Opening, next student and close
// all follow from the description.

// EntryGroup<number> on the window.
struct PanelGroup {
    int number;
    QString caption;
    int left, top, width, height;
};

// EntryLabel<number> and, beside it, EntryEdit<number> bound to a row of the
// rule table, both inside EntryGroup<group>.
struct PanelField {
    int number;
    QString label;
    int group;
    int labelLeft, labelTop;
    int editLeft, editTop;
    int row;
    // The caption of the field's group; filled in from the group.
    QString groupCaption = {};
};

// A button of the panel, in its group or (group 0) on the window.
struct PanelButton {
    enum Slot { Calc, NextGroup, Finish } slot;
    int group;
    QString caption;
    int left, top;
    void (TForm1::*onClick)();
};

// The result box is shown (emptied, in its font) at this point of the order.
struct PanelResultBox {};

using PanelStep = std::variant<PanelGroup, PanelField, PanelButton, PanelResultBox>;

struct PanelDescription {
    int experiment;
    // The window caption reads "滴衡 - " and this.
    QString caption;
    // The handlers of the window's next-student and close buttons.
    void (TForm1::*onNextStudent)();
    void (TForm1::*onClose)();
    // Steps in creation order. The first field takes the focus as it is
    // created; the window's next-student and close buttons come last.
    QList<PanelStep> steps;
    // The green dot needs both standard values (two results are judged).
    bool bothStandards = false;
    // The compute button turns into a next-sample button after a result; the
    // next sample empties these fields with their flags, and the focus goes
    // to the first of them.
    QList<int> nextSample = {};
    // The permanganate is standardised in groups.
    bool groups = false;

    // The fields, in creation order, with their groups' captions. Every field
    // is emptied by the next student.
    QList<PanelField> fields = {};
};

// The panel of experiment 1 to 6.
const PanelDescription &panelDescription(int experiment);

} // namespace app
