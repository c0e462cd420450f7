/*
 * Runs the dialogue that swaps the open card file for another one. Run reads a key and either
 * hands over to one of the two choosers or calls the selection handler. A choice becomes a file
 * name, AcceptIfThere checks that the file exists or may be created, and Accept saves the old file
 * and puts the new name into the selection. Every way out without a new file sets
 * editor.cancelled. The old selection is copied before anything is asked, because the steps in
 * between overwrite parts of it.
 */
#include "cards/change_file.h"

#include <vector>

#include "cards/card_context.h"
#include "workspace/workspace_screen.h"
#include "text/convert.h"
#include "platform/keys.h"
#include "data/card_file.h"
#include "data/collection_limits.h"
#include "workspace/record_table.h"
#include "workspace/value_history_lines.h"
#include "data/naming.h"
#include "widgets/confirm_create.h"
#include "widgets/pick_list.h"
#include "widgets/pick_windows.h"
#include "workspace/file_change.h"

namespace sw {

namespace {

// kAgain comes from AcceptIfThere when the user declines to create a file. The choosers answer it
// by offering their list again, so Run sees only the other two.
enum class Outcome { kAccept, kRestore, kAgain };

class FileChange {
 public:
  explicit FileChange(const CardContext& p) : p_(p), ui_(p.ui), con_(p.con), remembered_(p.selection) {}

  AfterCommand Run();

 private:
  Outcome ChooseManufacturer();
  Outcome ChooseYear();
  Outcome AcceptIfThere(const std::string& name, bool greetCreated);
  void Accept(const std::string& name);
  AfterCommand Restore();
  void Blank(int firstRow, int lastRow, int column, int width);
  void PrintAt(int row, int column, int fg, int bg, const std::string& text);

  const CardContext& p_;
  Ui& ui_;
  Console& con_;
  // Copied in the constructor, before any chooser writes to p_.selection. Accept needs it for the
  // name to save under, and Restore puts it back whole.
  Selection remembered_;
};

void FileChange::PrintAt(int row, int column, int fg, int bg, const std::string& text) {
  con_.SetColor(fg, bg);
  con_.Locate(row, column);
  con_.Print(text);
}

void FileChange::Blank(int firstRow, int lastRow, int column, int width) {
  for (int row = firstRow; row <= lastRow; ++row)
    PrintAt(row, column, 14, p_.ui.Scheme().panelBackground, std::string(static_cast<size_t>(width), ' '));
}

// Accepts the file when it is there (with the arrival tones) or the user
// agrees to create it; `greetCreated` plays the tones for a created file too.
Outcome FileChange::AcceptIfThere(const std::string& name, bool greetCreated) {
  if (p_.disk.FileExists(name)) {
    ui_.ArrivalTones();
    return Outcome::kAccept;
  }
  // An existing file is taken without a question; only a name not on the disk gets this far.
  if (!FileExistsOrMayBeCreated(ui_, p_.disk, name)) return Outcome::kAgain;
  if (greetCreated) ui_.ArrivalTones();
  return Outcome::kAccept;
}

// Expects the old records still in p_.cards and the old name in remembered_. Saving must come
// before the selection gets its new name, and the caller then leaves the file so that the new one
// is opened.
void FileChange::Accept(const std::string& name) {
  ui_.StatusMessage("Working...");
  con_.ShowThinCursor();
  // The open file is saved under its own name before the new one is taken.
  SaveCardFile(p_.disk, p_.cards, remembered_.fileName);
  RecordLeftFile(p_, p_.cards, remembered_.fileName);
  // A set file draws its own window on the cleared middle of the screen.
  if (!p_.selection.isSetFile) DrawCardPanel(p_);
  p_.selection.fileName = name;
  int panel = ui_.Scheme().panelBackground;
  // Blanks the old file's values in the panel so that they do not stand beside the new file.
  PrintAt(9, 60, 15, panel, std::string(17, ' '));
  PrintAt(10, 69, 15, panel, std::string(8, ' '));
  PrintAt(11, 69, 15, panel, std::string(5, ' '));
  PrintAt(12, 69, 15, panel, std::string(5, ' '));
  PrintAt(13, 69, 15, panel, std::string(8, ' '));
}

// Also undoes partial changes: the reentry flag set by "O", and a year that ChooseYear stored
// before its file was accepted.
AfterCommand FileChange::Restore() {
  DrawCardPanel(p_);
  p_.selection = remembered_;
  p_.flags.reentry = false;
  p_.editor.cancelled = true;
  return AfterCommand::kRedisplay;
}

Outcome FileChange::ChooseManufacturer() {
  DrawManufacturerWindow(p_, kCardWorkspaceRules.manufacturers);
  while (true) {
    ShowPickPrompt(p_.ui);
    PickContext pick{ui_, p_.editor, p_.defs, {}, true};
    if (p_.handlers.editManufacturers) {
      const CardContext& p = p_;
      pick.handlers.editList = [&p] { p.handlers.editManufacturers(); };
    }
    std::string choice = PickManufacturer(pick, ManufacturerPick::kList);
    if (choice.empty()) return Outcome::kRestore;
    // The keep marker, or a list that was not finished, names no manufacturer. The window's rows
    // are blanked and the list starts over.
    if ((choice.size() == 1 && choice[0] == kKeepMarker) || !p_.editor.listDone) {
      Blank(11, 18, 34, 14);
      continue;
    }
    std::string name;
    std::string maker;
    // Here maker stays empty, so accepting the mixed file also empties selection.manufacturer.
    if (choice == kMixedItem) {
      name = WithManufacturerCode(p_.selection.fileName, kMixedCode);
    } else {
      // Case and trailing blanks are ignored, so picking the manufacturer already in use counts as
      // no change and the open file is not saved and left for nothing.
      if (UpperCase(TrimRight(choice)) == UpperCase(TrimRight(p_.selection.manufacturer)))
        return Outcome::kRestore;
      std::string code = ManufacturerCode(choice);
      if (code.empty()) {
        ui_.CancelTones();
        return Outcome::kRestore;
      }
      name = WithManufacturerCode(p_.selection.fileName, code);
      maker = UpperCase(choice);
    }
    // A manufacturer's file created on Y is greeted as one that was there.
    Outcome outcome = AcceptIfThere(name, true);
    if (outcome == Outcome::kAgain) {
      Blank(11, 18, 34, 14);
      continue;
    }
    // Stored only after the file was accepted; a declined creation therefore leaves the old
    // manufacturer for the comparison in the next round.
    p_.selection.manufacturer = maker;
    Accept(name);
    return Outcome::kAccept;
  }
}

Outcome FileChange::ChooseYear() {
  const std::vector<std::string> years = ReportYearList(p_.limits);
  ui_.WipeBox();
  DrawYearWindow(ui_, 9, 35, 21);
  const std::string fileName = p_.selection.fileName;
  while (true) {
    ShowPickPrompt(p_.ui);
    PickListSpec list = YearListIn(years, 9, 35, 21);
    list.reentry = true;
    std::string choice = PickList(ui_, p_.editor, list);
    if (choice.empty()) return Outcome::kRestore;
    std::string name;
    if (choice == "<RARE>") {
      p_.selection.year = "<RARE>";
      name = WithYearCode(fileName, "RR");
    } else {
      // Takes the fourth and fifth characters: a choice of " 1987" gives "87", while the trimmed
      // "1987" becomes the selection's year. A choice shorter than three characters would make
      // substr throw.
      std::string digits = choice.substr(3, 2);
      if (YearCodeOf(fileName) == digits)
        return Outcome::kRestore;
      p_.selection.year = Trim(choice);
      name = WithYearCode(fileName, digits);
    }
    if (AcceptIfThere(name, false) == Outcome::kAccept) {
      Accept(name);
      return Outcome::kAccept;
    }
    Blank(11, 20, 36, 10);
  }
}

AfterCommand FileChange::Run() {
  DrawChangeWhich(p_.ui, {{"M", "anufacturer Only"}, {"Y", "ear Only"}, {"O", "ther"}});
  while (true) {
    char key = UpperCase(con_.WaitKey());
    // Nothing in the selection has changed yet, so the screen is put back without going through
    // Restore.
    if (key == key::kEscapeCode) {
      ui_.ClearRow24(14, ui_.Scheme().statusBackground);
      ui_.CancelTones();
      ui_.WipeBox();
      DrawCardPanel(p_);
      p_.editor.cancelled = true;
      return AfterCommand::kRedisplay;
    }
    Outcome outcome;
    if (key == 'O') {
      ui_.ClearStatusRow(15);
      ui_.WipeBox();
      p_.selection.fileName.clear();
      p_.flags.reentry = true;  // the selection is entered from the workspace
      if (p_.handlers.selectDataFile) p_.handlers.selectDataFile();
      // Ending on the file that is already open is treated like a cancel.
      if (p_.editor.cancelled || p_.selection.fileName == remembered_.fileName) return Restore();
      // The handler has already put the new name into the selection, so Accept can find the old
      // one only in remembered_.
      Accept(p_.selection.fileName);
      return AfterCommand::kLeaveFile;
    }
    if (key == 'M') {
      outcome = ChooseManufacturer();
    } else if (key == 'Y') {
      outcome = ChooseYear();
    } else {
      // Left unread, the scan code would count as the next key: Right arrow sends 0 and then 77,
      // which is the code of 'M'.
      if (key == 0) con_.WaitKey();  // the scan code of an extended key
      ui_.RefuseBeep();
      continue;
    }
    if (outcome == Outcome::kRestore) return Restore();
    return AfterCommand::kLeaveFile;
  }
}

}  // namespace

AfterCommand ChangeFile(const CardContext& context) {
  FileChange change(context);
  return change.Run();
}

}  // namespace sw
