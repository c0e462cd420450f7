/*
 * Leads the user through three pick lists, each a stage that returns the stage to show next, until
 * a file is named, a report is asked for or the user leaves. Start draws the windows once, and the
 * loop in Run then moves forward on a choice and one stage back on Esc. The manufacturer stage
 * builds the base of the file name and the year stage completes it. Results leave through the
 * context: the selection, and the editor's cancelled and listDone flags. Each way out puts back
 * rows 3 to 24, which Start saved before drawing over them.
 */
#include "select/selection_screens.h"

#include <vector>

#include "select/select_context.h"
#include "text/convert.h"
#include "data/collection_limits.h"
#include "data/naming.h"
#include "widgets/confirm_create.h"
#include "widgets/pick_list.h"
#include "widgets/pick_windows.h"

namespace sw {

namespace {

const char kRule = static_cast<char>(196);
const char kTopEdge = static_cast<char>(223);

std::string Repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

// kDone only ends the loop; whether a file was chosen, a report asked for or the change cancelled
// must be read from the selection and the editor flags.
enum class Stage { kCardType, kManufacturer, kYear, kDone };

// Holds the state of one selection run. It keeps a reference to the context, so the context must
// outlive it. Members are initialised in the order of their declaration, and the colours are
// fetched through ui_, so p_ and ui_ must stay declared before them.
class SelectionScreen {
 public:
  explicit SelectionScreen(const SelectContext& p)
      : p_(p),
        ui_(p.ui),
        con_(p.con),
        atStartup_(!p.fromWorkspace),
        keyHelpFg_(ui_.Pick(0, 7)),
        keyHelpBg_(ui_.Pick(2, 0)),
        promptBg_(ui_.Pick(1, 0)),
        statusBg_(ui_.Scheme().statusBackground),
        typeBg_(ui_.Pick(4, 0)),
        makerBg_(ui_.Pick(5, 0)) {}

  void Run();

 private:
  void Start();
  Stage CardTypeStage();
  Stage ManufacturerStage();
  Stage YearStage();
  // True when the file exists or its creation was confirmed.
  bool Confirm();
  void LeaveWithEsc();
  void ReturnForReport();

  void DrawStartupHint(const char* text);
  void PrintAt(int row, int column, int fg, int bg, const std::string& text);
  void BlankRows(int first, int last, int column, int width, int bg);
  void KeyHelpRows(const std::string& home, const std::string& end, const char* pgUp,
                   const char* pgDn);
  void EscapeHint();
  // The window of an editable list (card types, manufacturers): 18 columns
  // by 14 rows at top and left, its top edge, and the ALT+E hint at its foot.
  void DrawEditableListWindow(int top, int left, int foreground, int background,
                              int listBackground, const std::string& title);
  PickContext Picking(PickListHandlers handlers);
  // What the lists' ALT keys open: the list editor, the set screen, the reports.
  PickListHandlers Handlers(const std::function<void()>& editList, bool loadSet);

  const SelectContext& p_;
  Ui& ui_;
  Console& con_;
  bool atStartup_;
  int keyHelpFg_, keyHelpBg_, promptBg_, statusBg_, typeBg_, makerBg_;
  // Read once in Start and used to choose the row-24 hints; the check handed to the lists asks the
  // disk again at each call.
  bool reportsExist_ = false;
  bool comingBack_ = false;  // the card-type stage is entered again
  // Taken after row 24 was cleared, so restoring it also leaves that row blank.
  ScreenSave rows3To24_;
  // Screen under the manufacturer window; it has meaning only while makerWindowShown_ is true.
  ScreenSave makerArea_;
  bool makerWindowShown_ = false;
  // File name without its year or kind, made from the manufacturer's code and the card type's
  // code.
  std::string baseName_;
  // Kept apart from selection.manufacturer because that is empty for a mixed file, while the
  // screen has to show "MIXED".
  std::string displayName_;
  std::vector<std::string> years_ = SelectionYearList(p_.limits);
};

void SelectionScreen::PrintAt(int row, int column, int fg, int bg, const std::string& text) {
  con_.SetColor(fg, bg);
  con_.Locate(row, column);
  con_.Print(text);
}

// The list itself gets the eight rows from top + 2 to top + 9, starting at column left + 2. With
// top 8 and left 45 that is rows 10 to 17 from column 47, the very area the card-type stage
// blanks, so the numbers in both places must change together.
void SelectionScreen::DrawEditableListWindow(int top, int left, int foreground, int background,
                                             int listBackground, const std::string& title) {
  const int bottom = top + 13;
  WindowSpec window{.top = top, .left = left, .bottom = bottom, .right = left + 17,
                    .foreground = foreground, .background = background, .shadow = 17,
                    .effect = 2, .title = title};
  ui_.DrawWindow(window);
  const int edge = ui_.Pick(foreground, 15);
  PrintAt(top + 1, left + 1, edge, listBackground, Repeat(kTopEdge, 16));
  // Starts and ends on the frame's own columns, so the two end characters replace the sides of the
  // frame and join the rule to it.
  PrintAt(bottom - 3, left, edge, listBackground, "\xc3" + Repeat(kRule, 16) + "\xb4");
  PrintAt(bottom - 2, left + 2, foreground, listBackground, "[ALT] + [E] to");
  PrintAt(bottom - 1, left + 2, foreground, listBackground, "Edit this list");
}

// Both first and last are included.
void SelectionScreen::BlankRows(int first, int last, int column, int width, int bg) {
  for (int row = first; row <= last; ++row) PrintAt(row, column, 14, bg, Repeat(' ', width));
}

// From a workspace row 24 is left alone, as these hints belong to the start-up screen.
void SelectionScreen::DrawStartupHint(const char* text) {
  if (!atStartup_) return;
  ui_.ClearRow24(14, statusBg_);
  ui_.CenterText(24, text);
}

// Rewrites the four rows whose meaning depends on the list. Start prints its eight lines from row
// 10, so its fifth to eighth lines land on the same rows 14 to 17.
void SelectionScreen::KeyHelpRows(const std::string& home, const std::string& end,
                                  const char* pgUp, const char* pgDn) {
  PrintAt(14, 19, keyHelpFg_, keyHelpBg_, home);
  PrintAt(15, 19, keyHelpFg_, keyHelpBg_, end);
  PrintAt(16, 19, keyHelpFg_, keyHelpBg_, pgUp);
  PrintAt(17, 19, keyHelpFg_, keyHelpBg_, pgDn);
}

// Both texts are 19 characters long, like the "Back up with: [ESC]" that the manufacturer stage
// puts on this row, so each fully covers the other.
void SelectionScreen::EscapeHint() {
  PrintAt(19, 19, 14, keyHelpBg_, p_.fromWorkspace ? "  [ESC] to cancel  " : "   [ESC] to exit   ");
}

PickContext SelectionScreen::Picking(PickListHandlers handlers) {
  return PickContext{ui_, p_.editor, p_.defs, std::move(handlers), p_.fromWorkspace};
}

// A null editList or a false loadSet leaves that handler empty; the year list uses both, having
// nothing to edit and no set to load.
PickListHandlers SelectionScreen::Handlers(const std::function<void()>& editList,
                                           bool loadSet) {
  PickListHandlers handlers;
  const SelectContext& p = p_;
  handlers.editList = editList;
  if (loadSet) handlers.loadSet = p.handlers.loadUserSet;
  handlers.printViewReports = p.handlers.printViewReports;
  // The capture refers to the context itself and not to this function's local name for it, so the
  // handler stays valid after the return.
  handlers.reportIndexExists = [&p] { return p.disk.FileExists("SWREPORT.DAT"); };
  return handlers;
}

// Runs once, before the first stage. Row 24 is cleared, then the rows are saved, then the windows
// are drawn; saving any later would make the restore bring the windows back.
void SelectionScreen::Start() {
  reportsExist_ = p_.disk.FileExists("SWREPORT.DAT");
  // Clears a cancel left from an earlier use, which the caller would otherwise take for this run's
  // result.
  p_.editor.cancelled = false;
  ui_.ClearRow24(15, statusBg_);
  rows3To24_ = ui_.SaveRows(3, 24);

  WindowSpec welcome{.top = 3, .left = 17, .bottom = 6, .right = 62, .foreground = 15,
                     .background = 1, .shadow = 17, .effect = 2, .title = {}};
  ui_.DrawWindow(welcome);
  if (atStartup_) PrintAt(3, 35, ui_.Pick(15, 15), ui_.Pick(1, 0), " WELCOME! ");
  PrintAt(4, 21, 14, promptBg_, "Please begin by selecting a Card-Type.");
  PrintAt(5, 21, 14, promptBg_, Repeat(kRule, 38));

  WindowSpec keyHelp{.top = 9, .left = 17, .bottom = 20, .right = 39, .foreground = 9,
                     .background = 2, .shadow = 17, .effect = 1, .title = {}};
  ui_.DrawWindow(keyHelp);
  const std::string lines[] = {"[KEY]     MOVES BAR", Repeat(kRule, 19), "[\x19]        Down one",
                               "[\x18]          Up one", "[Home]          Top", "[End]        Bottom",
                               "[PgUp]         Up 8", "[PgDn]       Down 8"};
  int row = 10;
  for (const auto& line : lines) PrintAt(row++, 19, keyHelpFg_, keyHelpBg_, line);
  PrintAt(18, 19, 15, keyHelpBg_, " [ENTER] to accept ");
  EscapeHint();

  DrawEditableListWindow(8, 45, 15, 4, typeBg_, "\xfe Card-Types \xfe");
  ui_.PickTones();
}

// Start has already painted the first visit, so only a return repaints. Esc at this list leaves
// the selection altogether.
Stage SelectionScreen::CardTypeStage() {
  if (comingBack_) {
    // Each of the two lines is 42 characters wide, columns 19 to 60, and so covers the 40 columns
    // from column 20 that the later stages blank and write in.
    PrintAt(4, 19, 14, promptBg_, "  Please begin by selecting a Card-Type.  ");
    PrintAt(5, 19, 14, promptBg_, "  " + Repeat(kRule, 38) + "  ");
    KeyHelpRows("[Home]          Top", "[End]        Bottom", "[PgUp]         Up 8",
                "[PgDn]       Down 8");
    EscapeHint();
    if (atStartup_) ui_.ClearRow24(15, statusBg_);
    BlankRows(10, 17, 47, 14, typeBg_);
  }
  comingBack_ = true;
  Selection& s = p_.selection;
  // The previous card type is gone as soon as the stage begins, so a caller that wants to keep its
  // file after a cancel must hold its own copy of the selection, as ChangeSetFile does.
  s.cardType.clear();
  s.cardTypeCode.clear();
  baseName_.clear();

  std::string cardType;
  while (true) {
    DrawStartupHint(reportsExist_
                        ? "[ALT] + [L] = LOAD a different UD set        [ALT] + [P] = Print/View Report"
                        : "[ALT] + [L] = LOAD a different set of User-Definables (USERDEF#.DAT)");
    cardType = PickCardType(Picking(Handlers(p_.handlers.editCardTypes, true)));
    // While listDone is false the list was left without a final answer, for example to edit it, so
    // its area is blanked and the list is shown afresh.
    if (p_.editor.listDone) break;
    BlankRows(10, 17, 47, 14, typeBg_);
  }
  if (cardType.empty()) {
    LeaveWithEsc();
    return Stage::kDone;
  }
  cardType = UpperCase(TrimRight(cardType));
  std::string code = CardTypeCode(cardType);
  con_.HideCursor();
  // A card type that yields no code cannot be part of a file name; entering the stage again
  // repaints it and asks once more.
  if (code.empty()) return Stage::kCardType;
  s.cardType = cardType;
  s.cardTypeCode = code;
  ui_.PickTones();
  return Stage::kManufacturer;
}

// Reached from the card types, when its window has to be opened, or by Esc from the years, when
// the window still stands and only the list area is blanked.
Stage SelectionScreen::ManufacturerStage() {
  KeyHelpRows("[Home]          Top", "[End]       \"Mixed\"", "[PgUp]         Up 8",
              "[PgDn]       Down 8");
  PrintAt(19, 19, 14, keyHelpBg_, "Back up with: [ESC]");
  if (!makerWindowShown_) {
    // Saved only when the window is not yet up, as a second save would store the window itself.
    // The area takes two columns and one row more than the 18 by 14 frame.
    makerArea_ = ui_.SaveRect(43, 62, 9, 23);
    DrawEditableListWindow(9, 43, 14, 5, makerBg_, " Manufacturer ");
    makerWindowShown_ = true;
  } else {
    BlankRows(11, 18, 45, 14, makerBg_);
  }
  BlankRows(4, 5, 20, 40, promptBg_);
  con_.SetColor(14, promptBg_);
  ui_.CenterBetween("Selected: " + p_.selection.cardType, 4, 17, 62);
  PrintAt(5, 20, 14, promptBg_, "Please choose a Manufacturer or \"Mixed\".");

  std::string maker;
  while (true) {
    DrawStartupHint(reportsExist_
                        ? "[ALT+L] = Load UDs     [ALT+C] = Create Report     [ALT+P] = Print/View Report"
                        : "[ALT+L] = Load UDs       [ALT+C] = Create Report");
    maker = PickManufacturer(Picking(Handlers(p_.handlers.editManufacturers, true)), ManufacturerPick::kSelection);
    if (p_.editor.listDone) break;
    BlankRows(11, 18, 45, 14, makerBg_);
  }
  // Clearing the flag makes the next visit save the area and draw the window again.
  auto backToCardTypes = [&] {
    ui_.RestoreRect(43, 62, 9, 23, makerArea_);
    makerWindowShown_ = false;
    return Stage::kCardType;
  };
  if (maker.empty()) return backToCardTypes();
  Selection& s = p_.selection;
  // The marker arrives in place of a name. It is passed on in selection.manufacturer, where the
  // caller looks for it, and no year is asked for.
  if (maker.size() == 1 && maker[0] == kReportMarker) {
    s.manufacturer = maker;
    ReturnForReport();
    return Stage::kDone;
  }
  if (maker == kMixedItem) {
    displayName_ = "MIXED";
    s.manufacturer.clear();
    baseName_ = DataBaseName(kMixedCode, s.cardTypeCode);
    ui_.PickTones();
    return Stage::kYear;
  }
  std::string code = ManufacturerCode(maker);
  // A name that gives no code cannot name a file, so the user is sent back to the card types.
  if (code.empty()) {
    ui_.CancelTones();
    return backToCardTypes();
  }
  s.manufacturer = UpperCase(maker);
  displayName_ = s.manufacturer;
  baseName_ = DataBaseName(code, s.cardTypeCode);
  ui_.PickTones();
  return Stage::kYear;
}

// Completes the file name from baseName_. Esc returns to the manufacturers, whose window is still
// on the screen beside this one.
Stage SelectionScreen::YearStage() {
  KeyHelpRows("[Home]        " + BareNumber(p_.limits.lastYear), "[End]        \"SETs\"",
              "[PgUp]         9 up", "[PgDn]       9 down");
  BlankRows(4, 5, 20, 40, promptBg_);
  con_.SetColor(14, promptBg_);
  ui_.CenterBetween("Selected: " + p_.selection.cardType + " & " + TrimRight(displayName_), 4, 17, 62);
  ui_.CenterBetween("Please choose a YEAR, <RARE>, or SETs.", 5, 17, 62);

  // Needed only for the way back to the manufacturers; the other exits restore rows 3 to 24 as a
  // whole.
  ScreenSave yearArea = ui_.SaveRect(41, 54, 10, 22);
  DrawYearWindow(ui_, 10, 41, 21);

  Selection& s = p_.selection;
  while (true) {
    DrawStartupHint(reportsExist_ ? "[ALT+C] = Create Report      [ALT+P] = Print/View Report"
                                  : "[ALT+C] = Create Report");
    PickListSpec list = YearListIn(years_, 10, 41, 21);
    list.role = PickListRole::kYearSelection;
    list.reentry = p_.fromWorkspace;
    list.handlers = Handlers(nullptr, false);
    std::string choice = PickList(ui_, p_.editor, list);
    if (choice.size() == 1 && choice[0] == kReportMarker) {
      s.manufacturer = choice;
      ReturnForReport();
      return Stage::kDone;
    }
    if (choice.empty()) {
      ui_.RestoreRect(41, 54, 10, 22, yearArea);
      return Stage::kManufacturer;
    }
    std::string yearText;
    if (choice == "<RARE>") {
      s.fileName = DataFileNameOf(baseName_, DataKind::kRare);
      yearText = "<RARE>";
    } else if (choice == " SETs ") {
      s.fileName = DataFileNameOf(baseName_, DataKind::kSets);
      yearText = "SETs";
    } else {
      // The year stands one character into the item: " 1987 " gives "1987" as the year, and its
      // last two digits "87" go into the file name.
      yearText = choice.substr(1, 4);
      s.fileName = DataFileNameOf(baseName_, DataKind::kYear, yearText.substr(2, 2));
    }
    // The file name is already in the selection because Confirm reads it there. Confirm is not
    // asked when the list ended without a final answer, and year and isSetFile are written only
    // after it agrees.
    if (p_.editor.listDone && Confirm()) {
      s.year = yearText;
      s.isSetFile = yearText == "SETs";
      if (ui_.SoundOn()) {
        for (double hz : {200.0, 400.0, 600.0}) p_.sound.Tone(hz, 1);
        p_.sound.Tone(800, 2);
      }
      ui_.RestoreRows(3, 24, rows3To24_);
      return Stage::kDone;
    }
    BlankRows(12, 20, 42, 10, promptBg_);
  }
}

// On a refusal listDone is taken back and the tones sound again, since the year list is about to
// wait for another choice.
bool SelectionScreen::Confirm() {
  if (FileExistsOrMayBeCreated(ui_, p_.disk, p_.selection.fileName)) return true;
  ui_.PickTones();
  p_.editor.listDone = false;
  return false;
}

// At start-up the settings are saved before the program's end step runs. From a workspace,
// cancelled tells the caller to keep its file.
void SelectionScreen::LeaveWithEsc() {
  ui_.RestoreRows(3, 24, rows3To24_);
  if (atStartup_) {
    p_.steps.saveSettings();
    p_.steps.finish();
  }
  p_.editor.cancelled = true;
}

// The calling stage has already put the report marker into the selection; cancelled stays unset,
// so this does not look like an Esc.
void SelectionScreen::ReturnForReport() {
  ui_.RestoreRows(3, 24, rows3To24_);
  ui_.StatusMessage("Working...");
  con_.ShowThinCursor();
}

void SelectionScreen::Run() {
  Start();
  Stage stage = Stage::kCardType;
  while (stage != Stage::kDone) {
    switch (stage) {
      case Stage::kCardType: stage = CardTypeStage(); break;
      case Stage::kManufacturer: stage = ManufacturerStage(); break;
      case Stage::kYear: stage = YearStage(); break;
      case Stage::kDone: break;
    }
  }
  // Set for every way out, as a list or a refused file may have left it false.
  p_.editor.listDone = true;
}

}  // namespace

void SelectDataFile(const SelectContext& context) {
  SelectionScreen screen(context);
  screen.Run();
}

}  // namespace sw
