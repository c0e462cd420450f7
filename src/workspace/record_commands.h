// The frames of FIND and DELETE that both workspaces share; the search
// form and the matching rule are the record type's.
#pragma once

#include "workspace/after_command.h"
#include "workspace/command_window.h"
#include "workspace/file_info.h"
#include "workspace/contexts.h"
#include "workspace/record_table.h"
#include "workspace/workspace_rules.h"
#include "workspace/workspace_screen.h"

namespace sw {

// What a FIND compares: one field (numbered as the record's form numbers
// them) of every record against the search record's. Each record type
// gives SearchIsBlank(keys), true when there is nothing to look for (the
// search then counts as cancelled), and Matches(record, search).
template <class Record>
struct RecordSearch {
  Record keys;
  int field = 1;
};

// The first position after `current` whose record matches, wrapping from
// the last record to the first and trying `current` last; 0 when none does.
template <class Record, class Matches>
int FindNextMatch(const RecordTable<Record>& table, int current, Matches matches) {
  const int count = table.Count();
  int position = current;
  for (int tried = 0; tried < count; ++tried) {
    position = position >= count ? 1 : position + 1;
    if (matches(table.At(position))) return position;
  }
  return 0;
}

// The first position after `current` whose record matches the search by
// the record type's own Matches(record, search).
template <class Record>
int FindMatching(const RecordTable<Record>& table, const RecordSearch<Record>& search,
                 int current) {
  return FindNextMatch(table, current,
                       [&search](const Record& record) { return Matches(record, search); });
}

// FIND: the window over rows 3 to 6 and `search(context, current)`, the
// record type's search form, which gives the position found, 0 when none matches, or sets
// editor.cancelled. The record found is shown, or the Sorry window says
// that none was.
template <class Context, class Record, class Search>
AfterCommand FindCommand(const Context& p, RecordTable<Record>& table, const WorkspaceRules& rules,
                         Search search) {
  Ui& ui = p.ui;
  ScreenSave beneath = ui.SaveRows(3, 7);
  ui.ClearStatusRow(15);
  OpenCommandWindow(p.ui, {.top = 3, .left = 3, .bottom = 6, .right = 78, .title = " FIND ",
                        .shadow = rules.findShadow});
  p.con.PrintAt(4, 6, "Enter details in the field you want to use for this search.  If all the");
  p.con.PrintAt(5, 6, "fields are blank, \"cancel\" is assumed.  [ENTER] or [F10] begins search.");
  ui.DrawCancelGroup(6, 61);
  const int remembered = table.current;
  const int found = search(p, table.current);
  if (p.editor.cancelled) {
    table.current = remembered;
  } else if (found != 0) {
    ui.SuccessTones();
    table.current = found;
  } else {
    ShowSorry(p.ui, "That Card wasn't found - Press any key to continue");
    table.current = remembered;
  }
  ui.RestoreRows(3, 7, beneath);
  DrawHelpLine(p);
  return AfterCommand::kRedisplay;
}

// The SORT window over rows 2 to 6 with its help text and cancel group.
void ShowSortHelp(Ui& ui);

// SORT: the window, the record type's field chooser and sort (both see
// editor.cancelled after [ESC]), then record 1 of the sorted table; the
// file is rewritten when it is left.
template <class Context, class Record, class ChooseField, class Sort>
AfterCommand SortCommand(const Context& p, RecordTable<Record>& table, ChooseField chooseField,
                         Sort sort) {
  Ui& ui = p.ui;
  ScreenSave beneath = ui.SaveRows(2, 7);
  ui.ClearStatusRow(15);
  ShowSortHelp(ui);
  sort(p, chooseField(p));
  AfterCommand after = AfterCommand::kStay;
  if (!p.editor.cancelled) {
    table.MarkChanged();
    ui.SuccessTones();
    table.current = 1;
    after = AfterCommand::kRedisplay;
  }
  ui.RestoreRows(2, 7, beneath);
  DrawHelpLine(p);
  return after;
}

// The DELETE question; true after Y, false after N or [ESC]. Other keys
// beep. The screen beneath is restored either way.
bool AskToDelete(Ui& ui, const DeleteWindow& window);

// DELETE: after a Y the current record leaves the table, the others keep
// their order and TOTAL $ follows; the file keeps the record until the
// changed table is saved whole.
template <class Record>
AfterCommand DeleteCommand(const WorkspaceContext& p, RecordTable<Record>& table, const WorkspaceRules& rules) {
  if (table.current < 1 || table.current > table.Count()) {
    p.ui.RefuseBeep();
    return AfterCommand::kStay;
  }
  AfterCommand after = AfterCommand::kStay;
  if (AskToDelete(p.ui, rules.remove)) {
    const Record& record = table.At(table.current);
    ShowTotal(p.ui, table.totalValue, table.totalValue - record.quantity * Countable(record.highValue));
    table.records.erase(table.records.begin() + (table.current - 1));
    table.MarkChanged();
    after = AfterCommand::kRedisplay;
  }
  DrawHelpLine(p);
  return after;
}

}  // namespace sw
