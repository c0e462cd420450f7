/*
 * Lets the user replace the open set file, either by changing only the manufacturer or by going
 * through the full selection. Both ways write straight into the shared selection, so ChangeSetFile
 * first copies it and the helpers put that copy back when nothing comes of the change. The caller
 * learns the result from editor.cancelled and the selection's file name.
 */
#include "sets/set_change_file.h"

#include <string>

#include "platform/keys.h"
#include "text/cp437.h"
#include "sets/set_context.h"
#include "text/convert.h"
#include "data/naming.h"
#include "sets/sets_screen.h"
#include "widgets/confirm_create.h"
#include "widgets/pick_windows.h"
#include "workspace/file_change.h"

namespace sw {

namespace {


// Puts the selection back as it was and reports the change as cancelled.
void Cancel(const SetContext& p, const Selection& kept) {
  // The copy dates from before the first key was read, so this also brings back a file name that
  // was cleared in the meantime.
  p.selection = kept;
  p.flags.reentry = false;
  p.editor.cancelled = true;
}

// Removes the title line and the manufacturer window.
void CleanUp(const SetContext& p) {
  Ui& ui = p.ui;
  ui.ClearStatusRow(15);
  p.con.SetColor(15, ui.Scheme().statusBackground);
  p.con.PrintAt(8, 22, std::string(37, ' '));
  for (int row = 9; row <= 23; ++row) p.con.PrintAt(row, 32, std::string(20, ' '));
}

// Switches to the file of that name for the manufacturer (empty: mixed).
void Arrive(const SetContext& p, const std::string& manufacturer, const std::string& name) {
  p.selection.manufacturer = manufacturer;
  p.ui.ArrivalTones();
  CleanUp(p);
  p.selection.fileName = name;
  p.editor.cancelled = false;
}

// Wipes the eight list rows inside the manufacturer window, so that no old entries remain when the
// list is shown again.
void BlankListArea(const SetContext& p) {
  p.con.SetColor(15, p.ui.Scheme().panelBackground);
  for (int row = 11; row <= 18; ++row) p.con.PrintAt(row, 34, std::string(14, ' '));
}

// Derives the new name from the open file's name and a new manufacturer code. The list comes back
// after an edit or when the user declines to create a file; other outcomes end in Arrive or
// Cancel.
void ChangeManufacturerOnly(const SetContext& p, const Selection& kept) {
  DrawManufacturerWindow(p, kSetsWorkspaceRules.manufacturers);
  PickListHandlers handlers;
  // Wrapped only when the handler is set, so that a missing one leaves editList empty.
  if (p.handlers.editManufacturers) handlers.editList = [&p] { p.handlers.editManufacturers(); };
  PickContext pick{p.ui, p.editor, p.defs, handlers};
  while (true) {
    ShowPickPrompt(p.ui);
    std::string choice = PickManufacturer(pick, ManufacturerPick::kList);
    if (!p.editor.listDone) {  // the list was edited: show it again
      BlankListArea(p);
      continue;
    }
    if (choice == kMixedItem) {
      std::string name = WithManufacturerCode(p.selection.fileName, kMixedCode);
      if (FileExistsOrMayBeCreated(p.ui, p.disk, name)) return Arrive(p, "", name);
      BlankListArea(p);
      continue;
    }
    std::string upper = UpperCase(choice);
    // Esc, the keep marker and the present manufacturer all mean no change. Case and trailing
    // blanks do not count: "Abcd " equals "ABCD".
    if (choice.empty() || choice == std::string(1, kKeepMarker) ||
        TrimRight(upper) == TrimRight(UpperCase(p.selection.manufacturer))) {
      CleanUp(p);
      return Cancel(p, kept);
    }
    std::string code = ManufacturerCode(upper);
    if (code.empty()) {  // fewer than four letters and digits cannot name a file
      p.ui.CancelTones();
      CleanUp(p);
      return Cancel(p, kept);
    }
    std::string name = WithManufacturerCode(p.selection.fileName, code);
    if (FileExistsOrMayBeCreated(p.ui, p.disk, name)) return Arrive(p, upper, name);
    BlankListArea(p);
  }
}

void SelectAnotherFile(const SetContext& p, const Selection& kept) {
  p.ui.ClearStatusRow(15);
  p.ui.WipeBox();
  // Emptied beforehand so that a name found afterwards must come from the selection screens; if
  // none was set, or no handler exists, the change counts as cancelled.
  p.selection.fileName.clear();
  p.flags.reentry = true;  // the selection is entered from a workspace
  p.editor.cancelled = false;
  if (p.handlers.selectDataFile) p.handlers.selectDataFile();
  if (p.editor.cancelled || p.selection.fileName.empty()) Cancel(p, kept);
}

}  // namespace

void ChangeSetFile(const SetContext& p) {
  Ui& ui = p.ui;
  Console& con = p.con;
  // Must be a copy and not a reference, as the selection is changed in place.
  const Selection kept = p.selection;
  DrawChangeWhich(p.ui, {{"M", "anufacturer Only"}, {"O", "ther"}});
  while (true) {
    std::string key = UpperCase(con.GetKey());
    // Nothing has been changed yet, so the flag is enough and the selection needs no restoring.
    if (key == key::kEscape) {
      p.editor.cancelled = true;
      ui.CancelTones();
      ui.ClearStatusRow(15);
      ui.WipeBox();
      return;
    }
    if (key == "O") return SelectAnotherFile(p, kept);
    if (key == "M") return ChangeManufacturerOnly(p, kept);
    ui.RefuseBeep();
  }
}

}  // namespace sw
