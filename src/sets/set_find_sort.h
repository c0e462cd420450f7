// FIND and SORT of the sets workspace: the next set that matches what the
// user types into an empty set form, and the whole table ordered by one
// field the user points at.
#pragma once

#include "sets/set_context.h"
#include "workspace/record_commands.h"

namespace sw {

// The rules of a set search (see RecordSearch): blank means no text, a
// quantity of 0 and amounts that round to 0; a text key matches anywhere in
// the field without regard to case, a number exactly.
using SetSearch = RecordSearch<SetRecord>;
bool SearchIsBlank(const SetRecord& keys);
bool Matches(const SetRecord& set, const SetSearch& search);

// The search form: returns the position found, or 0 when none matches or
// the search was cancelled (flags.cancelled).
int FindSet(const SetContext& context, int current, int count);
// FIND: shows the set found, or says that none was.
AfterCommand FindSetCommand(const SetContext& context);

// The field the user points at with the cursor (Enter and Down go on, Up
// goes back, F10 chooses); 0 with flags.cancelled after Esc.
int SelectSortField(const SetContext& context);
// Orders positions 1 to count by the field, unless flags.cancelled is set.
void SortSets(const SetContext& context, int field);
// SORT: chooses the field, sorts and shows set 1.
AfterCommand SortSetFile(const SetContext& context);

}  // namespace sw
