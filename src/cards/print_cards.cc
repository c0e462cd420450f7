#include "cards/print_cards.h"

#include "app/program.h"
#include "widgets/record_number.h"
#include "cards/command_window.h"
#include "console/convert.h"

namespace sw {

namespace {

constexpr const char* kEscape = "\x1b";
const std::string kRule = " " + std::string(78, '-');

// An amount in "#####.##"; one too large for it prints as "-----.--".
std::string PrintedAmount(double value) {
  std::string text = Picture(value, "#####.##");
  return text.front() == '%' ? "-----.--" : text;
}

std::string PageLine(int page) { return std::string(37, ' ') + "Page" + BareNumber(page); }

void PrintHeading(Printer& printer) {
  for (const std::string& line : CardListHeading()) printer.Line(line);
}

// Asks on row 24 for the printer; false (with the cancel tones) on Esc.
bool PrinterReady(Program& p) {
  Ui& ui = p.ui;
  ui.StatusMessage("Press any key when printer is ready or [ESC] to cancel...");
  p.con.ShowThinCursor();
  std::string key = p.con.GetKey();
  ui.ClearStatusRow(15);
  if (key != kEscape) return true;
  ui.CancelTones();
  return false;
}

void PrintingTones(Program& p) {
  if (!p.ui.SoundOn()) return;
  p.sound.Tone(500, 2);
  p.sound.Tone(900, 3);
}

// The window asking to confirm the range, closed again before printing.
bool RangeReady(Program& p, int first, int last) {
  Ui& ui = p.ui;
  ScreenSave beneath = ui.SaveRect(20, 61, 6, 9);
  ui.DrawWindow({.top = 6, .left = 20, .bottom = 8, .right = 59, .foreground = 4,
                 .background = 7, .shadow = 17, .effect = 0, .title = {}});
  p.con.SetColor(ui.Pick(1, 7), ui.Pick(7, 0));
  ui.CenterBetween("Ready to print Records " + Trim(NumberText(first)) + " thru " +
                       Trim(NumberText(last)),
                   7, 20, 59);
  PrintingTones(p);
  ui.ClearStatusRow(15);
  bool ready = PrinterReady(p);
  ui.RestoreRect(20, 61, 6, 9, beneath);
  return ready;
}

// True when the user pressed Esc while the list was printing; other keys
// pressed meanwhile are dropped.
bool EscapeWaiting(Program& p) {
  std::string key = p.con.PollKey();
  return key == kEscape;
}

// Asks with the prompt until a number inside [low, high] comes, or Esc.
int AskRecordNumber(Program& p, const char* prompt, int low, int high) {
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

void DrawPrintOptions(Program& p) {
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
  ReadyTones(p);
}

}  // namespace

std::vector<std::string> CardListHeading() {
  return {
      std::string(11, ' ') + "STACKWISE - Sports Card Inventory",
      "",
      kRule,
      " Yr.   Mfg.       Card#   *Player*         Qty.    *LO*       *HI*    HI x Qty.",
      kRule,
  };
}

std::string CardPrintLine(const CardRecord& card, const std::string& fileName, bool dollarMarks) {
  std::string year = fileName.size() >= 2 ? fileName.substr(fileName.size() - 2) : fileName;
  std::string line = " '" + year + " " + FixedText(card.manufacturer, 12) + "  " +
                     Picture(card.number, "###");
  // With or without an initial the player takes the same columns.
  bool hasInitial = !TrimRight(card.initial).empty();
  line += "  ";
  if (hasInitial) line += FixedText(card.initial, 2) + " ";
  line += FixedText(card.lastName, 16) + (hasInitial ? " " : "    ");
  line += Picture(card.quantity, "##");
  const std::string mark = dollarMarks ? "  $" : "   ";
  for (double amount : {card.lowValue, card.highValue, card.quantity * card.highValue})
    line += mark + PrintedAmount(amount);
  return line;
}

void PrintRange(Program& p, int first, int last) {
  if (!RangeReady(p, first, last)) return;
  Ui& ui = p.ui;
  Printer& printer = p.printer;
  const std::string& fileName = p.selection.fileName;
  ui.CenterText(24, "PRINTING - Press [ESC] to cancel...");
  p.con.ShowThinCursor();
  PrintHeading(printer);
  int lines = 5;
  int page = 0;
  long totalQuantity = 0;
  double grandTotal = 0;
  for (int position = first; position <= last; ++position) {
    if (EscapeWaiting(p)) {
      printer.EndJob();
      ui.ClearStatusRow(15);
      return;
    }
    const CardRecord& card = p.cards.At(position);
    ++lines;
    printer.Line(CardPrintLine(card, fileName, position == first));
    grandTotal += card.quantity * Countable(card.highValue);
    totalQuantity += card.quantity;
    if (lines == kPrintPageLines) {
      printer.Line();
      printer.Line(PageLine(++page));
      printer.FormFeed();
      lines = 0;
    }
  }
  printer.Line(kRule);
  printer.Line(" Grand Total:                            " +
               Picture(static_cast<double>(totalQuantity), "#####") + std::string(24, ' ') + "$" +
               PrintedAmount(grandTotal));
  lines += 2;
  for (int i = lines; i < kPrintPageLines + 1; ++i) printer.Line();
  printer.Line(PageLine(++page));
  printer.FormFeed();
  printer.EndJob();
  ui.ClearStatusRow(15);
}

void PrintTopCard(Program& p, std::string& lastHeadingFile, int position) {
  p.ui.ClearStatusRow(15);
  PrintingTones(p);
  if (!PrinterReady(p)) return;
  const std::string& fileName = p.selection.fileName;
  if (fileName != lastHeadingFile) {
    PrintHeading(p.printer);
    lastHeadingFile = fileName;
  }
  p.printer.Line(CardPrintLine(p.cards.At(position), fileName, true));
  p.printer.EndJob();
}

void PrintOptions(Program& p, std::string& lastHeadingFile) {
  Ui& ui = p.ui;
  CardTable& table = p.cards;
  const int count = table.Count();
  if (count < 1) {
    ui.RefuseBeep();
    return;
  }
  ScreenSave beneath = ui.SaveRect(16, 66, 4, 7);
  auto close = [&] { ui.RestoreRect(16, 66, 4, 7, beneath); };
  DrawPrintOptions(p);
  std::string key;
  do {
    key = UpperCase(p.con.GetKey());
  } while (key != "A" && key != "R" && key != "T" && key != kEscape);

  if (key == kEscape) {
    ui.CancelTones();
    close();
  } else if (key == "T" || count == 1) {
    close();
    PrintTopCard(p, lastHeadingFile, table.current);
  } else if (key == "A") {
    close();
    PrintRange(p, 1, count);
  } else {
    p.con.SetColor(14, ui.Pick(4, 0));
    p.con.PrintAt(5, 19, std::string(43, ' '));
    ReadyTones(p);
    // A range holds two cards at least.
    int first = AskRecordNumber(p, "Type the Record # to START with:    ", 1, count - 1);
    if (p.editor.cancelled) {
      p.con.HideCursor();
      close();
      return;
    }
    ReadyTones(p);
    int last = AskRecordNumber(p, "   Now, the LAST one to include:    ", first + 1, count);
    p.con.HideCursor();
    close();
    if (!p.editor.cancelled) PrintRange(p, first, last);
  }
}

}  // namespace sw
