#include "sets/set_change_file.h"

#include <string>

#include "console/keys.h"
#include "console/cp437.h"
#include "workspace/program.h"
#include "console/convert.h"
#include "data/naming.h"
#include "sets/sets_screen.h"
#include "widgets/pick_windows.h"

namespace sw {

namespace {


// The card-type code and ".SET" of the open file's name.
std::string NameEnding(const std::string& fileName) {
  return fileName.size() > 8 ? fileName.substr(fileName.size() - 8) : fileName;
}

// Puts the selection back as it was and reports the change as cancelled.
void Cancel(Program& p, const Selection& kept) {
  p.selection = kept;
  p.flags.reentry = false;
  p.editor.cancelled = true;
}

// True when the file may be used: it exists, or the user agrees to create it.
bool MayUseFile(Program& p, const std::string& name) {
  if (p.disk.FileExists(name) || p.disk.NameTaken(name)) return true;  // its open tells why not
  p.sound.Tone(800, 1);
  p.sound.Tone(400, 2);
  p.ui.ClearStatusRow(15);
  p.ui.CenterText(24, std::string(1, glyph::kSquare) + " File does not exist - Okay to create [Y/N]?");
  p.con.ShowThinCursor();
  while (true) {
    std::string key = UpperCase(p.con.GetKey());
    if (key == "Y" || key == "N") {
      p.con.HideCursor();
      return key == "Y";
    }
  }
}

// Removes the title line and the manufacturer window.
void CleanUp(Program& p) {
  Ui& ui = p.ui;
  ui.ClearStatusRow(15);
  p.con.SetColor(15, ui.Scheme().statusBackground);
  p.con.PrintAt(8, 22, std::string(37, ' '));
  for (int row = 9; row <= 23; ++row) p.con.PrintAt(row, 32, std::string(20, ' '));
}

// Switches to the file of that name for the manufacturer (empty: mixed).
void Arrive(Program& p, const std::string& manufacturer, const std::string& name) {
  p.selection.manufacturer = manufacturer;
  p.ui.ArrivalTones();
  CleanUp(p);
  p.selection.fileName = name;
  p.editor.cancelled = false;
}

void DrawManufacturerWindow(Program& p) {
  Ui& ui = p.ui;
  Console& con = p.con;
  ui.WipeBox();
  const std::string& current = p.selection.manufacturer;
  std::string shown = p.selection.IsMixed() ? glyph::kSquare + std::string("MIXED") + glyph::kSquare
                                            : TrimRight(current);
  con.SetColor(14, ui.Scheme().statusBackground);
  ui.CenterBetween("Current Manufacturer: " + shown, 8, 21, 59);
  ui.DrawWindow({.top = 9, .left = 32, .bottom = 22, .right = 49, .foreground = 11,
                 .background = 1, .shadow = 17, .effect = 2, .title = " Manufacturer "});
  con.PrintAt(10, 33, std::string(16, static_cast<char>(223)));
  con.PrintAt(19, 32,
          std::string(1, static_cast<char>(195)) + std::string(16, static_cast<char>(196)) +
              static_cast<char>(180));
  con.PrintAt(20, 34, "[ALT] + [E] to");
  con.PrintAt(21, 34, "Edit this list");
}

void BlankListArea(Program& p) {
  p.con.SetColor(15, p.ui.Scheme().panelBackground);
  for (int row = 11; row <= 18; ++row) p.con.PrintAt(row, 34, std::string(14, ' '));
}

void ChangeManufacturerOnly(Program& p, const Selection& kept) {
  DrawManufacturerWindow(p);
  PickListHandlers handlers;
  if (p.editManufacturers) handlers.editList = [&p] { p.editManufacturers(p); };
  PickContext pick{p.ui, p.editor, p.defs, handlers};
  const std::string ending = NameEnding(p.selection.fileName);
  while (true) {
    p.ui.ClearStatusRow(15);
    p.ui.PickTones();
    p.ui.CenterText(
        24, "Move highlight bar to your choice & press [ENTER].  Press [ESC] to cancel.");
    std::string choice = PickManufacturer(pick, ManufacturerPick::kList);
    if (!p.editor.listDone) {  // the list was edited: show it again
      BlankListArea(p);
      continue;
    }
    if (choice == kMixedItem) {
      std::string name = "MIXD" + ending;
      if (MayUseFile(p, name)) return Arrive(p, "", name);
      BlankListArea(p);
      continue;
    }
    std::string upper = UpperCase(choice);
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
    std::string name = code + ending;
    if (MayUseFile(p, name)) return Arrive(p, upper, name);
    BlankListArea(p);
  }
}

void SelectAnotherFile(Program& p, const Selection& kept) {
  p.ui.ClearStatusRow(15);
  p.ui.WipeBox();
  p.selection.fileName.clear();
  p.flags.reentry = true;  // the selection is entered from a workspace
  p.editor.cancelled = false;
  if (p.selectDataFile) p.selectDataFile(p);
  if (p.editor.cancelled || p.selection.fileName.empty()) Cancel(p, kept);
}

}  // namespace

void ChangeSetFile(Program& p) {
  Ui& ui = p.ui;
  Console& con = p.con;
  const Selection kept = p.selection;
  ui.WipeBox();
  p.ui.PickTones();
  ui.DrawWindow({.top = 11, .left = 27, .bottom = 17, .right = 53, .foreground = 15,
                 .background = 1, .shadow = 16, .effect = 1, .title = " Change Which? "});
  con.SetColor(7);
  con.PrintAt(13, 31, "[ ]");
  con.PrintAt(15, 31, "[ ]");
  con.SetColor(15);
  con.PrintAt(13, 32, "M");
  con.PrintAt(15, 32, "O");
  con.SetColor(14);
  con.PrintAt(13, 34, "anufacturer Only");
  con.PrintAt(15, 34, "ther");
  ui.ClearRow24(14, ui.Scheme().statusBackground);
  ui.CenterText(24, "Press [ESC] to Cancel");
  while (true) {
    std::string key = UpperCase(con.GetKey());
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
