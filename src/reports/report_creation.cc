/*
 * Asks the user, step by step, for everything that defines a card report, gathers the answers in
 * one spec and hands it to the search. The steps run as a fixed chain, and the first one that
 * returns false ends the dialogue and takes down the description window if it is open. The file
 * table built at the start is the pool that a year or manufacturer choice narrows, so the search
 * gets the list left in the spec. Once the description window is open, accepted answers are
 * written into it, and windows laid over it save and restore what they cover.
 */
#include "reports/report_creation.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "reports/report_context.h"
#include "text/convert.h"
#include "platform/keys.h"
#include "platform/shell.h"
#include "reports/file_table.h"
#include "reports/report_screen.h"
#include "reports/report_search.h"
#include "data/collection_limits.h"
#include "data/naming.h"
#include "widgets/card_form.h"
#include "widgets/field_editor.h"
#include "widgets/pick_list.h"
#include "widgets/pick_windows.h"

namespace sw {

using namespace reporting;

namespace {

constexpr int64_t kLeastReportMemory = 10000;
// The quantity question takes 63 steps, so the whole slide lasts about half a second (63 x 0.008 =
// 0.504).
constexpr double kSlideStepSeconds = 0.008;

constexpr const char* kPickPrompt =
    "Move highlight bar to your choice & press [ENTER].  Press [ESC] to cancel.";
constexpr const char* kAmountPrompt = "Please type the amount to look ABOVE & press [ENTER]";

const std::string kTopEdge(1, static_cast<char>(223));
const std::string kRule(1, static_cast<char>(196));

// A count of zero or less gives an empty text.
std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// The order is a contract: the position of the picked text, from 1, is cast to ReportKind. Moving
// or adding an entry needs the same change in that enum.
std::vector<std::string> MenuTexts(const std::string& cardType) {
  return {
      "All cards with a LO $ amount above $???",
      "All cards with a HI $ amount above $???",
      "*All cards of one (1) particular Player",
      "*All cards of [one (1) YEAR / \"<RARE>\"]",
      "*All cards by [Manufacturer or \"Mixed\"]",
      "*MASTER REPORT: All " + cardType + " cards!",
  };
}

// Seven lines fill rows 15 to 21 of the help window, each padded to its 41 inner columns. Row 22
// holds the note on the asterisk, so an eighth line would be overwritten.
const char* const kMenuHelp[] = {
    " Please select which Report you want the ", " program to generate.  All files of this ",
    " Card-Type will be searched in.  Results ", " are written to disk, then you may Print ",
    " and/or View them.   You can also choose ", " to include '0 Quantity' cards & option- ",
    " ally make a \"Wish List\"!   [ESC]=Cancel ",
};

// The order matches ReportFilter, counted from 1, and ChooseFilter offers the first 4, 6 or 8
// entries. Reordering would change both what a choice means and what each kind of report offers.
const char* const kFilterTexts[] = {
    "Search 1st def. field for ????", "Search 2nd def. field for ????",
    "Search 3rd def. field for ????", "Search ALL def. fields for ???",
    "Cards with a LO $ amount > $??", "Cards with a HI $ amount > $??",
    "Only cards from ? Manufacturer", "Only cards produced in ?? YEAR",
};

// Indexed by the filter number less one, so it covers just the four text filters; the amount,
// manufacturer and year filters word their own line.
const char* const kFieldDescriptions[] = {"the 1st def. field", "the 2nd def. field",
                                          "the 3rd def. field", "any def. field"};


// The entry's number in its list, from 1.
int NumberOf(const std::vector<std::string>& items, const std::string& choice) {
  // The first of equal entries wins, and a text that is not in the list gives its size plus one.
  // Callers therefore return on an empty choice before they ask for its number.
  return static_cast<int>(std::find(items.begin(), items.end(), choice) - items.begin()) + 1;
}

// The text is for the screen, the code is what selects the files.
struct YearChoice {
  std::string text;  // "1988" or "<RARE>"
  std::string code;  // "88" or "RR"
};

// Carries three outcomes: not chosen, chosen with a code, and chosen with an empty code. Callers
// refuse the last with the cancel tones, as there is nothing to select files by.
struct ManufacturerChoice {
  bool chosen = false;
  bool mixed = false;
  std::string name;  // in capitals
  std::string code;  // empty when the name has fewer than four letters and digits
};

// Good for one run: the answers pile up in spec_ and the flags, and nothing resets them, so a
// second Run would start from the old filter and file list.
class ReportDialogue {
 public:
  explicit ReportDialogue(const ReportContext& p)
      : p_(p), ui_(p.ui), con_(p.con), flags_(p.editor),
        statusBackground_(ui_.Scheme().statusBackground) {}

  void Run() {
    if (!Start()) return;
    // The order matters: OpenReportInfo needs the kind's value to narrow the files, and the later
    // steps write into the window it opens. The two amount reports sort before kPlayer and skip
    // the second condition, so a new kind's place in the enum decides whether it is asked.
    bool defined = ChooseKind() && AskKindValue() && OpenReportInfo() &&
                   (spec_.kind < ReportKind::kPlayer || AskMoreSpecific()) && AskMemo() &&
                   AskQuantityZero();
    if (!defined) {
      // Empty when the dialogue ended before the window opened; there is nothing to put back then.
      if (info_) info_->Restore(ui_);
      ui_.ClearStatusRow();
      return;
    }
    // The chain succeeds only after OpenReportInfo has filled info_, so it can be dereferenced
    // here. The search itself restores the area under the window when its progress display closes.
    RunReport(p_, spec_, freeSpace_, *info_);
  }

 private:
  // ---- start and menu ------------------------------------------------------

  bool Start() {
    // Checked before the file table is built, so a refusal has loaded nothing.
    if (!EnoughMemory(kLeastReportMemory)) {
      ui_.AlarmTones();
      ui_.ClearStatusRow();
      con_.PrintAt(24, 2,
              "Not enough memory for Reports (see page 14 of your manual).  Press any key...");
      WaitAnyKey(ui_);
      return false;
    }
    ui_.StatusMessage("Working...");
    con_.ShowThinCursor();
    table_ = BuildFileTable(p_.disk, p_.selection.cardTypeCode, p_.limits);
    // Measured once, before the questions, and passed on unchanged; the search counts its estimate
    // down from this figure. A negative value is taken there as "unknown", not as a full disk.
    freeSpace_ = p_.disk.FreeDiskSpace();
    // Later steps read this flag to tell Esc from an answer, so one left set by an earlier screen
    // would end the dialogue at the first typed field.
    flags_.cancelled = false;
    if (!table_.empty()) return true;
    con_.HideCursor();
    ui_.ClearStatusRow();
    ui_.SorryTonesAlways();
    ui_.CenterText(24, "No matching files (page 15 of your manual)!  Press any key to cancel...");
    WaitAnyKey(ui_);
    return false;
  }

  bool ChooseKind() {
    std::vector<std::string> menu = MenuTexts(p_.selection.cardType);
    con_.SetColor(15, statusBackground_);
    // Row 24 is part of the area saved next. Blanking it first keeps the restore from bringing the
    // old message back.
    con_.PrintAt(24, 10, std::string(60, ' '));
    // One saved area spans both windows, the menu above and the help below, so a single restore
    // closes them together.
    SavedArea under(ui_, 19, 63, 5, 24);
    OpenReportWindow(ui_, 14, 19, 23, 61, 11, 1, 1);
    con_.SetColor(14);
    int row = 15;
    for (const char* line : kMenuHelp) con_.PrintAt(row++, 20, line);
    con_.SetColor(15);
    con_.PrintAt(22, 20, " (\"*\" Indicates there are Extra Options)");
    OpenReportWindow(ui_, 5, 19, 12, 61, 15, 5, 1);
    ui_.PromptTones();
    // Rows 6 to 11 hold exactly the six menu entries.
    std::string choice = PickFrom(menu, 6, 11, 20, 39, 14, 5, 1, 7);
    under.Restore(ui_);
    if (choice.empty()) return false;
    // Looked up in the same vector that was shown, because the last text contains the card type
    // and exists only there.
    spec_.kind = static_cast<ReportKind>(NumberOf(menu, choice));
    return true;
  }

  // ---- the value of the kind -----------------------------------------------

  bool AskKindValue() {
    switch (spec_.kind) {
      case ReportKind::kLowAbove:
      case ReportKind::kHighAbove:
        spec_.amount = AskAmount(16, spec_.kind == ReportKind::kLowAbove ? "LO $" : "HI $");
        return !spec_.amount.empty();
      case ReportKind::kPlayer:
        return AskPlayer();
      case ReportKind::kYear:
        return AskYear();
      case ReportKind::kManufacturer:
        return AskManufacturer();
      case ReportKind::kMaster:
        break;
    }
    return true;
  }

  // An amount typed in a small window from row `top`; empty after Esc.
  std::string AskAmount(int top, const char* label) {
    ui_.EntryTones();
    ui_.StatusMessage(kAmountPrompt);
    OpenReportWindow(ui_, top, 32, top + 2, 49, 11, 1, 1);
    con_.SetColor(14);
    con_.PrintAt(top + 1, 35, label);
    // The flag is read straight after the edit, so a leftover value would throw away a good
    // amount.
    flags_.cancelled = false;
    int fieldNumber = 1;
    std::string amount = EditMoney(ui_, flags_, fieldNumber, false);
    con_.HideCursor();
    // Goes one row and two columns past the frame to take the shadow along: for top 16, rows 16 to
    // 19 and columns 32 to 51.
    BlankStatusRows(ui_, top, top + 3, 32, 20);
    ui_.ClearStatusRow();
    // Esc is turned into an empty text, so callers have one test for both ways of giving no
    // amount.
    return flags_.cancelled ? std::string() : amount;
  }

  bool AskPlayer() {
    ui_.EntryTones();
    ui_.StatusMessage("Please type the Player's name & press [ENTER]");
    OpenReportWindow(ui_, 17, 28, 19, 52, 11, 1, 1, " PLAYER ");
    SavedArea help(ui_, 22, 60, 9, 15);
    OpenReportWindow(ui_, 9, 22, 14, 58, 1, 7, 1);
    con_.SetColor(ui_.Pick(0, 7), ui_.Pick(7, 0));
    con_.PrintAt(10, 24, "Use a first initial AND last name");
    con_.PrintAt(11, 24, "if this is a common name & you're");
    con_.PrintAt(12, 24, "using both fields regardless. See");
    con_.PrintAt(13, 24, std::string("\"") + kManualFile + "\" for more details.");
    std::string name = TrimRight(TypeInField(18, 31, 19));
    con_.HideCursor();
    help.Restore(ui_);
    BlankStatusRows(ui_, 17, 20, 28, 27);
    ui_.ClearStatusRow();
    if (name.empty() || flags_.cancelled) return false;
    kindText_ = name;
    // A point followed by a blank marks an initial: "J. Smith" is compared with the card's
    // initial, a blank and its last name, while "Smith" is compared with the last name field
    // alone.
    spec_.initialMode = name.find(". ") != std::string::npos;
    return true;
  }

  bool AskYear() {
    ui_.EntryTones();
    ui_.StatusMessage(kPickPrompt);
    std::optional<YearChoice> year = PickYear();
    BlankStatusRows(ui_, 9, 23, 32, 20);
    ui_.ClearStatusRow(14);
    if (!year) return false;
    kindText_ = year->text;
    yearCode_ = year->code;
    return true;
  }

  bool AskManufacturer() {
    ui_.EntryTones();
    ui_.StatusMessage(kPickPrompt);
    ManufacturerChoice maker = PickReportManufacturer();
    BlankStatusRows(ui_, 8, 8, 22, 37);
    BlankStatusRows(ui_, 9, 23, 32, 20);
    ui_.ClearStatusRow(14);
    if (!maker.chosen) return false;
    // An entry was picked, but its name yields no code, so no file could be matched to it.
    if (maker.code.empty()) {
      ui_.CancelTones();
      return false;
    }
    kindText_ = maker.name;
    manufacturerCode_ = maker.code;
    return true;
  }

  // ---- the " Report Info " window ------------------------------------------

  bool OpenReportInfo() {
    ui_.StatusMessage("Working...");
    con_.ShowThinCursor();
    // A year or manufacturer report is decided here by file name selection alone; the search lets
    // every card of these files pass the kind test. The other kinds start from the full table.
    spec_.files = spec_.kind == ReportKind::kYear ? FilesOfYear(table_, yearCode_)
                  : spec_.kind == ReportKind::kManufacturer
                      ? FilesOfManufacturer(table_, manufacturerCode_)
                      : table_;
    // Tested before the window opens, so info_ stays empty and Run has nothing to restore.
    if (spec_.files.empty()) return NoFiles();
    // Saved before drawing, two columns and one row larger than the window to include its shadow.
    info_.emplace(ui_, 15, 67, 8, 17);
    OpenReportWindow(ui_, 8, 15, 16, 65, 0, 7, 1, " Report Info ");
    InfoLine(10, KindDescription());
    ui_.ClearStatusRow();
    // The search compares in capitals. The description above still shows the name as typed.
    if (spec_.kind == ReportKind::kPlayer) spec_.playerName = UpperCase(kindText_);
    return true;
  }

  std::string KindDescription() const {
    switch (spec_.kind) {
      case ReportKind::kLowAbove:
        return "Searching for LO $'s above: $" + TrimLeft(spec_.amount);
      case ReportKind::kHighAbove:
        return "Searching for HI $'s above: $" + TrimLeft(spec_.amount);
      case ReportKind::kPlayer:
        return "SEARCHING FOR PLAYER: " + kindText_;
      case ReportKind::kYear:
        return "SEARCHING FOR ALL CARDS FROM: " + kindText_;
      case ReportKind::kManufacturer:
        return "SEARCHING FOR ALL CARDS MADE BY: " + kindText_;
      case ReportKind::kMaster:
        break;
    }
    // Reached for the master report, which has no value to show.
    return "SEARCHING THROUGH ALL \"" + p_.selection.cardType + "\" CARD FILES";
  }

  void InfoLine(int row, const std::string& text) {
    con_.SetColor(ui_.Pick(1, 7), ui_.Pick(7, 0));
    ui_.CenterBetween(text, row, 14, 66);
  }

  // ---- the second condition ------------------------------------------------

  bool AskMoreSpecific() {
    SavedArea under(ui_, 20, 62, 13, 20);
    OpenReportWindow(ui_, 13, 20, 19, 60, 14, 1, 1);
    con_.SetColor(15);
    con_.PrintAt(14, 22, "Would you like this report to be more");
    con_.PrintAt(15, 22, "specific [Y/N]?  ");
    con_.SetColor(11);
    con_.PrintAt(17, 22, "(For example, only cards with 'RC' in");
    con_.PrintAt(18, 22, "a user-definable field.) [ESC]=Cancel");
    ui_.PromptTones();
    con_.Locate(15, 37);
    con_.ShowThinCursor();
    char answer = WaitForAnswer(ui_, "YN");
    // Restored before the answer is looked at, so each way out leaves the window closed.
    under.Restore(ui_);
    if (answer == key::kEscapeCode) {
      ui_.CancelTones();
      return false;
    }
    if (answer == 'N') return true;
    // Makes AskMemo leave room for the condition's line on row 11.
    moreSpecific_ = true;
    return ChooseFilter();
  }

  bool ChooseFilter() {
    // The player report offers all eight, year and manufacturer six, the master four.
    const bool player = spec_.kind == ReportKind::kPlayer;
    const bool master = spec_.kind == ReportKind::kMaster;
    // The count sets the window's height. A player report has entries on rows 10 to 17, a frame on
    // rows 9 to 18 and a saved area down to row 19 for the shadow.
    const int count = player ? 8 : master ? 4 : 6;
    const int top = player ? 10 : master ? 12 : 11;
    const int bottom = top + count - 1;
    std::vector<std::string> options(kFilterTexts, kFilterTexts + count);
    SavedArea under(ui_, 23, 58, top - 1, bottom + 2);
    OpenReportWindow(ui_, top - 1, 23, bottom + 1, 56, 15, 5, 1);
    ui_.EntryTones();
    ui_.StatusMessage(kPickPrompt);
    std::string choice = PickFrom(options, top, bottom, 24, 30, 14, 5, 1, 7);
    under.Restore(ui_);
    ui_.ClearStatusRow(14);
    if (choice.empty()) return false;
    // Works for each shortened list too, since they all start at the first entry and keep its
    // numbering.
    spec_.filter = static_cast<ReportFilter>(NumberOf(options, choice));
    switch (spec_.filter) {
      case ReportFilter::kLowAbove:
      case ReportFilter::kHighAbove:
        return AskFilterAmount();
      case ReportFilter::kManufacturer:
        return AskFilterManufacturer();
      case ReportFilter::kYear:
        return AskFilterYear();
      // The four text filters, numbers 1 to 4, which is what AskSearchTerm relies on for its
      // index.
      default:
        return AskSearchTerm();
    }
  }

  bool AskSearchTerm() {
    const int field = static_cast<int>(spec_.filter);
    std::string term = TrimRight(PickSearchTerm(Picking(), static_cast<SearchField>(field)));
    if (term.empty() || flags_.cancelled) return false;
    ui_.ClearStatusRow();
    spec_.searchTerm = term;
    // The blank after the escape is needed: a hex escape takes in all hex digits that follow, so
    // the "C" and "a" of "Cards" would otherwise become part of it.
    InfoLine(11, "\xfe Cards with \"" + term + "\" in " + kFieldDescriptions[field - 1]);
    return true;
  }

  bool AskFilterAmount() {
    const bool low = spec_.filter == ReportFilter::kLowAbove;
    // Starts at row 19 rather than 16, clear of the description window, whose shadow reaches row
    // 17. The plain blanking in AskAmount would otherwise cut into it.
    spec_.filterAmount = AskAmount(19, low ? "LO $" : "HI $");
    if (spec_.filterAmount.empty()) return false;
    InfoLine(11, std::string("\xfe Only with ") + (low ? "LO" : "HI") + " $'s greater than: $" +
                     TrimLeft(spec_.filterAmount));
    return true;
  }

  bool AskFilterManufacturer() {
    ui_.EntryTones();
    ui_.StatusMessage(kPickPrompt);
    SavedArea under(ui_, 32, 51, 9, 23);
    ManufacturerChoice maker = PickReportManufacturer();
    under.Restore(ui_);
    ui_.ClearStatusRow();
    if (!maker.chosen) return false;
    if (maker.mixed) {
      InfoLine(11, "\xfe Only Cards in \"MIXED\" files");
    } else if (maker.code.empty()) {
      ui_.CancelTones();
      return false;
    } else {
      InfoLine(11, "\xfe Only Cards made by: \"" + maker.name + "\"");
    }
    // Narrows the list already in the spec and leaves table_ whole. If nothing remains, NoFiles
    // shows the message and its false ends the dialogue.
    spec_.files = FilesOfManufacturer(spec_.files, maker.code);
    return !spec_.files.empty() || NoFiles();
  }

  bool AskFilterYear() {
    ui_.EntryTones();
    ui_.StatusMessage(kPickPrompt);
    SavedArea under(ui_, 35, 48, 9, 22);
    std::optional<YearChoice> year = PickYear();
    under.Restore(ui_);
    ui_.ClearStatusRow(14);
    if (!year) return false;
    // "RR" is the code PickYear gives the rare cards, which have no year to name.
    InfoLine(11, year->code == "RR" ? "\xfe Only Cards in \"<RARE>\" files"
                                    : "\xfe Only Cards from the year " + year->text);
    spec_.files = FilesOfYear(spec_.files, year->code);
    return !spec_.files.empty() || NoFiles();
  }

  // ---- memo and quantity 0 -------------------------------------------------

  bool AskMemo() {
    SavedArea under(ui_, 23, 61, 19, 22);
    ui_.PromptTones();
    ui_.StatusMessage("Please type a brief memo about this Report for further reference.");
    OpenReportWindow(ui_, 19, 23, 21, 59, 14, 1, 0, " Your Memo ");
    std::string memo = TypeInField(20, 25, static_cast<int>(kReportMemoWidth));
    con_.HideCursor();
    under.Restore(ui_);
    ui_.ClearStatusRow();
    // A memo of blanks is a memo; only an empty answer or Esc ends the dialogue.
    if (memo.empty() || flags_.cancelled) return false;
    // Trimmed only after the test above, so a memo of blanks is stored as an empty text.
    spec_.memo = TrimRight(memo);
    // Row 10 holds the kind and row 11 the second condition, if any. The memo follows after one
    // empty row, and the quantity line two rows below it lands on 14 or 15, still inside the
    // window that ends at row 16.
    memoRow_ = moreSpecific_ ? 13 : 12;
    InfoLine(memoRow_, "MEMO: \"" + spec_.memo + "\"");
    return true;
  }

  // Y or N to the question on the status row, which is cleared after; Esc
  // gives kEscapeCode, with the cancel tones.
  char AnswerOnStatusRow() {
    char answer = WaitForAnswer(ui_, "YN");
    ui_.ClearStatusRow();
    if (answer == key::kEscapeCode) ui_.CancelTones();
    return answer;
  }

  bool AskQuantityZero() {
    SlideInQuantityQuestion();
    ui_.PromptTones();
    // The first column after the question, which ends at 63.
    con_.Locate(24, 64);
    con_.ShowCursor(5, 7);
    char include = AnswerOnStatusRow();
    if (include == key::kEscapeCode) return false;
    spec_.includeZero = include == 'Y';
    // A wish list holds nothing but zero-quantity cards, so it is offered only once these are
    // included.
    if (spec_.includeZero) {
      ui_.StatusMessage(
          "Create a \"Wish List\" (Include ONLY the cards with a Quantity of 0) [Y/N]?");
      con_.ShowThinCursor();
      ui_.PromptTones();
      char wish = AnswerOnStatusRow();
      if (wish == key::kEscapeCode) return false;
      spec_.wishList = wish == 'Y';
    }
    // Esc has returned already, so the letter shown is Y or N.
    const std::string zeroLine =
        "Including Cards with a Quantity of zero? " + std::string(1, include);
    InfoLine(memoRow_ + 2,
             spec_.wishList ? "Creating \"Wish List\" (Cards you don't have)" : zeroLine);
    return true;
  }

  // The question slides in from the left edge until it ends at column 63.
  void SlideInQuantityQuestion() {
    const std::string prompt =
        std::string(16, ' ') + "Include Cards with a Quantity of 0 (zero) [Y/N]?";
    con_.SetColor(15, statusBackground_);
    con_.HideCursor();
    // Each step prints the last characters of the prompt from column 1, one more than before, so
    // the text enters with its right end first. The prompt has 64 characters and the loop stops at
    // 63, which leaves out one leading blank and fills columns 1 to 63.
    for (size_t shown = 1; shown < prompt.size(); ++shown) {
      con_.PrintAt(24, 1, std::string_view(prompt).substr(prompt.size() - shown));
      con_.Delay(kSlideStepSeconds);
    }
  }

  // ---- shared pieces -------------------------------------------------------

  bool NoFiles() {
    con_.HideCursor();
    ui_.ClearStatusRow();
    ui_.SorryTonesAlways();
    ui_.CenterText(24, "There are no files matching your selection.  Press any key to cancel...");
    WaitAnyKey(ui_);
    return false;
  }

  // A text typed in a search-form field until the form ends (Enter on a
  // filled field, Tab, F10) or Esc; returns the editor's last text.
  std::string TypeInField(int row, int column, int width) {
    flags_.formActive = true;
    std::string text;
    do {
      // Each round starts a new edit from the text so far, so what was typed survives when the
      // editor returns before the form has ended.
      FieldEdit edit;
      edit.row = row;
      edit.column = column;
      edit.width = width;
      edit.text = TrimRight(text);
      edit.fieldNumber = 5;
      edit.searchForm = true;
      EditField(ui_, flags_, edit);
      text = edit.text;
    } while (flags_.formActive && !flags_.cancelled);
    return text;
  }

  std::string PickFrom(const std::vector<std::string>& items, int top, int bottom, int left,
                       int width, int normalForeground, int normalBackground, int barForeground,
                       int barBackground) {
    // An empty result means that nothing was picked; the callers treat it as a cancel. The many
    // int arguments go by position, so a swapped pair would compile unnoticed.
    PickListSpec list;
    list.items = items;
    list.topRow = top;
    list.bottomRow = bottom;
    list.leftColumn = left;
    list.width = width;
    list.normalForeground = normalForeground;
    list.normalBackground = normalBackground;
    list.barForeground = barForeground;
    list.barBackground = barBackground;
    return PickList(ui_, flags_, list);
  }

  PickContext Picking() {
    PickListHandlers handlers;
    handlers.editList = p_.editManufacturers;
    return PickContext{ui_, flags_, p_.defs, std::move(handlers), p_.fromWorkspace};
  }

  // The year window and its list: the collection's years and the rare cards.
  std::optional<YearChoice> PickYear() {
    OpenReportWindow(ui_, 9, 35, 21, 46, 11, 1, 3, "\xfe YEAR \xfe");
    con_.PrintAt(10, 36, Repeat(kTopEdge, 10));
    std::string choice = PickFrom(ReportYearList(p_.limits), 11, 20, 37, 6, 14, 1, 15, 4);
    if (choice.empty()) return std::nullopt;
    // Must come before the two-character cut below, which would turn this entry into "E>".
    if (choice == "<RARE>") return YearChoice{"<RARE>", "RR"};
    std::string year = Trim(choice);
    // The last two digits: "1988" gives "88". The list must not hold a year shorter than two
    // characters, or the start position would wrap round.
    return YearChoice{year, year.substr(year.size() - 2)};
  }

  // The manufacturer window and its list, shown again after the list was edited.
  ManufacturerChoice PickReportManufacturer() {
    OpenReportWindow(ui_, 9, 32, 22, 49, 11, 1, 2, " Manufacturer ");
    con_.PrintAt(10, 33, Repeat(kTopEdge, 16));
    con_.PrintAt(19, 32, "\xc3" + Repeat(kRule, 16) + "\xb4");
    con_.PrintAt(20, 34, "[ALT] + [E] to");
    con_.PrintAt(21, 34, "Edit this list");
    std::string choice;
    for (;;) {
      choice = PickManufacturer(Picking(), ManufacturerPick::kList);
      // Without this flag the return means that the list has to be shown anew. Its old entries are
      // wiped first, since shorter names would leave remains of longer ones.
      if (flags_.listDone) break;
      con_.SetColor(15, ui_.Pick(1, 7));
      for (int row = 11; row <= 17; ++row) con_.PrintAt(row, 34, std::string(14, ' '));
    }
    ManufacturerChoice maker;
    if (choice.empty()) return maker;
    maker.chosen = true;
    if (choice == kMixedItem) {
      maker.mixed = true;
      maker.name = "MIXED";
      maker.code = kMixedCode;
    } else {
      // The code is formed from the trimmed name in capitals, the same form that is shown.
      maker.name = UpperCase(Trim(choice));
      maker.code = ManufacturerCode(maker.name);
    }
    return maker;
  }

  // Held by reference, as are the three below, so the context must outlive the dialogue.
  const ReportContext& p_;
  Ui& ui_;
  Console& con_;
  EditorFlags& flags_;
  // Set from ui_ in the constructor, so it has to stay declared after it: members are initialized
  // in the order of declaration.
  int statusBackground_;
  ReportSpec spec_;
  // All files of the card type; the narrowed list is spec_.files.
  std::vector<std::string> table_;
  int64_t freeSpace_ = 0;
  std::optional<SavedArea> info_;  // the area under the " Report Info " window
  std::string kindText_;           // the player as typed, the year or the manufacturer
  std::string yearCode_;
  std::string manufacturerCode_;
  bool moreSpecific_ = false;
  int memoRow_ = 12;
};

}  // namespace

// The temporary lives until Run returns, which covers the whole search as well.
void CreateReport(const ReportContext& context) { ReportDialogue(context).Run(); }

}  // namespace sw
