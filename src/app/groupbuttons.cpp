// The buttons of a standardisation entered in groups (experiment 5: the
// permanganate against oxalate): 下一组 counts a group and offers the group's
// fields again, 完 成 counts the last one and closes the standardisation.

#include "app/tform1.h"

namespace app {

bool TForm1::addGroup(const experiments::Outcome<experiments::GroupResult> &outcome) {
    if (const auto *refusal = std::get_if<experiments::Refusal>(&outcome)) {
        showRefusal(*refusal);
        return false;
    }
    const auto &group = std::get<experiments::GroupResult>(outcome);
    PanelSession &session = *m_session;
    session.GroupCount = group.after.GroupCount;
    session.ConcentrationSum = group.after.ConcentrationSum;
    // Each group shows its own concentration, never the mean. A value that
    // cannot be shown leaves the group counted and the standardisation open.
    writeReport({group.entry});
    session.StandardizationDone = group.after.StandardizationDone;
    return true;
}

void TForm1::nextGroupClick() {
    PanelSession &session = *m_session;
    const auto &grouped = std::get<experiments::GroupedComputation>(session.experiment.computation);
    if (!addGroup(grouped.nextGroup(session, session.standardisation())))
        return;

    const QList<experiments::FieldDefinition> fields = session.groupFields();
    for (const experiments::FieldDefinition &field : fields)
        clearFieldFlags(session, field);
    for (const experiments::FieldDefinition &field : fields)
        session.panel.entryEdit(field.number)->setText(QString());
    session.panel.entryEdit(fields.first().number)->setFocus();
}

void TForm1::finishClick() {
    PanelSession &session = *m_session;
    const auto &grouped = std::get<experiments::GroupedComputation>(session.experiment.computation);
    if (!addGroup(grouped.finish(session, session.standardisation())))
        return;

    const QList<experiments::FieldDefinition> fields = session.groupFields();
    PanelControls &panel = session.panel;
    for (const experiments::FieldDefinition &field : fields)
        panel.entryEdit(field.number)->setText(QString());
    for (const experiments::FieldDefinition &field : fields)
        panel.entryEdit(field.number)->setEnabled(false);
    panel.NextGroupButton->setEnabled(false);
    panel.FinishButton->setEnabled(false);
    panel.entryEdit(session.experiment.fields.at(fields.size()).number)->setFocus();
}

} // namespace app
