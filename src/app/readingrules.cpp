#include "app/readingrules.h"

#include "entry/readingcheck.h"
#include "toolkit/dialogs.h"
#include "toolkit/form.h"

namespace app {

namespace {

using namespace entry;
using experiments::FieldDefinition;

// Every step reads the field afresh: a focus move or a text change inside
// the rule runs other rules, this one included, before it returns.
void changeRule(toolkit::Form &form, entry::Readings &s, const QPointer<toolkit::Edit> &edit,
                const FieldDefinition &row, const FocusRoad &road) {
    if (!edit)
        return;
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
    QWidget *first = road.next();
    form.focusControl(first);
    // The second move goes on from where the first one arrived: a value the
    // leave rule refused keeps its field focused.
    if (road.thenNext && form.focusedControl() == first) {
        if (QWidget *second = road.thenNext())
            form.focusControl(second);
    }
    if (row.pairComplete && s.*row.complete && s.*row.partnerComplete)
        s.*row.pairComplete = true;
}

void leaveRule(entry::Readings &s, const QPointer<toolkit::Edit> &edit,
               const FieldDefinition &row) {
    if (!edit)
        return;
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

void bindReadingField(toolkit::Form &form, entry::Readings &readings, toolkit::Edit &edit,
                      const FieldDefinition &field, FocusRoad road) {
    const QPointer<toolkit::Edit> guarded(&edit);
    edit.onChange = [&form, &readings, guarded, &field, road] {
        changeRule(form, readings, guarded, field, road);
    };
    edit.onExit = [&readings, guarded, &field] { leaveRule(readings, guarded, field); };
}

void clearFieldFlags(entry::Readings &readings, const FieldDefinition &field) {
    readings.*field.complete = false;
    if (field.pairComplete)
        readings.*field.pairComplete = false;
}

} // namespace app
