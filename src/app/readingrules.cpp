#include "app/readingrules.h"

#include "entry/readingcheck.h"
#include "toolkit/dialogs.h"
#include "toolkit/form.h"

namespace app {

namespace {

using namespace entry;

using S = EntryState;

QWidget *edit2(const S &s) {
    return s.EntryEdit2;
}
QWidget *edit3(const S &s) {
    return s.EntryEdit3;
}
QWidget *edit4(const S &s) {
    return s.EntryEdit4;
}
QWidget *edit5(const S &s) {
    return s.EntryEdit5;
}
QWidget *edit6(const S &s) {
    return s.EntryEdit6;
}
QWidget *calcButton(const S &s) {
    return s.CalcButton;
}
QWidget *nextGroupButton(const S &s) {
    return s.NextGroupButton;
}
QWidget *finishAfterTwoGroups(const S &s) {
    return s.GroupCount == 2 ? s.FinishButton : nullptr;
}

constexpr auto M = ReadingKind::Mass;
constexpr auto V = ReadingKind::Volume;

const RuleRow Rows[RuleRowCount] = {
    {1, &S::EntryEdit1, &S::MassA, &S::MassAOk, M, edit2, nullptr, &S::MassBOk, &S::MassABOk},
    {2, &S::EntryEdit2, &S::MassB, &S::MassBOk, M, edit3, nullptr, &S::MassAOk, &S::MassABOk},
    {3, &S::EntryEdit2, &S::MassB, &S::MassBOk, M, edit4, nullptr, &S::MassAOk, &S::MassABOk},
    {4, &S::EntryEdit3, &S::VolumeA, &S::VolumeAOk, V, edit4, nullptr, nullptr, nullptr},
    {5, &S::EntryEdit3, &S::VolumeA, &S::VolumeAOk, V, nextGroupButton, finishAfterTwoGroups,
     nullptr, nullptr},
    {6, &S::EntryEdit4, &S::VolumeB, &S::VolumeBOk, V, calcButton, nullptr, nullptr, nullptr},
    {7, &S::EntryEdit4, &S::VolumeC, &S::VolumeCOk, V, edit5, nullptr, nullptr, nullptr},
    {8, &S::EntryEdit4, &S::MassC, &S::MassCOk, M, edit5, nullptr, &S::MassDOk, &S::MassCDOk},
    {9, &S::EntryEdit5, &S::VolumeD, &S::VolumeDOk, V, calcButton, nullptr, nullptr, nullptr},
    {10, &S::EntryEdit5, &S::MassD, &S::MassDOk, M, edit6, nullptr, &S::MassCOk, &S::MassCDOk},
    {11, &S::EntryEdit5, &S::MassD, &S::MassDOk, M, calcButton, nullptr, &S::MassCOk, &S::MassCDOk},
    {12, &S::EntryEdit6, &S::VolumeB, &S::VolumeBOk, V, calcButton, nullptr, nullptr, nullptr},
};

// Every step reads the field afresh: a focus move or a text change inside
// the rule runs other rules, this one included, before it returns.
void changeRule(toolkit::Form &form, S &s, const RuleRow &row) {
    toolkit::Edit *edit = s.*row.edit;
    s.*row.complete = false;
    // A mass that changes is no longer part of a complete pair: only masses
    // the window shows complete may reach a result.
    if (row.pairComplete)
        s.*row.pairComplete = false;

    if (edit->text().isEmpty())
        return;

    // A value beyond the double range raises here and leaves the reading as it was.
    const std::optional<double> value = readingValue(edit->text());
    if (!value) {
        toolkit::ShowMessage(notANumberMessage());
        edit->setText(QString());
        edit->setFocus();
        return;
    }
    s.*row.reading = *value;

    if (!hasReadingDecimals(edit->text(), row.kind))
        return;

    s.*row.complete = true;
    // The move runs this field's leave rule, which may refuse the value.
    QWidget *first = row.next(s);
    form.focusControl(first);
    // The second move goes on from where the first one arrived: a value the
    // leave rule refused keeps its field focused.
    if (row.thenNext && form.focusedControl() == first) {
        if (QWidget *second = row.thenNext(s))
            form.focusControl(second);
    }
    if (row.pairComplete && s.*row.complete && s.*row.partnerComplete)
        s.*row.pairComplete = true;
}

void leaveRule(S &s, const RuleRow &row) {
    toolkit::Edit *edit = s.*row.edit;
    if (edit->text().isEmpty())
        return;

    if (!(s.*row.complete)) {
        toolkit::ShowMessage(decimalsMessage(row.kind));
        edit->setFocus();
        return;
    }
    if (belowThreshold(s.*row.reading, row.kind)) {
        toolkit::ShowMessage(zeroMessage(row.kind));
        edit->setText(QString());
        s.*row.complete = false;
        edit->setFocus();
    }
}

} // namespace

const RuleRow &ruleRow(int number) {
    Q_ASSERT(number >= 1 && number <= RuleRowCount);
    return Rows[number - 1];
}

void bindRule(toolkit::Form &form, EntryState &state, int number) {
    const RuleRow &row = ruleRow(number);
    toolkit::Edit *edit = state.*row.edit;
    edit->onChange = [&form, &state, &row] { changeRule(form, state, row); };
    edit->onExit = [&state, &row] { leaveRule(state, row); };
}

} // namespace app
