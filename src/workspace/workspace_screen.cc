/*
 * Draws the fixed parts of the workspace screen by text row and column, windows first and then the
 * labels inside them. DrawMenu lays down the frames at the left and right; DrawMassEditItem and
 * ShowFileTitle write into cells of those frames, so they must run after it. DrawCardPanel draws
 * the middle panel and ends with ShowFieldNames, which can also run alone to refresh the three
 * names. The functions here keep no state of their own: what they show comes from the view passed
 * in.
 */
#include "workspace/workspace_screen.h"

#include <initializer_list>
#include <string_view>

#include "text/cp437.h"
#include "text/convert.h"
#include "widgets/card_form.h"

namespace sw {

namespace {


// The lines of the command menu, with the letter of each command.
struct MenuItem {
  int row;
  const char* letter;
  const char* rest;
};
// Rows run from 9 to 21 without 16, which DrawCommandMenu gives to the User-Definables heading. A
// new item needs a free row inside the window, whose borders are rows 8 and 22.
constexpr MenuItem kMenuItems[] = {
    {9, "A", "DD Card(s)"},   {10, "C", "hange FILE"},   {11, "D", "ELETE Card"},
    {12, "E", "DIT Card"},    {13, "F", "IND Card"},     {14, "M", "ass EDIT $"},
    {15, "N", "AME or EDIT"}, {17, "P", "RINT Options"}, {18, "S", "ORT File"},
    {19, "+", " = Increase"}, {20, "-", " = Decrease"},  {21, "Q", "UIT to DOS"},
};

// Works in passes, one for each colour. Brackets go to columns 5 to 7, the letter to column 6
// between them and the rest to column 8, so "A" and "DD Card(s)" read as [A]DD Card(s).
void DrawCommandMenu(const WorkspaceView& p) {
  Console& con = p.con;
  const ColorScheme& scheme = p.ui.Scheme();
  p.ui.DrawWindow({.top = 8, .left = 3, .bottom = 22, .right = 21, .foreground = 15,
                   .background = 4, .shadow = 16, .effect = 1, .title = {}});
  con.SetColor(scheme.dimForeground, scheme.menuBackground);
  for (int row = 9; row <= 21; ++row) con.PrintAt(row, 5, "[ ]");
  con.SetColor(15);
  for (const MenuItem& item : kMenuItems) con.PrintAt(item.row, 6, item.letter);
  con.SetColor(14);
  for (const MenuItem& item : kMenuItems) con.PrintAt(item.row, 8, item.rest);
  // The bracket loop also marked row 16; this text covers columns 4 to 19 and so wipes those
  // brackets. It has to be printed after the loop.
  con.PrintAt(16, 4, " User-Definables");
}

void DrawFileInfoFrame(const WorkspaceView& p) {
  Console& con = p.con;
  std::string title = glyph::kSquare + std::string("> FILE Info <") + glyph::kSquare;
  p.ui.DrawWindow({.top = 8, .left = 59, .bottom = 14, .right = 77, .foreground = 11,
                   .background = 1, .shadow = 16, .effect = 1, .title = title});
  con.SetColor(15, p.ui.Scheme().panelBackground);
  con.PrintAt(10, 61, "   YEAR:");
  con.PrintAt(11, 61, " Record:");
  con.PrintAt(12, 61, "  Total:");
  con.SetColor(14);
  con.PrintAt(13, 61, " TOTAL $");
}

// A key name between brackets, as the key hint box shows it.
void PrintKeyName(const WorkspaceView& p, std::string_view name) {
  p.con.SetColor(p.ui.Scheme().dimForeground);
  p.con.Print("[");
  p.con.SetColor(15);
  p.con.Print(name);
  p.con.SetColor(p.ui.Scheme().dimForeground);
  p.con.Print("]");
  p.con.SetColor(14);
}

// One hint line: words and bracketed key names taking turns, words first.
void PrintHintLine(const WorkspaceView& p, int row, std::initializer_list<std::string_view> pieces) {
  p.con.Locate(row, 61);
  p.con.SetColor(14);
  bool isKey = false;
  for (std::string_view piece : pieces) {
    if (isKey)
      PrintKeyName(p, piece);
    else
      p.con.Print(piece);
    isKey = !isKey;
  }
}

void DrawKeyHints(const WorkspaceView& p) {
  p.ui.DrawWindow({.top = 17, .left = 59, .bottom = 22, .right = 77, .foreground = 14,
                   .background = 5, .shadow = 16, .effect = 1, .title = {}});
  p.con.SetColor(14, p.ui.Pick(5, 0));
  p.con.PrintAt(18, 61, "Flip thru cards");
  // Named strings, because the hint pieces are string_views and need the characters to stay alive
  // during the call.
  const std::string up(1, glyph::kUpArrow), down(1, glyph::kDownArrow);
  PrintHintLine(p, 19, {"with: ", up, ", ", down, ","});
  PrintHintLine(p, 20, {"", "PgUp", ", ", "PgDn", ","});
  PrintHintLine(p, 21, {"", "Home", ", & ", "End"});
}

}  // namespace

std::array<std::string, 3> FieldNames(const WorkspaceView& p) { return p.defs.fieldNames; }

void DrawMenu(const WorkspaceView& p) {
  DrawCommandMenu(p);
  DrawFileInfoFrame(p);
  DrawKeyHints(p);
}

void DrawCardPanel(const WorkspaceView& p) {
  Console& con = p.con;
  p.ui.DrawWindow({.top = 9, .left = 26, .bottom = 21, .right = 54, .foreground = 11,
                   .background = 1, .shadow = 16, .effect = 1, .title = {}});
  const int normal = p.ui.Pick(11, 7);
  const int highlight = p.ui.Pick(14, 15);
  con.SetColor(normal, p.ui.Scheme().panelBackground);
  con.Locate(10, 27);
  // For a mixed selection the whole label stays in the normal colour; otherwise the word is
  // highlighted and only its colon is normal.
  if (p.selection.IsMixed()) {
    con.Print("Manufacturer: ");
  } else {
    con.SetColor(highlight);
    con.Print("Manufacturer");
    con.SetColor(normal);
    con.Print(":");
  }
  // Twelve blanks from column 27 leave columns 27 to 38 for a field name, with the colon at column
  // 39. The three copies land on rows 18 to 20, the rows ShowFieldNames fills, so the two must
  // change together.
  const std::string_view user = "            :            <";
  p.ui.PrintLines(11, 27,
                  {" Card #:     <<<<<<<<<<<<<", "  First:    <<<<<<<<<<<<<<",
                   "   Last:                  ", "    >>>> Quantity:    <<<<",
                   "     >>> LO $         <<<<", "      >> HI $         <<<<", "", user, user,
                   user});
  ShowFieldNames(p);
}

void ShowFieldNames(const WorkspaceView& p) {
  p.con.SetColor(p.ui.Pick(11, 7), p.ui.Scheme().panelBackground);
  std::array<std::string, 3> names = FieldNames(p);
  for (int i = 0; i < 3; ++i) {
    // The name is cut to 12 characters before the padding is computed: a longer one would make the
    // unsigned 12 - size() wrap to a huge count.
    std::string name = FixedText(Trim(names[static_cast<size_t>(i)]), 12);
    name = TrimRight(name);
    // Always writes 12 characters, so a shorter name fully replaces a longer one. "Team" gets 8
    // blanks and ends at column 38, against the colon.
    p.con.PrintAt(18 + i, 27, std::string(12 - name.size(), ' ') + name);
  }
}

void DrawMassEditItem(const WorkspaceView& p, bool available) {
  const ColorScheme& scheme = p.ui.Scheme();
  // Starts at column 6 because DrawCommandMenu has already put the "[" at column 5. Both branches
  // print the same 12 characters, so either state replaces the other completely.
  p.con.Locate(14, 6);
  if (!available) {
    p.con.SetColor(scheme.dimForeground, scheme.menuBackground);
    p.con.Print("M]ass EDIT $");
    return;
  }
  p.con.SetColor(15, scheme.menuBackground);
  p.con.Print("M");
  p.con.SetColor(scheme.dimForeground);
  p.con.Print("]");
  p.con.SetColor(14);
  p.con.Print("ass EDIT $");
}

void DrawHelpLine(const WorkspaceView& p) {
  p.con.SetColor(14, p.ui.Scheme().statusBackground);
  if (p.selection.isSetFile)
    p.ui.CenterText(24, "[ALT+C] = Create Report      [ALT+P] = Print/View Report");
  else
    p.ui.CenterText(
        24, "[ALT+L] = Load UDs     [ALT+C] = Create Report     [ALT+P] = Print/View Report");
}

void ShowFileTitle(const WorkspaceView& p) {
  Console& con = p.con;
  const int background = p.ui.Scheme().panelBackground;
  std::string title = glyph::kDiamond + (" " + UpperCase(Trim(p.selection.cardType)) + " ") + glyph::kDiamond;
  con.SetColor(14, background);
  p.ui.CenterBetween(title, 9, 59, 77);
  const std::string& year = p.selection.year;
  // "<RARE>" is compared as text since it stands for no year number; other years below the
  // collection's first year show as n/a.
  bool shown = TextNumber(year) >= p.limits.firstYear || year == "<RARE>";
  con.SetColor(15, background);
  // Blanks the six-column field first, because "n/a" is shorter than a value it may replace.
  con.PrintAt(10, 70, std::string(6, ' '));
  con.PrintAt(10, 70, shown ? FixedText(year, 6) : std::string("n/a"));
}

}  // namespace sw
