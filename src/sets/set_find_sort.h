// FIND and SORT of the sets workspace: the next set that matches what the
// user types into an empty set form, and the whole table ordered by one
// field the user points at.
#pragma once

#include "data/set_file.h"
#include "workspace/record_table.h"

namespace sw {

class Program;

// What a search compares: the search field (1 to 8, as the set form
// numbers them) of every set against the search record's.
struct SetSearch {
  SetRecord keys;
  int field = 1;
};

// True when the search record holds nothing to look for: no text, a
// quantity of 0 and amounts that round to 0. Such a search counts as
// cancelled.
bool SearchIsBlank(const SetRecord& keys);
// True when the set matches on the search field: a text key anywhere in the
// field without regard to case, a number exactly.
bool SetMatches(const SetRecord& set, const SetSearch& search);
// The first matching position after `current`, wrapping from the last set
// to the first and looking at `current` last; 0 when none matches.
int FindMatchingSet(const SetTable& table, const SetSearch& search, int current);

// The search form: returns the position found, or 0 when none matches or
// the search was cancelled (flags.cancelled).
int FindSet(Program& program, int current, int count);
// FIND: shows the set found, or says that none was.
void FindSetCommand(Program& program);

// The field the user points at with the cursor (Enter and Down go on, Up
// goes back, F10 chooses); 0 with flags.cancelled after Esc.
int SelectSortField(Program& program);
// Orders positions 1 to count by the field, unless flags.cancelled is set.
void SortSets(Program& program, int field);
// SORT: chooses the field, sorts and shows set 1.
void SortCommand(Program& program);

}  // namespace sw
