#include "reports/report_viewing.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "reports/report_context.h"
#include "platform/keys.h"
#include "text/convert.h"
#include "platform/shell.h"
#include "platform/charset.h"
#include "data/viewer_trust.h"
#include "data/report_file.h"
#include "reports/report_printing.h"
#include "reports/report_screen.h"
#include "widgets/pick_list.h"

namespace sw {

using namespace reporting;

namespace {

constexpr int64_t kLeastListMemory = 30000;
constexpr int64_t kLeastViewerMemory = 50000;
constexpr int kMostListRows = 16;

// True when the text can stand in a shell command without quotes. Empty text is not plain, since
// unquoted it would vanish from the command.
bool PlainWord(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '.' || c == '_' || c == '-' || c == '/' || c == '+';
    if (!plain) return false;
  }
  return true;
}

std::string SmallLetters(std::string_view text) {
  std::string small(text);
  for (char& c : small)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return small;
}

// An index line names its report by three digits; anything else names none.
bool NamesAReport(std::string_view line) {
  if (line.size() < 3) return false;
  for (size_t i = 0; i < 3; ++i)
    if (line[i] < '0' || line[i] > '9') return false;
  return true;
}

class ReportShelf {
 public:
  explicit ReportShelf(const ReportShelfContext& p) : p_(p), ui_(p.ui), con_(p.con) {}

  void Run() {
    if (!p_.disk.FileExists(kReportIndexFile)) {
      return Refuse("You must 'Create' Reports before Printing/Viewing - press any key...");
    }
    if (!EnoughMemory(kLeastListMemory)) {
      return Refuse(
          "Not enough memory to Print/View Reports (page 14).  Press any key to cancel...");
    }
    std::vector<std::string> lines = ReadReportIndex(p_.disk);
    // An index without a line lists nothing to choose: as good as none.
    if (lines.empty()) {
      return Refuse("You must 'Create' Reports before Printing/Viewing - press any key...");
    }
    // Saved before ChooseReport draws its window and put back whatever the choice, so the later
    // prompts appear over the original screen.
    ScreenSave rows = ui_.SaveRows(3, 23);
    std::string choice = ChooseReport(lines);
    ui_.RestoreRows(3, 23, rows);
    // An empty choice ends the command without a message.
    if (choice.empty()) return ui_.ClearStatusRow();
    name_ = ReportNameOfIndexLine(choice);
    // The digits are tested first, so a damaged index line is refused without looking for a file
    // under the name made from it.
    if (!NamesAReport(choice) || !p_.disk.FileExists(name_)) {
      return Refuse("Missing " + name_ + "!  Press any key to cancel...");
    }
    ViewOrPrint();
  }

 private:
  void Refuse(const std::string& message) {
    ui_.AlarmTones();
    ui_.StatusMessage(message);
    WaitAnyKey(ui_);
  }

  std::string ChooseReport(const std::vector<std::string>& lines) {
    ui_.ClearStatusRow(14);
    OpenReportWindow(ui_, 3, 7, 22, 74, 15, 1, 1);
    con_.SetColor(14);
    con_.PrintAt(4, 9, " Rpt #          * Your Memo *               Matches    HI Total");
    con_.PrintAt(5, 9, std::string(64, '~'));
    ui_.EntryTones();
    ui_.StatusMessage("Move bar to your choice and press [ENTER].  Press [ESC] to cancel.");
    const int count = static_cast<int>(lines.size());
    PickListSpec list;
    list.items = lines;
    list.topRow = 6;
    // The list starts on row 6 and shrinks to fit: 3 reports end on row 8, and 16 fill it down to
    // row 21. Longer lists keep row 21 as their last.
    list.bottomRow = count <= kMostListRows ? count + 5 : 21;
    list.leftColumn = 9;
    list.width = 62;
    list.normalForeground = 15;
    list.normalBackground = 1;
    list.barForeground = 1;
    list.barBackground = 7;
    return PickList(ui_, p_.editor, list);
  }

  void SelectedFileColors() { con_.SetColor(ui_.Pick(1, 7), ui_.Pick(7, 0)); }

  void ViewOrPrint() {
    SavedArea under(ui_, 21, 60, 13, 16);
    OpenReportWindow(ui_, 13, 21, 15, 58, 0, 7, 0);
    SelectedFileColors();
    con_.PrintAt(14, 23, "Selected Report File: " + name_);
    ui_.ClearStatusRow(14);
    ui_.PromptTones();
    ui_.CenterText(24, "Press [V] to View or [P] to Print.  Press [ESC] to cancel.");
    con_.ShowThinCursor();
    char answer = WaitForAnswer(ui_, "VP", true);
    ui_.ClearStatusRow();
    if (answer == key::kEscapeCode) {
      ui_.CancelTones();
      under.Restore(ui_);
    } else if (answer == 'V') {
      // Restored before View, which saves the whole screen; otherwise the small window would come
      // back with it after the viewer ends.
      under.Restore(ui_);
      View();
    } else {
      // The window stays open here, because Print writes its own prompt into it and then restores
      // the area itself.
      Print(under);
    }
  }

  void View() {
    ui_.StatusMessage("Working...");
    con_.ShowThinCursor();
    std::string viewer = ReportViewerCommand(p_.settings);
    if (!EnoughMemory(kLeastViewerMemory)) {
      ui_.ClearStatusRow();
      ui_.AlarmTones();
      ui_.CenterText(24, "Not enough memory to View " + name_ + ".  Press any key to cancel...");
      return WaitAnyKey(ui_);
    }
    std::string program = FindViewer(viewer, p_.viewerNamedOnCommandLine, ProgramOnPath);
    if (!program.empty() && !MayRun(viewer)) program.clear();
    std::optional<TemporaryCopy> copy = CopyInTerminalCharset();
    ui_.ClearStatusRow();
    ScreenSave screen = ui_.SaveRows(1, 25);
    con_.Locate(25, 1);
    p_.shell.Run(ViewerCommandLine(program, copy ? copy->Path() : FileForShell(),
                                   PagerCommand(std::getenv("PAGER"), ProgramOnPath)));
    ui_.RestoreRows(1, 25, screen);
    ui_.ClearStatusRow();
  }

  // Changed from the DOS program: a viewer read only from the collection's
  // settings file runs only where the user allowed it, as a collection from
  // elsewhere could name any program. Asked once per directory; N (or Esc)
  // shows the report through the pager instead.
  bool MayRun(const std::string& viewer) {
    if (p_.viewerNamedOnCommandLine || UpperCase(viewer) == kDefaultViewer) return true;
    std::string directory = FullDirectoryPath(p_.disk.Directory());
    if (p_.viewerTrust.Trusts(directory, viewer)) return true;
    WarnOfIgnoredTrust();
    ui_.ClearStatusRow(14);
    ui_.PromptTones();
    ui_.CenterText(24, "This collection views reports with " + viewer + ". Run it? (Y/N)");
    con_.ShowThinCursor();
    char answer = WaitForAnswer(ui_, "YN", true);
    ui_.ClearStatusRow();
    if (answer != 'Y') return false;
    p_.viewerTrust.Remember(directory, viewer);
    return true;
  }

  // A terminal of UTF-8 shows the report's accents and lines in a copy made
  // for the viewer, the stored report keeping its code page 437. None for
  // another terminal, or when no copy can be made: the viewer gets the
  // report itself.
  std::optional<TemporaryCopy> CopyInTerminalCharset() {
    if (!IsUtf8Charset(p_.shell.Charset())) return std::nullopt;
    std::string text;
    for (const std::string& line : p_.disk.ReadTextFile(name_)) text += line + "\r\n";
    return TemporaryCopy::Make(name_, FromCp437(text, "UTF-8"));
  }

  // A trusted-viewers file that could have been planted trusts nothing; the
  // user hears why before being asked.
  void WarnOfIgnoredTrust() {
    std::string why = p_.viewerTrust.Ignored();
    if (!why.empty()) Refuse("trusted-viewers ignored (" + why + ").  Press any key to continue...");
  }

  // The report as the shell finds it from the program's working directory,
  // in the letter case it has on the disk.
  std::string FileForShell() {
    std::string path = p_.disk.PathOf(name_);
    // A leading "./" is dropped, so "./A.TXT" becomes "A.TXT"; other paths pass unchanged.
    return path.rfind("./", 0) == 0 ? path.substr(2) : path;
  }

  void Print(const SavedArea& under) {
    ui_.ClearStatusRow();
    SelectedFileColors();
    con_.PrintAt(14, 23, "   Ready to Print: " + name_ + "   ");
    ui_.PromptTones();
    ui_.StatusMessage("Press any key when printer is ready or [ESC] to Cancel...");
    con_.ShowThinCursor();
    std::string key = con_.GetKey();
    under.Restore(ui_);
    ui_.ClearStatusRow();
    if (key == key::kEscape) return ui_.CancelTones();
    ui_.StatusMessage("PRINTING - Press [ESC] to cancel...");
    con_.ShowThinCursor();
    // The result is not needed, as a finished and a cancelled copy both just clear the status row.
    PrintReportPages(con_, p_.printer, p_.disk.ReadTextFile(name_), false);
    ui_.ClearStatusRow();
  }

  const ReportShelfContext& p_;
  Ui& ui_;
  Console& con_;
  std::string name_;
};

}  // namespace

void PrintViewReports(const ReportShelfContext& context) { ReportShelf(context).Run(); }

// Inside single quotes the shell expands nothing. A quote in the text closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'. Empty text becomes '', still one
// argument.
std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Returns the name that can be run, or an empty string when the pager should show the report. The
// whole text is looked up as one program name, so a viewer given with options is not split into
// words.
std::string FindViewer(std::string_view viewer, bool namedOnCommandLine,
                       const ProgramLookup& canRun) {
  std::string given = TrimRight(viewer);
  // Changed from the DOS program, which ran VIEW like any other name: on
  // Linux `view` is mostly Vim, which a new user cannot leave.
  if (!namedOnCommandLine && UpperCase(given) == kDefaultViewer)
    return canRun(kDefaultViewer) ? kDefaultViewer : "";
  if (given.empty()) return "";
  if (canRun(given)) return given;
  // Names typed in capitals still find the usual small-letter programs: LESS runs less, unless a
  // program called LESS exists, which was tried first.
  std::string small = SmallLetters(given);
  return canRun(small) ? small : "";
}

// A PAGER setting that is not empty is used as it stands, without a lookup, since it may hold
// options as well as a name.
std::string PagerCommand(const char* pager, const ProgramLookup& canRun) {
  if (pager != nullptr && *pager != '\0') return pager;
  // "more" is chosen only when it can be run and "less" cannot; with neither present the answer is
  // still "less".
  return canRun("less") || !canRun("more") ? "less" : "more";
}

std::string ViewerCommandLine(std::string_view program, std::string_view reportFile,
                              std::string_view pager) {
  std::string command;
  if (program.empty()) {
    // The pager goes in unquoted so that a value such as "less -R" keeps its option as a separate
    // word. The program below is a single name and is quoted whole if it has a blank or another
    // special character.
    command = pager;
  } else {
    command = PlainWord(program) ? std::string(program) : ShellQuote(program);
  }
  return command + " " + ShellQuote(reportFile);
}

}  // namespace sw
