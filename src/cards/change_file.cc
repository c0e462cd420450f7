#include "cards/change_file.h"

#include <vector>

#include "workspace/program.h"
#include "workspace/workspace_screen.h"
#include "console/convert.h"
#include "data/card_file.h"
#include "workspace/record_table.h"
#include "data/naming.h"
#include "widgets/confirm_create.h"
#include "widgets/pick_list.h"
#include "widgets/pick_windows.h"

namespace sw {

namespace {

enum class Outcome { kAccept, kRestore, kAgain };

class FileChange {
 public:
  explicit FileChange(Program& p) : p_(p), ui_(p.ui), con_(p.con), remembered_(p.selection) {}

  void Run();

 private:
  void DrawChangeWhich();
  Outcome ChooseManufacturer();
  Outcome ChooseYear();
  Outcome AcceptIfThere(const std::string& name);
  void Accept(const std::string& name);
  void Restore();
  void PickPrompt();
  void Blank(int firstRow, int lastRow, int column, int width);
  void PrintAt(int row, int column, int fg, int bg, const std::string& text);

  Program& p_;
  Ui& ui_;
  Console& con_;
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

void FileChange::DrawChangeWhich() {
  WindowSpec window{.top = 11, .left = 27, .bottom = 19, .right = 53, .foreground = 15,
                    .background = 1, .shadow = 16, .effect = 1, .title = " Change Which? "};
  ui_.DrawWindow(window);
  const char* letters[] = {"M", "Y", "O"};
  const char* words[] = {"anufacturer Only", "ear Only", "ther"};
  int panel = ui_.Pick(1, 0);
  for (int i = 0; i < 3; ++i) {
    PrintAt(13 + 2 * i, 31, 7, panel, "[ ]");
    PrintAt(13 + 2 * i, 32, 15, panel, letters[i]);
    PrintAt(13 + 2 * i, 34, 14, panel, words[i]);
  }
  ui_.ClearRow24(14, ui_.Scheme().statusBackground);
  ui_.CenterText(24, "Press [ESC] to Cancel");
}

void FileChange::PickPrompt() {
  ui_.ClearStatusRow(15);
  ui_.PickTones();
  ui_.CenterText(24, "Move highlight bar to your choice & press [ENTER].  Press [ESC] to cancel.");
}


// Accepts the file when it is there or the user agrees to create it.
Outcome FileChange::AcceptIfThere(const std::string& name) {
  if (p_.disk.FileExists(name)) {
    ui_.ArrivalTones();
    return Outcome::kAccept;
  }
  return FileExistsOrMayBeCreated(ui_, p_.disk, name) ? Outcome::kAccept : Outcome::kAgain;
}

void FileChange::Accept(const std::string& name) {
  ui_.StatusMessage("Working...");
  con_.ShowThinCursor();
  // The open file is saved under its own name before the new one is taken.
  SaveCardFile(p_.disk, p_.cards, remembered_.fileName);
  // A set file draws its own window on the cleared middle of the screen.
  if (!p_.selection.isSetFile) DrawCardPanel(p_);
  p_.selection.fileName = name;
  int panel = ui_.Scheme().panelBackground;
  PrintAt(9, 60, 15, panel, std::string(17, ' '));
  PrintAt(10, 69, 15, panel, std::string(8, ' '));
  PrintAt(11, 69, 15, panel, std::string(5, ' '));
  PrintAt(12, 69, 15, panel, std::string(5, ' '));
  PrintAt(13, 69, 15, panel, std::string(8, ' '));
  p_.flags.reentry = true;
}

void FileChange::Restore() {
  DrawCardPanel(p_);
  p_.selection = remembered_;
  p_.flags.reentry = false;
  p_.editor.cancelled = true;
  p_.flags.redisplay = true;
}

Outcome FileChange::ChooseManufacturer() {
  ui_.WipeBox();
  con_.SetColor(14, ui_.Scheme().statusBackground);
  std::string current = p_.selection.IsMixed() ? std::string("\xfe" "MIXED\xfe")
                                               : Trim(p_.selection.manufacturer);
  ui_.CenterBetween("Current Manufacturer: " + current, 8, 21, 59);
  WindowSpec window{.top = 9, .left = 32, .bottom = 22, .right = 49, .foreground = 11,
                    .background = 1, .shadow = 17, .effect = 2, .title = " Manufacturer "};
  ui_.DrawWindow(window);
  int panel = ui_.Pick(1, 0);
  int frame = ui_.Pick(11, 15);
  PrintAt(10, 33, frame, panel, std::string(16, '\xdf'));
  PrintAt(19, 32, frame, panel, "\xc3" + std::string(17, '\xc4') + "\xb4");
  PrintAt(20, 34, frame, panel, "[ALT] + [E] to");
  PrintAt(21, 34, frame, panel, "Edit this list");
  const std::string& fileName = p_.selection.fileName;
  std::string rest = fileName.size() >= 8 ? fileName.substr(fileName.size() - 8) : fileName;
  while (true) {
    PickPrompt();
    PickContext pick{ui_, p_.editor, p_.defs, {}, true};
    if (p_.editManufacturers) {
      Program& p = p_;
      pick.handlers.editList = [&p] { p.editManufacturers(p); };
    }
    std::string choice = PickManufacturer(pick, ManufacturerPick::kList);
    if (choice.empty()) return Outcome::kRestore;
    if ((choice.size() == 1 && choice[0] == kKeepMarker) || !p_.editor.listDone) {
      Blank(11, 18, 34, 14);
      continue;
    }
    std::string name;
    std::string maker;
    if (choice == kMixedItem) {
      name = "MIXD" + rest;
    } else {
      if (UpperCase(TrimRight(choice)) == UpperCase(TrimRight(p_.selection.manufacturer)))
        return Outcome::kRestore;
      std::string code = ManufacturerCode(choice);
      if (code.empty()) {
        ui_.CancelTones();
        return Outcome::kRestore;
      }
      name = code + rest;
      maker = UpperCase(choice);
    }
    Outcome outcome = AcceptIfThere(name);
    if (outcome == Outcome::kAgain) {
      Blank(11, 18, 34, 14);
      continue;
    }
    p_.selection.manufacturer = maker;
    Accept(name);
    return Outcome::kAccept;
  }
}

Outcome FileChange::ChooseYear() {
  std::vector<std::string> years;
  for (int year = 1992; year >= 1950; --year) years.push_back(" " + std::to_string(year) + " ");
  years.push_back("<RARE>");
  ui_.WipeBox();
  WindowSpec window{.top = 9, .left = 35, .bottom = 21, .right = 46, .foreground = 11,
                    .background = 1, .shadow = 17, .effect = 3, .title = "\xfe YEAR \xfe"};
  ui_.DrawWindow(window);
  PrintAt(10, 36, ui_.Pick(11, 15), ui_.Pick(1, 0), std::string(10, '\xdf'));
  const std::string fileName = p_.selection.fileName;
  while (true) {
    PickPrompt();
    PickListSpec list;
    list.items = years;
    list.topRow = 11;
    list.bottomRow = 20;
    list.leftColumn = 37;
    list.width = 6;
    list.normalForeground = 14;
    list.normalBackground = 1;
    list.barForeground = 15;
    list.barBackground = 4;
    list.reentry = true;
    std::string choice = PickList(ui_, p_.editor, list);
    if (choice.empty()) return Outcome::kRestore;
    std::string name;
    if (choice == "<RARE>") {
      p_.selection.year = "<RARE>";
      name = fileName.substr(0, 8) + ".DRR";
    } else {
      std::string digits = choice.substr(3, 2);
      if (fileName.size() >= 2 && fileName.substr(fileName.size() - 2) == digits)
        return Outcome::kRestore;
      p_.selection.year = Trim(choice);
      name = fileName.substr(0, 10) + digits;
    }
    if (AcceptIfThere(name) == Outcome::kAccept) {
      Accept(name);
      return Outcome::kAccept;
    }
    Blank(11, 20, 36, 10);
  }
}

void FileChange::Run() {
  ui_.WipeBox();
  ui_.PickTones();
  DrawChangeWhich();
  while (true) {
    char key = UpperCase(con_.WaitKey());
    if (key == 27) {
      ui_.ClearRow24(14, ui_.Scheme().statusBackground);
      ui_.CancelTones();
      ui_.WipeBox();
      DrawCardPanel(p_);
      p_.flags.redisplay = true;
      p_.editor.cancelled = true;
      return;
    }
    Outcome outcome;
    if (key == 'O') {
      ui_.ClearStatusRow(15);
      ui_.WipeBox();
      p_.selection.fileName.clear();
      p_.flags.reentry = true;
      if (p_.selectDataFile) p_.selectDataFile(p_);
      if (p_.editor.cancelled || p_.selection.fileName == remembered_.fileName) {
        Restore();
        return;
      }
      Accept(p_.selection.fileName);
      return;
    }
    if (key == 'M') {
      outcome = ChooseManufacturer();
    } else if (key == 'Y') {
      outcome = ChooseYear();
    } else {
      if (key == 0) con_.WaitKey();  // the scan code of an extended key
      ui_.RefuseBeep();
      continue;
    }
    if (outcome == Outcome::kRestore) Restore();
    return;
  }
}

}  // namespace

void ChangeFile(Program& program) {
  FileChange change(program);
  change.Run();
}

}  // namespace sw
