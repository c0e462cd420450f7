#include "sets/set_print.h"

#include <string>

#include "app/program.h"
#include "widgets/record_number.h"
#include "console/convert.h"
#include "sets/sets_screen.h"

namespace sw {

namespace {

constexpr int kPageLines = 54;
constexpr const char* kBanner = "           STACKWISE  -  Complete Sets Inventory";
constexpr const char* kRangeHeader =
    " Year     Manufacturer   Beg#   End#    Qty.      *LO*       *HI*     HI x Qty.";
constexpr const char* kSingleHeader =
    " Year     Manufacturer       Beg#  End#   Qty.     *LO*       *HI*     HI x Qty.";

std::string Blanks(size_t count) { return std::string(count, ' '); }
std::string RuleLine() { return " " + std::string(78, '-'); }
std::string PageLine(int page) { return Blanks(37) + "Page" + BareNumber(page); }

void ReadyTones(Program& p) {
  if (!p.ui.SoundOn()) return;
  p.sound.Tone(500, 2);
  p.sound.Tone(900, 3);
}

// Asks for the printer; false after Esc. Row 24 is left clear.
bool PrinterReady(Program& p) {
  p.ui.ClearStatusRow(15);
  p.ui.CenterText(24, "Press any key when printer is ready or [ESC] to cancel...");
  p.con.ShowThinCursor();
  std::string key = p.con.GetKey();
  p.ui.ClearStatusRow(15);
  if (key != "\x1b") return true;
  p.ui.CancelTones();
  return false;
}

void PrintHead(Program& p, const char* header) {
  p.printer.Line(kBanner);
  p.printer.Line();
  p.printer.Line(RuleLine());
  p.printer.Line(header);
  p.printer.Line(RuleLine());
}

// The number typed, or -1 after Esc.
int AskRecordNumber(Program& p, const char* prompt) {
  p.con.SetColor(14, p.ui.Pick(4, 0));
  p.con.HideCursor();
  p.con.PrintAt(5, 19, prompt);
  std::string typed = EnterRecordNumber(p.ui, p.editor, 5, 52);
  if (p.editor.cancelled) return -1;
  return static_cast<int>(TextNumber(typed));
}

void PrintChoiceLine(Program& p) {
  Console& con = p.con;
  const int dim = p.ui.Scheme().dimForeground;
  con.Locate(5, 19);
  auto piece = [&con](int color, const char* text) {
    con.SetColor(color);
    con.Print(text);
  };
  piece(15, "T");
  piece(dim, ")");
  piece(14, "opCard     ");
  piece(15, "R");
  piece(dim, ")");
  piece(14, "ange of Cards     ");
  piece(15, "A");
  piece(14, ")ll Cards");
}

}  // namespace

std::string SetLine(const SetRecord& set, bool firstLine, int gap) {
  std::string line = " " + FixedText(set.year, 4) + Blanks(5) + FixedText(set.manufacturer, 12) +
                     Blanks(3) + FixedText(set.firstNumber, 3) + Blanks(4) +
                     FixedText(set.lastNumber, 3) + Blanks(static_cast<size_t>(gap)) +
                     Picture(set.quantity, "##");
  line += (firstLine ? "    $" : "     ") + SetMoneyText(set.lowValue);
  line += (firstLine ? "  $" : "   ") + SetMoneyText(set.highValue);
  line += (firstLine ? "   $" : "    ") + SetMoneyText(set.quantity * Countable(set.highValue));
  return line;
}

void PrintSetOptions(Program& p, SetsSession& session, int current, int count) {
  Ui& ui = p.ui;
  ScreenSave beneath = ui.SaveRect(16, 66, 4, 7);
  auto close = [&] { ui.RestoreRect(16, 66, 4, 7, beneath); };
  p.editor.cancelled = false;
  ui.DrawWindow({.top = 4, .left = 16, .bottom = 6, .right = 64, .foreground = 15,
                 .background = 4, .shadow = 16, .effect = 0,
                 .title = " PRINT Options (this file) "});
  PrintChoiceLine(p);
  p.ui.DrawCancelGroup(6, 46);
  ChoiceTones(p);
  std::string key;
  do {
    key = UpperCase(p.con.GetKey());
  } while (key != "A" && key != "R" && key != "T" && key != "\x1b");

  if (key == "\x1b") {
    ui.CancelTones();
    close();
    return;
  }
  // A list of one set is printed as a single set, whatever was asked.
  if (key == "T" || count == 1) {
    close();
    PrintOneSet(p, session, current);
    return;
  }
  if (key == "A") {
    close();
    PrintSetRange(p, 1, count);
    return;
  }
  p.con.SetColor(14, ui.Pick(4, 0));
  p.con.PrintAt(5, 19, Blanks(43));
  ChoiceTones(p);
  int first;
  do {
    first = AskRecordNumber(p, "Type the Record # to START with:    ");
  } while (first >= 0 && !(first > 0 && first < count));
  if (first < 0) {
    p.con.HideCursor();
    close();
    return;
  }
  ChoiceTones(p);
  int last;
  do {
    last = AskRecordNumber(p, "   Now, the LAST one to include:    ");
  } while (last >= 0 && !(last > first && last <= count));
  p.con.HideCursor();
  close();
  if (last >= 0) PrintSetRange(p, first, last);
}

void PrintOneSet(Program& p, SetsSession& session, int position) {
  ReadyTones(p);
  if (!PrinterReady(p)) return;
  const std::string& fileName = p.selection.fileName;
  if (fileName != session.lastPrintedFile) {
    PrintHead(p, kSingleHeader);
    session.lastPrintedFile = fileName;
  }
  p.printer.Line(SetLine(p.sets.At(position), true, 4));
  p.printer.EndJob();
}

void PrintSetRange(Program& p, int first, int last) {
  Ui& ui = p.ui;
  Console& con = p.con;
  ScreenSave beneath = ui.SaveRect(20, 61, 6, 9);
  ui.DrawWindow({.top = 6, .left = 20, .bottom = 8, .right = 59, .foreground = 4,
                 .background = 7, .shadow = 17, .effect = 0, .title = {}});
  con.SetColor(ui.Pick(1, 7));
  ui.CenterBetween("Ready to print Records " + std::to_string(first) + " thru " +
                       std::to_string(last),
                   7, 20, 59);
  ReadyTones(p);
  bool ready = PrinterReady(p);
  ui.RestoreRect(20, 61, 6, 9, beneath);
  if (!ready) return;

  ui.CenterText(24, "PRINTING - Press [ESC] to cancel...");
  con.ShowThinCursor();
  PrintHead(p, kRangeHeader);
  double valueTotal = 0;
  float quantityTotal = 0;
  int lines = 5;
  int page = 0;
  for (int i = first; i <= last; ++i) {
    if (con.PollKey() == "\x1b") {  // what was printed stays printed
      ui.ClearStatusRow(15);
      p.printer.EndJob();
      return;
    }
    const SetRecord& set = p.sets.At(i);
    ++lines;
    p.printer.Line(SetLine(set, i == first, 6));
    valueTotal += set.quantity * Countable(set.highValue);
    quantityTotal += static_cast<float>(set.quantity);
    if (lines == kPageLines) {
      ++page;
      p.printer.Line();
      p.printer.Line(PageLine(page));
      p.printer.FormFeed();
      lines = 0;
    }
  }
  p.printer.Line(RuleLine());
  p.printer.Line(" Grand Total:                        " + Picture(quantityTotal, "######") +
                 Blanks(27) + "$" + SetMoneyText(valueTotal));
  lines += 2;
  for (int i = lines; i < kPageLines + 1; ++i) p.printer.Line();
  ++page;
  p.printer.Line(PageLine(page));
  p.printer.FormFeed();
  p.printer.EndJob();
  ui.ClearStatusRow(15);
}

}  // namespace sw
