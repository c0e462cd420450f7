// The set form, on which one set is typed or changed in the SETs window,
// and the ADD, EDIT and DELETE commands of the sets workspace built on it.
#pragma once

#include "data/set_file.h"
#include "workspace/after_command.h"

namespace sw {

struct SetContext;

// Runs the form on `set` from field 1 until Tab or F10 (or, in search mode,
// Enter on a filled field) clears formActive, or Esc sets cancelled, which
// puts the set back as it was. `field` is the field the form stopped on.
// In search mode a mixed file's manufacturer is typed, not picked.
void EditSet(const SetContext& context, SetRecord& set, int& field, bool searchMode);

// ADD: new sets, each written to the file as soon as its form is accepted;
// Tab goes on to the next, F10 ends, Esc drops the set being typed.
// The caller refuses the command when the table is full.
AfterCommand AddSets(const SetContext& context);
// EDIT: the current set on the form, written back unless cancelled.
AfterCommand EditCurrentSet(const SetContext& context);
// DELETE: after a Y, the current set leaves the table; the file keeps it
// until it is left, when the changed table is saved whole.
AfterCommand DeleteCurrentSet(const SetContext& context);

}  // namespace sw
