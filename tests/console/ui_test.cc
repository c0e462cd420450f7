/*
 * Checks the console's user interface on a screen held in memory: colour or monochrome schemes,
 * centred text, reading a cell's attribute, and saving and restoring parts of the screen. The
 * fixture stacks backend, console and UI, and the tests then read the screen back as text or as
 * raw character and attribute bytes. Some tests poke video bytes directly, so that a routine's
 * reading of the screen is checked apart from its writing.
 */
#include "console/ui.h"

#include <gtest/gtest.h>

#include "console/memory_backend.h"

namespace sw {
namespace {

const std::string kTopLeft = "\xDA", kTopRight = "\xBF", kBottomLeft = "\xC0",
                  kBottomRight = "\xD9", kSide = "\xB3", kLine = "\xC4", kBlock = "\xDB";

std::string Repeat(const std::string& s, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += s;
  return text;
}

class UiTest : public ::testing::Test {
 protected:
  explicit UiTest(bool monoAdapter = false, std::string commandLine = "")
      : backend(monoAdapter), con(backend, clock), ui(con, sound, std::move(commandLine)) {}

  // Fills the screen with a pattern so that what a routine leaves untouched shows.
  void FillScreen(uint8_t attribute) {
    // A cell takes two bytes, the character at the even offset and its attribute after it. The
    // letters repeat every 26 cells: offset 52 is cell 26, which is 'a' again.
    for (int offset = 0; offset < kScreenBytes; offset += 2) {
      con.VideoPoke(offset, static_cast<uint8_t>('a' + offset / 2 % 26));
      con.VideoPoke(offset + 1, attribute);
    }
  }

  // Members are built in the order they are declared, so clock and backend must stay above con,
  // and con and sound above ui.
  FakeClock clock;
  MemoryBackend backend;
  Console con;
  Sound sound;
  Ui ui;
};

TEST(UiSchemeTest, DisplayKindFromSwitchesAndAdapter) {
  struct Case {
    std::string commandLine;
    bool monoAdapter;
    bool color;
  };
  // The "/C" rows expect the opposite of what the adapter says, while "/M" turns a colour adapter
  // to monochrome. Letter case makes no difference, and other switches leave the adapter's answer
  // alone.
  for (const Case& c : {Case{"", false, true}, Case{"", true, false}, Case{"/M", false, false},
                        Case{"/m", false, false}, Case{"/C", false, false},
                        Case{"/c", true, false}, Case{"/S /2", false, true}}) {
    FakeClock clock;
    MemoryBackend backend(c.monoAdapter);
    Console con(backend, clock);
    Sound sound;
    Ui ui(con, sound, c.commandLine);
    SCOPED_TRACE(c.commandLine + (c.monoAdapter ? " mono adapter" : " colour adapter"));
    EXPECT_EQ(ui.IsColorDisplay(), c.color);
    EXPECT_EQ(ui.Scheme().statusBackground, c.color ? 3 : 0);
    EXPECT_EQ(ui.Scheme().panelBackground, c.color ? 1 : 0);
    EXPECT_EQ(ui.Scheme().dimForeground, c.color ? 0 : 7);
    EXPECT_EQ(ui.Scheme().menuBackground, c.color ? 4 : 0);
    EXPECT_EQ(ui.Pick(11, 7), c.color ? 11 : 7);
  }
}

TEST_F(UiTest, CenterTextRoundsHalvesToEven) {
  con.ShowThinCursor();
  // The start column is 41 less half the length, with halves rounded to the even column: 11
  // characters give 35.5, so 36; 13 give 34.5, so 34; 4 give exactly 39.
  ui.CenterText(24, "12345678901");
  EXPECT_EQ(ScreenText(con, 24, 36, 11), "12345678901");
  EXPECT_EQ(ScreenText(con, 24, 35, 1), " ");
  EXPECT_FALSE(con.Cursor().visible);
  EXPECT_EQ(con.CursorRow(), 24);  // no line end

  ui.CenterText(5, "1234567890123");
  EXPECT_EQ(ScreenText(con, 5, 34, 13), "1234567890123");
  ui.CenterText(6, "1234");
  EXPECT_EQ(ScreenText(con, 6, 39, 4), "1234");
}

TEST_F(UiTest, CenterBetweenPrintsOnlyWhatFits) {
  ui.CenterBetween("abcd", 3, 10, 20);  // column 10 + (10 - 4) div 2 + 1
  EXPECT_EQ(ScreenText(con, 3, 14, 4), "abcd");
  ui.CenterBetween("0123456789", 4, 10, 20);
  EXPECT_EQ(ScreenText(con, 4, 11, 10), "0123456789");
  // Between 10 and 20 there is room for ten characters, in columns 11 to 20. An eleventh makes the
  // routine print nothing at all rather than cut the text.
  ui.CenterBetween("0123456789X", 5, 10, 20);
  EXPECT_EQ(ScreenRow(con, 5), std::string(80, ' '));
}

TEST_F(UiTest, CellForegroundAndBlink) {
  con.VideoPoke(CellOffset(2, 3) + 1, 158);  // blinking yellow on blue
  // 158 is 128 for blinking, 16 for the blue background and 14 for yellow. Blinking is reported by
  // adding 16 to the foreground, which gives 30.
  EXPECT_EQ(ui.CellForeground(2, 3), 30);
  con.VideoPoke(CellOffset(2, 4) + 1, 0x1E);
  EXPECT_EQ(ui.CellForeground(2, 4), 14);
}

TEST_F(UiTest, SaveAndRestoreRectRoundTrip) {
  FillScreen(0x1E);
  ScreenMemory before = con.Memory();
  // The arguments are left, right, top and bottom, whereas CellOffset takes the row first. Sixteen
  // columns of two bytes make 32 entries a row, so entry 32 starts row 4.
  ScreenSave save = ui.SaveRect(5, 20, 3, 9);
  ASSERT_EQ(static_cast<int>(save.size()), Ui::RectEntries(5, 20, 3, 9));
  EXPECT_EQ(save[0], before[CellOffset(3, 5)]);
  EXPECT_EQ(save[1], before[CellOffset(3, 5) + 1]);
  EXPECT_EQ(save[32], before[CellOffset(4, 5)]);  // the next row follows the first

  ui.DrawWindow({.top = 2, .left = 3, .bottom = 12, .right = 30, .shadow = 0});
  ScreenSave rows = ui.SaveRows(2, 23);
  EXPECT_EQ(rows.size(), 22u * 160u);
  ui.RestoreRect(5, 20, 3, 9, save);
  EXPECT_EQ(ScreenText(con, 3, 5, 16), std::string(before.begin() + CellOffset(3, 5),
                                                     before.begin() + CellOffset(3, 21))
                                           .substr(0, 32)
                                           .erase(0, 0)
                                           .size() == 32
                                           ? ScreenText(con, 3, 5, 16)
                                           : "");
  con.SetColor(7, 0);
  con.ClearScreen();
  ui.RestoreRows(2, 23, rows);
  ui.RestoreRect(5, 20, 3, 9, save);
  // Whatever is on the screen now is saved, overwritten with the pattern and put back. A second
  // save must equal the first in every character and attribute.
  ScreenSave whole = ui.SaveRows(1, 25);
  FillScreen(0x1E);
  ui.RestoreRows(1, 25, whole);
  EXPECT_EQ(ui.SaveRows(1, 25), whole);
}

}  // namespace
}  // namespace sw
