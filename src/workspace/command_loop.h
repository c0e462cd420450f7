// The engine both workspaces run on: the key table and one turn of the
// command loop, navigation, the quantity keys, the QUIT window, leaving the
// program, leaving an empty file and leaving the file for a report screen.
// The card workspace (cards/dispatcher.cc) and the sets workspace
// (sets/sets_workspace.cc) add their own entries; where they differ is in
// workspace_rules.h.
#pragma once

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "text/convert.h"
#include "platform/keys.h"
#include "workspace/after_command.h"
#include "workspace/command_window.h"
#include "workspace/file_info.h"
#include "workspace/contexts.h"
#include "workspace/record_table.h"
#include "workspace/value_history_lines.h"
#include "workspace/workspace_rules.h"
#include "workspace/workspace_screen.h"

namespace sw {

// One entry of a workspace's key table; the command works on the
// workspace's context (a WorkspaceContext with the workspace's own table).
template <class Context>
struct Command {
  std::string key;  // in capitals; an extended key is character 0 and its scan code
  std::function<AfterCommand(const Context&)> run;
};
template <class Context>
using KeyTable = std::vector<Command<Context>>;

// A command that opens a screen of another part through its handler; a
// program put together without that screen refuses the key.
template <class Context, class Handler>
std::function<AfterCommand(const Context&)> Wired(Handler ScreenHandlers::*handler,
                                                  AfterCommand (*run)(const Context&)) {
  return [handler, run](const Context& c) {
    if (c.handlers.*handler) return run(c);
    c.ui.RefuseBeep();
    return AfterCommand::kStay;
  };
}

// The refusal of Dispatch: a key that would change a file that cannot be
// written (a read-only collection, or an open file no one may write) is
// refused on row 24; true when the key was refused.
bool RefusedAsReadOnly(const WorkspaceContext& workspace, const std::string& key);

// Runs the command of the key; RefuseBeep when the table has none. A key
// refused as read-only runs nothing.
template <class Context>
AfterCommand Dispatch(const Context& context, const KeyTable<Context>& table,
                      const std::string& key) {
  if (RefusedAsReadOnly(context, key)) return AfterCommand::kStay;
  for (const Command<Context>& command : table)
    if (command.key == key) return command.run(context);
  context.ui.RefuseBeep();
  return AfterCommand::kStay;
}

// The QUIT window; true after Y, false after N. The screen beneath is
// restored either way.
bool AskToQuit(Ui& ui, const QuitWindow& window);

// The loop wraps the position round the table: 0 is the last record, one
// past the last the first, and an empty table stands at 1.
template <class Record>
void WrapCurrent(RecordTable<Record>& table) {
  const int count = table.Count();
  if (table.current < 1) table.current += count;
  if (table.current > count) table.current -= count;
  if (table.current <= 0) table.current = 1;
}

// "Leave this empty file? (Y/N)" on row 24; true after Y, false after N.
// Other keys are ignored. Row 24 is cleared again either way.
bool AskToLeaveEmptyFile(const WorkspaceContext& workspace);

// Opens the named data file again and removes it when it holds no byte;
// true when it was removed. A file that cannot be removed stays as it is.
bool RemoveIfEmpty(DiskServices& disk, const std::string& fileName, int recordBytes);

// Every file closed, rows 2 to 23 as start-up left them, and the main
// flow's selection screens run again (ResumeSelection).
[[noreturn]] void ReturnToSelection(const WorkspaceContext& workspace);

// Esc in the add form of an empty file. Changed from the DOS program: the
// add form came straight back, so a file created by mistake could only be
// left by adding a card. Now the user is asked; after N the loop brings the
// add form back, after Y the file is saved and left (removed while it is
// still empty, never when it holds a record) and the selection runs again.
template <class Record>
void OfferToLeaveEmptyFile(const WorkspaceContext& p, RecordTable<Record>& table) {
  if (!AskToLeaveEmptyFile(p)) {
    DrawHelpLine(p);
    return;
  }
  const std::string fileName = p.selection.fileName;
  SaveTable(p.disk, table, fileName);
  // A file kept because it holds bytes the table does not (part of a
  // record, or a record written meanwhile) gets no history line: its
  // values are not known here.
  if (RemoveIfEmpty(p.disk, fileName, RecordKind<Record>::kBytes)) RecordRemovedFile(p, fileName);
  table.Clear();
  ReturnToSelection(p);
}

// One turn of a command loop, after the waiting keys were dealt with: the
// key in capitals (an empty file reads "A", so it goes straight into
// adding), its command, and the current record shown again with `show`
// when the command asked for it. False when the command left the open file.
template <class Context, class Record>
bool RunOneCommand(const Context& p, RecordTable<Record>& table, const KeyTable<Context>& keys,
                   void (*show)(const Context&)) {
  p.editor.cancelled = false;
  // A file that cannot be written is browsed: an empty one waits for a key.
  const bool empty = table.Count() < 1 && p.disk.CanWrite(1) && !p.disk.ReadOnly();
  const std::string key = empty ? std::string("A") : UpperCase(p.con.GetKey());
  const AfterCommand after = Dispatch(p, keys, key);
  if (after == AfterCommand::kLeaveFile) return false;
  if (after == AfterCommand::kRedisplay) {
    WrapCurrent(table);
    show(p);
  }
  if (empty && table.Count() < 1 && p.editor.cancelled) OfferToLeaveEmptyFile(p, table);
  return true;
}

// Moves the record pointer; the loop wraps it round the file.
template <class Record>
AfterCommand MoveTo(const WorkspaceContext& p, RecordTable<Record>& table, int position) {
  if (p.ui.SoundOn()) p.ui.Click();
  table.current = position;
  return AfterCommand::kRedisplay;
}

// PgDn and PgUp move ten records, and only in a file of ten or more.
template <class Record>
AfterCommand MoveByPage(const WorkspaceContext& p, RecordTable<Record>& table, int direction) {
  if (table.Count() < 10) return AfterCommand::kStay;
  return MoveTo(p, table, table.current + 10 * direction);
}

// "+" and "-": the current record's quantity wraps between 0 and 99 and
// TOTAL $ follows it.
template <class Record>
AfterCommand ChangeQuantity(const WorkspaceContext& p, RecordTable<Record>& table, int step,
                            const WorkspaceRules& rules) {
  WrapCurrent(table);
  if (table.Count() < 1) {
    p.ui.RefuseBeep();
    return AfterCommand::kStay;
  }
  p.ui.Click();  // even with sound off
  Record& record = table.At(table.current);
  int quantity = record.quantity + step;
  if (quantity > 99) quantity = 0;
  if (quantity < 0) quantity = 99;
  ShowTotal(p.ui, table.totalValue,
            table.totalValue + (quantity - record.quantity) * Countable(record.highValue));
  record.quantity = static_cast<int16_t>(quantity);
  if (rules.quantityWritesAtOnce)
    WriteAtOnce(p.disk, table, table.current);
  else
    table.MarkChanged();
  return AfterCommand::kRedisplay;
}

// Saves the open file, the settings and the user-definables, plays the
// closing sequence and ends the program (QUIT and ALT+Q).
template <class Record>
[[noreturn]] void LeaveProgram(const WorkspaceContext& p, RecordTable<Record>& table,
                               const WorkspaceRules& rules) {
  p.con.SetColor(31, p.ui.Scheme().panelBackground);
  p.con.PrintAt(rules.savingRow, 36, " Saving.. ");
  SaveTable(p.disk, table, p.selection.fileName);
  p.steps.saveSettings();
  RecordLeftFile(p, table, p.selection.fileName);
  p.ui.WipeBox();
  p.steps.finish();
  throw std::logic_error("the orderly end came back");
}

// A report screen with the open file saved and left; the loop opens the
// file again afterwards. A program put together without the screen
// refuses the key.
template <class Context, class Record, class Redraw>
AfterCommand LeaveForReport(const Context& p, RecordTable<Record>& table,
                            const std::function<void()>& screen, bool withReentry,
                            Redraw redraw) {
  if (!screen) {
    p.ui.RefuseBeep();
    return AfterCommand::kStay;
  }
  ShowWorking(p.ui);
  SaveTable(p.disk, table, p.selection.fileName);
  table.Clear();
  p.flags.reentry = withReentry;
  p.ui.WipeBox();
  screen();
  redraw(p);
  return AfterCommand::kLeaveFile;
}

// The entries both key tables have: the six movement keys, "+" and "-",
// "A" (refused in a full file), "Q" and [ESC] (QUIT) and ALT+Q. `member`
// gives the context's table.
template <class Context, class Record>
KeyTable<Context> SharedCommands(RecordTable<Record>& (*member)(const Context&),
                                 const WorkspaceRules& rules,
                                 AfterCommand (*add)(const Context&)) {
  using Table = const RecordTable<Record>&;
  auto move = [member](int (*where)(Table)) {
    return [member, where](const Context& p) {
      RecordTable<Record>& table = member(p);
      return MoveTo(p, table, where(table));
    };
  };
  auto page = [member](int direction) {
    return [member, direction](const Context& p) { return MoveByPage(p, member(p), direction); };
  };
  auto quantity = [member, &rules](int step) {
    return [member, &rules, step](const Context& p) {
      return ChangeQuantity(p, member(p), step, rules);
    };
  };
  auto quit = [member, &rules](const Context& p) {
    if (AskToQuit(p.ui, rules.quit)) LeaveProgram(p, member(p), rules);
    DrawHelpLine(p);
    return AfterCommand::kStay;
  };
  return {
      {ExtendedKey(scan::Down), move([](Table t) { return t.current + 1; })},
      {ExtendedKey(scan::Up), move([](Table t) { return t.current - 1; })},
      {ExtendedKey(scan::PgDn), page(+1)},
      {ExtendedKey(scan::PgUp), page(-1)},
      {ExtendedKey(scan::Home), move([](Table) { return 1; })},
      {ExtendedKey(scan::End), move([](Table t) { return t.Count(); })},
      {"+", quantity(+1)},
      {"-", quantity(-1)},
      {"A",
       [member, add](const Context& p) {
         if (!member(p).IsFull()) return add(p);
         p.ui.RefuseBeep();
         return AfterCommand::kStay;
       }},
      {"Q", quit},
      {key::kEscape, quit},
      {key::Alt('Q'),
       [member, &rules](const Context& p) -> AfterCommand {
         p.ui.ClearRow24(rules.leaveRowForeground, p.ui.Scheme().statusBackground);
         LeaveProgram(p, member(p), rules);
       }},
  };
}

// A workspace's key table: the shared entries and then its own; no key
// stands twice, so the order does not matter.
template <class Context, class Record>
KeyTable<Context> WorkspaceKeys(RecordTable<Record>& (*member)(const Context&),
                                const WorkspaceRules& rules, AfterCommand (*add)(const Context&),
                                std::initializer_list<Command<Context>> own) {
  KeyTable<Context> keys = SharedCommands(member, rules, add);
  keys.insert(keys.end(), own);
  return keys;
}

}  // namespace sw
