/*
 * Asks what to print and whether the printer is ready, then sends the fixed parts of a list to the
 * printer. For a range the caller goes through RangeReady, StartListPrint, a PrintCancelled before
 * each record, PrintPageFoot after each full page and FinishListPrint at the end. The line and
 * page counts belong to the caller and come in by value. The dialogues report [ESC] through the
 * shared editor.cancelled.
 */
#include "workspace/list_print.h"

#include "text/convert.h"
#include "platform/keys.h"
#include "widgets/record_number.h"
#include "workspace/contexts.h"

namespace sw {

namespace {

std::string PageLine(int page) { return std::string(37, ' ') + "Page" + BareNumber(page); }
std::string Rule() { return " " + std::string(78, '-'); }

}  // namespace

bool PrinterReady(const WorkspaceContext& p) {
  Ui& ui = p.ui;
  ui.StatusMessage("Press any key when printer is ready or [ESC] to cancel...");
  p.con.ShowThinCursor();
  std::string key = p.con.GetKey();
  ui.ClearStatusRow(15);
  p.printer.StartPrint();
  if (key != key::kEscape) return true;
  ui.CancelTones();
  return false;
}

bool RangeReady(const WorkspaceContext& p, int first, int last) {
  Ui& ui = p.ui;
  // Two columns and one row more than the window itself, to take in its shadow; RestoreRect must
  // be given the same four numbers.
  ScreenSave beneath = ui.SaveRect(20, 61, 6, 9);
  ui.DrawWindow({.top = 6, .left = 20, .bottom = 8, .right = 59, .foreground = 4,
                 .background = 7, .shadow = 17, .effect = 0, .title = {}});
  p.con.SetColor(ui.Pick(1, 7), ui.Pick(7, 0));
  ui.CenterBetween("Ready to print Records " + std::to_string(first) + " thru " +
                       std::to_string(last),
                   7, 20, 59);
  ui.PromptTones();
  // The answer is kept until the screen is restored, so a refusal leaves the window no more than a
  // consent does.
  bool ready = PrinterReady(p);
  ui.RestoreRect(20, 61, 6, 9, beneath);
  return ready;
}

namespace {

// Asks with the prompt until a number inside [low, high] comes; 0 after Esc.
int AskRecordNumber(const WorkspaceContext& p, const char* prompt, int low, int high) {
  // A number outside the range just brings the prompt again. Both callers pass a low of 1 or more,
  // so 0 can't be mistaken for a record.
  while (true) {
    p.con.HideCursor();
    p.con.SetColor(14, p.ui.Pick(4, 0));
    p.con.PrintAt(5, 19, prompt);
    std::string digits = EnterRecordNumber(p.ui, p.editor, 5, 52);
    if (p.editor.cancelled) return 0;
    int number = static_cast<int>(TextNumber(digits));
    if (number >= low && number <= high) return number;
  }
}

void DrawPrintOptions(const WorkspaceContext& p) {
  Ui& ui = p.ui;
  ui.DrawWindow({.top = 4, .left = 16, .bottom = 6, .right = 64, .foreground = 15,
                 .background = 4, .shadow = 16, .effect = 0,
                 .title = " PRINT Options (this file) "});
  p.con.Locate(5, 19);
  for (auto [letter, rest] : {std::pair{"T", "opCard     "}, std::pair{"R", "ange of Cards     "},
                              std::pair{"A", "ll Cards"}}) {
    p.con.SetColor(15, ui.Pick(4, 0));
    p.con.Print(letter);
    p.con.SetColor(ui.Scheme().dimForeground);
    p.con.Print(")");
    p.con.SetColor(14);
    p.con.Print(rest);
  }
  ui.DrawCancelGroup(6, 46);
  ui.ChoiceTones();
}

// The range dialogue in the options window: a range holds two records at
// least.
PrintRequest AskRange(const WorkspaceContext& p, int count) {
  p.con.SetColor(14, p.ui.Pick(4, 0));
  p.con.PrintAt(5, 19, std::string(43, ' '));
  p.ui.ChoiceTones();
  // Stops one short of the count so that a later record is left for the end of the range. With 5
  // records the start may be 1 to 4, and after a 4 only 5 is taken as the last.
  const int first = AskRecordNumber(p, "Type the Record # to START with:    ", 1, count - 1);
  if (p.editor.cancelled) {
    p.con.HideCursor();
    return {};
  }
  p.ui.ChoiceTones();
  const int last = AskRecordNumber(p, "   Now, the LAST one to include:    ", first + 1, count);
  p.con.HideCursor();
  if (p.editor.cancelled) return {};
  return {PrintRequest::kRange, first, last};
}

}  // namespace

PrintRequest AskWhatToPrint(const WorkspaceContext& p, int count) {
  Ui& ui = p.ui;
  if (count < 1) {
    ui.RefuseBeep();
    return {};
  }
  // AskRange reads this flag as [ESC] in its own dialogue, so it starts out false.
  p.editor.cancelled = false;
  ScreenSave beneath = ui.SaveRect(16, 66, 4, 7);
  DrawPrintOptions(p);
  std::string key;
  do {
    key = UpperCase(p.con.GetKey());
  } while (key != "A" && key != "R" && key != "T" && key != key::kEscape);
  PrintRequest request;
  // The test for a single record must come before A and R: with a count of 1, AskRange would want
  // a start between 1 and 0 and could end only by [ESC]. After [ESC] the request keeps its
  // default, kNothing.
  if (key == key::kEscape)
    ui.CancelTones();
  else if (key == "T" || count == 1)
    request.kind = PrintRequest::kOne;
  else if (key == "A")
    request = {PrintRequest::kRange, 1, count};
  else
    request = AskRange(p, count);
  ui.RestoreRect(16, 66, 4, 7, beneath);
  return request;
}

// PrintRecordRange starts its line count at 5 for this heading, so a heading of another length
// would shift the first page's foot.
void StartListPrint(const WorkspaceContext& p, const std::vector<std::string>& heading) {
  p.ui.CenterText(24, "PRINTING - Press [ESC] to cancel...");
  p.con.ShowThinCursor();
  for (const std::string& line : heading) p.printer.Line(line);
}

// Called between records. A cancel already noted by the printer is enough; the keyboard is polled
// only when there is none. After true the job is closed and the caller has only to return.
bool PrintCancelled(const WorkspaceContext& p) {
  // What was printed stays printed.
  if (!p.printer.TakeCancel() && p.con.PollKey() != key::kEscape) return false;
  p.printer.EndJob();
  p.ui.ClearStatusRow(15);
  return true;
}

// A full page is 54 lines, and the empty line and the page number make it 56.
void PrintPageFoot(const WorkspaceContext& p, int page) {
  p.printer.Line();
  p.printer.Line(PageLine(page));
  p.printer.FormFeed();
}

void FinishListPrint(const WorkspaceContext& p, const std::string& totalLine, int lines, int page) {
  Printer& printer = p.printer;
  printer.Line(Rule());
  printer.Line(totalLine);
  lines += 2;
  for (int i = lines; i < kPrintPageLines + 1; ++i) printer.Line();
  // The page passed in counts the pages already finished, so the last one is one higher.
  printer.Line(PageLine(++page));
  printer.FormFeed();
  printer.EndJob();
  p.ui.ClearStatusRow(15);
}

}  // namespace sw
