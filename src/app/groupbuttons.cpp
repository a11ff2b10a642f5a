// The buttons of a standardisation entered in groups (experiment 5: the
// permanganate against oxalate): 下一组 counts a group and offers the group's
// fields again, 完 成 counts the last one and closes the standardisation.

#include "app/tform1.h"

namespace app {

experiments::Standardisation TForm1::standardisation() const {
    return {ConcentrationSum, GroupCount, StandardizationDone};
}

QList<experiments::FieldDefinition> TForm1::groupFields() const {
    return m_experiment->fields.mid(0, m_experiment->groupFieldCount());
}

bool TForm1::addGroup(const experiments::Outcome<experiments::GroupResult> &outcome) {
    if (const auto *refusal = std::get_if<experiments::Refusal>(&outcome)) {
        showRefusal(*refusal);
        return false;
    }
    const auto &group = std::get<experiments::GroupResult>(outcome);
    GroupCount = group.after.GroupCount;
    ConcentrationSum = group.after.ConcentrationSum;
    // Each group shows its own concentration, never the mean. A value that
    // cannot be shown leaves the group counted and the standardisation open.
    writeReport({group.entry});
    StandardizationDone = group.after.StandardizationDone;
    return true;
}

void TForm1::nextGroupClick() {
    const auto &grouped = std::get<experiments::GroupedComputation>(m_experiment->computation);
    if (!addGroup(grouped.nextGroup(*this, standardisation())))
        return;

    const QList<experiments::FieldDefinition> fields = groupFields();
    for (const experiments::FieldDefinition &field : fields)
        clearFieldFlags(*this, field);
    for (const experiments::FieldDefinition &field : fields)
        entryEdit(field.number)->setText(QString());
    entryEdit(fields.first().number)->setFocus();
}

void TForm1::finishClick() {
    const auto &grouped = std::get<experiments::GroupedComputation>(m_experiment->computation);
    if (!addGroup(grouped.finish(*this, standardisation())))
        return;

    const QList<experiments::FieldDefinition> fields = groupFields();
    for (const experiments::FieldDefinition &field : fields)
        entryEdit(field.number)->setText(QString());
    for (const experiments::FieldDefinition &field : fields)
        entryEdit(field.number)->setEnabled(false);
    NextGroupButton->setEnabled(false);
    FinishButton->setEnabled(false);
    entryEdit(m_experiment->fields.at(fields.size()).number)->setFocus();
}

} // namespace app
