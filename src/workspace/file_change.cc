/*
 * Paints the screens on which a manufacturer or another change is chosen: the windows, the title
 * line and the prompt on row 24. Nothing here reads a key or keeps what lay beneath, so the caller
 * must read the answer itself.
 */
#include "workspace/file_change.h"

#include "text/convert.h"
#include "text/cp437.h"
#include "workspace/contexts.h"

namespace sw {

void DrawChangeWhich(Ui& ui, const std::vector<ChangeChoice>& choices) {
  Console& con = ui.console();
  ui.WipeBox();
  ui.PickTones();
  // Two rows for each choice: three choices give 19, with the choices on rows 13, 15 and 17 and
  // row 18 left blank above the frame.
  const int bottom = 13 + 2 * static_cast<int>(choices.size());
  ui.DrawWindow({.top = 11, .left = 27, .bottom = bottom, .right = 53, .foreground = 15,
                 .background = 1, .shadow = 16, .effect = 1, .title = " Change Which? "});
  int row = 13;
  for (const ChangeChoice& choice : choices) {
    con.SetColor(7);
    con.PrintAt(row, 31, "[ ]");
    con.SetColor(15);
    // Overprints the blank between the brackets; the words go on at column 34, right after the
    // closing bracket.
    con.PrintAt(row, 32, choice.letter);
    con.SetColor(14);
    con.PrintAt(row, 34, choice.words);
    row += 2;
  }
  ui.ClearRow24(14, ui.Scheme().statusBackground);
  ui.CenterText(24, "Press [ESC] to Cancel");
}

void DrawManufacturerWindow(const WorkspaceContext& p, const ManufacturerWindow& style) {
  Ui& ui = p.ui;
  Console& con = p.con;
  ui.WipeBox();
  const std::string& current = p.selection.manufacturer;
  std::string shown = p.selection.IsMixed()
                          ? glyph::kSquare + std::string("MIXED") + glyph::kSquare
                          : (style.trimLeading ? Trim(current) : TrimRight(current));
  con.SetColor(14, ui.Scheme().statusBackground);
  ui.CenterBetween("Current Manufacturer: " + shown, 8, 21, 59);
  ui.DrawWindow({.top = 9, .left = 32, .bottom = 22, .right = 49, .foreground = 11,
                 .background = 1, .shadow = 17, .effect = 2, .title = " Manufacturer "});
  con.PrintAt(10, 33, std::string(16, static_cast<char>(223)));
  // The rule starts on the left frame at column 32, so it takes 16 dashes to bring its last
  // character onto the right frame at column 49.
  con.PrintAt(19, 32,
              std::string(1, static_cast<char>(195)) + std::string(static_cast<size_t>(style.ruleDashes), static_cast<char>(196)) +
                  static_cast<char>(180));
  con.PrintAt(20, 34, "[ALT] + [E] to");
  con.PrintAt(21, 34, "Edit this list");
}

void ShowPickPrompt(Ui& ui) {
  ui.ClearStatusRow(15);
  ui.PickTones();
  ui.CenterText(24, "Move highlight bar to your choice & press [ENTER].  Press [ESC] to cancel.");
}

}  // namespace sw
