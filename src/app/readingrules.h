#pragma once

#include "entry/readings.h"
#include "experiments/definition.h"
#include "toolkit/controls.h"

#include <functional>

namespace toolkit {
class Form;
}

namespace app {

// Where the focus goes when a field's reading is complete: next, and from
// there thenNext when that gives a control (the grouped standardisation's
// 完 成 after the second group). Either may give null.
struct FocusRoad {
    std::function<QWidget *()> next;
    std::function<QWidget *()> thenNext = {};
};

// Binds the change rule and the leave rule of a reading field to its edit:
// the reading and flags the field fills in readings, and its road on. The
// readings must outlive the edit.
void bindReadingField(toolkit::Form &form, entry::Readings &readings, toolkit::Edit &edit,
                      const experiments::FieldDefinition &field, FocusRoad road);

// Empties a field's completion flag and, for a mass, its pair flag.
void clearFieldFlags(entry::Readings &readings, const experiments::FieldDefinition &field);

} // namespace app
