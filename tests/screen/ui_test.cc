/*
 * Checks the window and message toolkit by reading back screen cells, the cursor and the log of
 * tones. Each test builds its own Screen, filled with a running alphabet in yellow on blue, so a
 * cell that a routine should not touch still shows its expected letter and colour. Command line
 * switches and the adapter are given at construction, because they decide between colour and
 * monochrome and whether optional sounds play. Window tests compare whole regions, including the
 * cells just outside, to catch drawing that strays.
 */
#include "screen/ui.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/memory_display.h"

namespace sw {
namespace {

// Box-drawing characters of code page 437, written as byte values because the screen holds one
// byte per character.
const char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0', kBottomRight = '\xD9',
           kSide = '\xB3', kLine = '\xC4', kBlock = '\xDB';

// A console with its toolkit, its screen filled with a pattern so that
// whatever a routine leaves alone can be told apart.
struct Screen {
  // The members are built in the order of their declaration: con needs backend and clock, and ui
  // needs con and sound, so that order must stay.
  explicit Screen(std::string commandLine = "", bool monoAdapter = false)
      : backend(monoAdapter), con(backend, clock), ui(con, sound, std::move(commandLine)) {
    Fill(0x1E);
  }
  void Fill(uint8_t attribute) {
    // Steps by two, since each cell is a character byte followed by an attribute byte; offset / 2
    // is the cell's number from 0.
    for (int offset = 0; offset < kScreenBytes; offset += 2) {
      con.VideoPoke(offset, static_cast<uint8_t>('a' + offset / 2 % 26));
      con.VideoPoke(offset + 1, attribute);
    }
  }
  // Must give the same letter as Fill. Row 24, column 35 is cell 23 * 80 + 34 = 1874, and 1874 %
  // 26 = 2, so 'c'.
  static char Pattern(int row, int column) {
    return static_cast<char>('a' + ((row - 1) * 80 + column - 1) % 26);
  }
  char Char(int row, int column) const { return ScreenText(con, row, column, 1)[0]; }
  int Attr(int row, int column) const { return ScreenAttribute(con, row, column); }

  FakeClock clock;
  MemoryBackend backend;
  Console con;
  Sound sound;
  Ui ui;
};

// The width counts both ends, so a width of 21 has 19 fill characters.
std::string FrameRow(char first, char fill, char last, int width) {
  return first + std::string(width - 2, fill) + last;
}

TEST(UiTest, DisplayKindFromSwitchesAndAdapter) {
  struct Case {
    std::string commandLine;
    bool monoAdapter;
    bool color;
  };
  // Either /M or /C, in capital or small letters, turns colour off even on a colour adapter; /2
  // and /S have no say in it. Without a switch the adapter decides.
  for (const Case& c : {Case{"", false, true}, Case{"", true, false}, Case{"/M", false, false},
                        Case{"/2 /m", false, false}, Case{"/C", false, false},
                        Case{"/c", true, false}, Case{"/S /2", false, true}}) {
    Screen s(c.commandLine, c.monoAdapter);
    SCOPED_TRACE(c.commandLine + (c.monoAdapter ? " mono adapter" : " colour adapter"));
    EXPECT_EQ(s.ui.IsColorDisplay(), c.color);
    EXPECT_EQ(s.ui.Scheme().statusBackground, c.color ? 3 : 0);
    EXPECT_EQ(s.ui.Scheme().panelBackground, c.color ? 1 : 0);
    EXPECT_EQ(s.ui.Scheme().dimForeground, c.color ? 0 : 7);
    EXPECT_EQ(s.ui.Scheme().menuBackground, c.color ? 4 : 0);
    EXPECT_EQ(s.ui.Pick(11, 7), c.color ? 11 : 7);
  }
}

TEST(UiTest, CenterTextRoundsHalvesToEven) {
  Screen s;
  s.con.ShowThinCursor();
  // The start column is 41 less half the length, with halves going to the even number: 11
  // characters give 35.5 and so 36, while 13 give 34.5 and so 34. Rounding halves up would put the
  // second text at 35.
  s.ui.CenterText(24, "12345678901");
  EXPECT_EQ(ScreenText(s.con, 24, 36, 11), "12345678901");
  EXPECT_EQ(s.Char(24, 35), Screen::Pattern(24, 35));  // untouched
  EXPECT_FALSE(s.con.Cursor().visible);
  EXPECT_EQ(s.con.CursorRow(), 24);  // no line end
  EXPECT_EQ(s.con.CursorColumn(), 47);

  s.ui.CenterText(5, "1234567890123");
  EXPECT_EQ(ScreenText(s.con, 5, 34, 13), "1234567890123");
  s.ui.CenterText(6, "1234");
  EXPECT_EQ(ScreenText(s.con, 6, 39, 4), "1234");
}

TEST(UiTest, CenterBetweenPrintsOnlyWhatFits) {
  Screen s;
  s.ui.CenterBetween("abcd", 3, 10, 20);  // 10 + (10 - 4) div 2 + 1
  EXPECT_EQ(ScreenText(s.con, 3, 14, 4), "abcd");
  // Ten characters exactly fill the room between 10 and 20, from column 11 to 20. One more and
  // nothing is printed, rather than a cut text.
  s.ui.CenterBetween("0123456789", 4, 10, 20);
  EXPECT_EQ(ScreenText(s.con, 4, 11, 10), "0123456789");
  std::string before = ScreenRow(s.con, 5);
  s.ui.CenterBetween("0123456789X", 5, 10, 20);
  EXPECT_EQ(ScreenRow(s.con, 5), before);
}

TEST(UiTest, CellForegroundReadsBlinkAsSixteenUp) {
  Screen s;
  // 158 is 128 for blink, 16 for blue and 14 for yellow; blink is reported as 16 added to the
  // colour, so 14 becomes 30.
  s.con.VideoPoke(CellOffset(2, 3) + 1, 158);  // blinking yellow on blue
  EXPECT_EQ(s.ui.CellForeground(2, 3), 30);
  s.con.VideoPoke(CellOffset(2, 4) + 1, 0x1E);
  EXPECT_EQ(s.ui.CellForeground(2, 4), 14);
}

TEST(UiTest, RestoreBringsBackWhatAWindowCovered) {
  Screen s;
  ScreenMemory before = s.con.Memory();
  // The columns come first here, then the rows: left 5, right 20, top 3, bottom 9. That is two
  // columns and one row more than the window below, the reach of a shadow.
  ScreenSave rect = s.ui.SaveRect(5, 20, 3, 9);
  ASSERT_EQ(static_cast<int>(rect.size()), Ui::RectEntries(5, 20, 3, 9));
  EXPECT_EQ(rect[0], before[CellOffset(3, 5)]);
  EXPECT_EQ(rect[1], before[CellOffset(3, 5) + 1]);
  // One row of 16 columns takes 32 entries, so entry 32 is the first cell of row 4.
  EXPECT_EQ(rect[32], before[CellOffset(4, 5)]);  // the second row follows the first

  s.ui.DrawWindow({.top = 3, .left = 5, .bottom = 8, .right = 18, .shadow = 0, .title = "T"});
  s.ui.RestoreRect(5, 20, 3, 9, rect);
  EXPECT_EQ(s.con.Memory(), before);

  ScreenSave rows = s.ui.SaveRows(2, 23);
  EXPECT_EQ(rows.size(), 22u * 160u);
  s.con.ClearScreen();
  s.ui.RestoreRows(2, 23, rows);
  EXPECT_EQ(ScreenRow(s.con, 1), std::string(80, ' '));
  // Bytes 160 up to 23 * 160 are rows 2 to 23. The blank rows 1 and 24 show that the restore kept
  // to the rows it was given.
  EXPECT_TRUE(
      std::equal(before.begin() + 160, before.begin() + 23 * 160, s.con.Memory().begin() + 160));
  EXPECT_EQ(ScreenRow(s.con, 24), std::string(80, ' '));
}

TEST(UiTest, WindowFrameAndTitle) {
  Screen s;
  s.con.ShowThinCursor();
  s.ui.DrawWindow({.top = 5,
                   .left = 10,
                   .bottom = 9,
                   .right = 30,
                   .foreground = 11,
                   .background = 1,
                   .title = "Hi"});
  // The 21 columns are a corner, a tee, two letters, a tee, 15 line characters and a corner.
  EXPECT_EQ(ScreenText(s.con, 5, 10, 21),
            kTopLeft + std::string("\xB4Hi\xC3") + std::string(15, kLine) + kTopRight);
  for (int row = 6; row <= 8; ++row)
    EXPECT_EQ(ScreenText(s.con, row, 10, 21), FrameRow(kSide, ' ', kSide, 21));
  EXPECT_EQ(ScreenText(s.con, 9, 10, 21), FrameRow(kBottomLeft, kLine, kBottomRight, 21));
  EXPECT_EQ(s.Attr(7, 20), 0x1B);
  EXPECT_EQ(s.Char(10, 12), Screen::Pattern(10, 12));  // no shadow asked for
  EXPECT_FALSE(s.con.Cursor().visible);
  EXPECT_EQ(s.con.Foreground(), 11);  // text that follows is in the window's colours
  EXPECT_EQ(s.con.Background(), 1);
}

TEST(UiTest, TitleTooLongForTheFrameIsDropped) {
  Screen s;
  // 20 columns between the corners' columns leave room for 19 title characters.
  s.ui.DrawWindow({.top = 2, .left = 1, .bottom = 4, .right = 21, .title = std::string(19, 'x')});
  EXPECT_EQ(ScreenText(s.con, 2, 2, 20), "\xB4" + std::string(19, 'x'));
  // With one character more the whole title goes, tees included, and the top line is drawn plain.
  s.ui.DrawWindow({.top = 6, .left = 1, .bottom = 8, .right = 21, .title = std::string(20, 'x')});
  EXPECT_EQ(ScreenText(s.con, 6, 1, 21), FrameRow(kTopLeft, kLine, kTopRight, 21));
}

TEST(UiTest, ShadowsBelowAndRightOfTheWindow) {
  // Window rows 3..6, columns 10..20: shadow on rows 4..7 at columns 21..22
  // and on row 7 from column 12.
  auto inShadow = [](int row, int column) {
    // The shadow starts one row below the window's top and two columns in from its left side, so
    // row 3 and columns 10 and 11 stay clear of it.
    return (row >= 4 && row <= 7 && (column == 21 || column == 22)) ||
           (row == 7 && column >= 12 && column <= 22);
  };
  for (int shadow : {8, 16, 17}) {
    SCOPED_TRACE(shadow);
    Screen s;
    // Two cells under the shadow get other colours than the fill, so that darkening is tried on a
    // blinking cell and on one that is already dark.
    s.con.VideoPoke(CellOffset(5, 21) + 1, 158);   // blinking yellow on blue
    s.con.VideoPoke(CellOffset(7, 12) + 1, 0x12);  // green on blue
    ScreenMemory before = s.con.Memory();
    s.ui.DrawWindow(
        {.top = 3, .left = 10, .bottom = 6, .right = 20, .shadow = shadow, .title = ""});
    // The loops go one cell beyond window and shadow on each side, so a shadow that is too large
    // is caught as well.
    for (int row = 2; row <= 8; ++row) {
      for (int column = 9; column <= 23; ++column) {
        if (row >= 3 && row <= 6 && column >= 10 && column <= 20) continue;
        int offset = CellOffset(row, column);
        if (!inShadow(row, column)) {
          EXPECT_EQ(s.Char(row, column), before[offset]) << row << "," << column;
          EXPECT_EQ(s.Attr(row, column), before[offset + 1]) << row << "," << column;
          continue;
        }
        // Style 8 replaces the character with a solid block; the two other styles leave it
        // readable and change its colours.
        if (shadow == 8) {
          EXPECT_EQ(s.Char(row, column), kBlock);
          EXPECT_EQ(s.Attr(row, column), 8);
          continue;
        }
        EXPECT_EQ(s.Char(row, column), before[offset]);
        // Style 17 drops the background and the bright bit but keeps blink: 158 becomes 128 + 6 =
        // 134, 0x12 becomes 2, and the fill's 0x1E becomes 6.
        int darkened = row == 5 && column == 21 ? 134 : row == 7 && column == 12 ? 2 : 6;
        EXPECT_EQ(s.Attr(row, column), shadow == 16 ? 7 : darkened) << row << "," << column;
      }
    }
  }
}

TEST(UiTest, MonochromeWindowsAreWhiteOnBlackWithGreyShadow) {
  struct Case {
    std::string commandLine;
    bool monoAdapter;
    int top;
    int attribute;
    bool shadow;
  };
  for (const Case& c : {Case{"", false, 5, 0x1B, false}, Case{"", true, 5, 0x0F, true},
                        Case{"/M", false, 5, 0x0F, true}, Case{"/M", false, 21, 0x0F, false},
                        Case{"", false, 21, 0x1B, false}}) {
    SCOPED_TRACE(c.commandLine + " top " + std::to_string(c.top));
    Screen s(c.commandLine, c.monoAdapter);
    // Read before drawing, since this cell, in the row under the window, is where a shadow would
    // fall.
    char below = s.Char(c.top + 3, 15);
    s.ui.DrawWindow({.top = c.top,
                     .left = 10,
                     .bottom = c.top + 2,
                     .right = 20,
                     .foreground = 11,
                     .background = 1,
                     .shadow = -1,
                     .title = ""});
    EXPECT_EQ(s.Attr(c.top + 1, 15), c.attribute);
    // Monochrome adds a shadow even though -1 asks for none, except for the window whose bottom is
    // row 23; its shadow would fall on row 24.
    EXPECT_EQ(s.Char(c.top + 3, 15), c.shadow ? kBlock : below);
    if (c.shadow) {
      EXPECT_EQ(s.Attr(c.top + 3, 15), 7);
    }
  }
}

TEST(UiTest, OutOfRangeValuesAreClampedAndTheShadowStaysOnScreen) {
  Screen s;
  // Rows 0 and 30 are pulled in to 1 and 25, and columns 0 and 90 to 1 and 80. The colours 40 and
  // 9 end as 7 on 0, and a window of this size leaves no cell for a shadow.
  s.ui.DrawWindow({.top = 0,
                   .left = 0,
                   .bottom = 30,
                   .right = 90,
                   .foreground = 40,
                   .background = 9,
                   .shadow = 3,
                   .effect = 7,
                   .title = ""});
  EXPECT_EQ(ScreenRow(s.con, 1), FrameRow(kTopLeft, kLine, kTopRight, 80));
  EXPECT_EQ(ScreenText(s.con, 13, 1, 80), FrameRow(kSide, ' ', kSide, 80));
  EXPECT_EQ(ScreenRow(s.con, 25), FrameRow(kBottomLeft, kLine, kBottomRight, 80));
  EXPECT_EQ(s.Attr(25, 80), 0x07);
}

TEST(UiTest, OpeningEffectsEndInTheSameWindow) {
  struct Case {
    int top, left, bottom, right;
  };
  // The last one is taller than wide, where the wide steps end beside the left side.
  for (const Case& c : {Case{6, 20, 18, 60}, Case{3, 2, 22, 79}, Case{2, 1, 20, 8}}) {
    Screen plain;
    WindowSpec window{.top = c.top,
                      .left = c.left,
                      .bottom = c.bottom,
                      .right = c.right,
                      .foreground = 14,
                      .background = 4,
                      .shadow = 17,
                      .title = "Title"};
    plain.ui.DrawWindow(window);
    for (int effect = 1; effect <= 3; ++effect) {
      SCOPED_TRACE(std::to_string(c.left) + " effect " + std::to_string(effect));
      // A fresh screen for each effect, so the shadow darkens the same untouched cells as in the
      // plain drawing and whole memories can be compared.
      Screen grown;
      window.effect = effect;
      grown.ui.DrawWindow(window);
      EXPECT_EQ(grown.con.Memory(), plain.con.Memory());
    }
  }
}

TEST(UiTest, WipeBoxClearsItsBoxOnly) {
  Screen s;
  s.con.SetColor(14, 0);
  s.ui.WipeBox();
  for (int row = 7; row <= 24; ++row) {
    for (int column = 23; column <= 57; ++column) {
      // The loops run one cell past the box on each side. The fill has no blanks, so a blank cell
      // is one that was wiped.
      bool inside = row >= 8 && row <= 23 && column >= 24 && column <= 56;
      EXPECT_EQ(s.Char(row, column) == ' ', inside) << row << "," << column;
      if (inside) {
        // The background is the scheme's status colour 3, and the foreground the 14 set before the
        // call: 3 * 16 + 14 = 0x3E.
        EXPECT_EQ(s.Attr(row, column), 0x3E);
      }
    }
  }
}

TEST(UiTest, WipeScreenClearsEveryCell) {
  Screen s("/M");
  s.ui.WipeScreen();
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(ScreenRow(s.con, row), std::string(80, ' '));
    // Stops at the first wrong cell, which spares up to 2000 failure messages.
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(s.Attr(row, column), 0x0F);
  }
  EXPECT_FALSE(s.con.Cursor().visible);
}

TEST(UiTest, StatusMessageOnAClearedRow24) {
  Screen s;
  s.ui.StatusMessage("Saving...", 14);
  // Nine characters give 36.5, which goes to the even 36, so 35 blanks come before the text and 36
  // after it.
  EXPECT_EQ(ScreenRow(s.con, 24), std::string(35, ' ') + "Saving..." + std::string(36, ' '));
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(s.Attr(24, column), 0x3E);
  EXPECT_EQ(s.Char(23, 1), Screen::Pattern(23, 1));
  EXPECT_FALSE(s.con.Cursor().visible);
}

TEST(UiTest, SoundCuesAndTheSoundSwitch) {
  using Cue = void (Ui::*)();
  // The flag always marks cues that must be heard even with /S; some cues come as a pair with the
  // same tones, one for each behaviour.
  struct Case {
    const char* name;
    Cue cue;
    std::vector<ToneEvent> tones;
    bool always;
  };
  const std::vector<Case> cases = {
      {"RefuseBeep", &Ui::RefuseBeep, {{400, 1}, {100, 2}}, true},
      {"Click", &Ui::Click, {{200, 0.05}}, true},
      {"CancelTones", &Ui::CancelTones, {{400, 1}, {300, 1}, {200, 2}}, false},
      {"SuccessTones", &Ui::SuccessTones, {{400, 3}, {300, 3}, {800, 3}}, false},
      {"SorryTones", &Ui::SorryTones, {{750, 2}, {600, 3}}, false},
      {"AlarmTones", &Ui::AlarmTones, {{550, 4}, {400, 4}}, true},
      {"SorryTonesAlways", &Ui::SorryTonesAlways, {{750, 2}, {600, 3}}, true},
      {"ChoiceTones", &Ui::ChoiceTones, {{500, 1}, {900, 2}}, false},
      {"PromptTones", &Ui::PromptTones, {{500, 2}, {900, 3}}, false},
      {"PromptTonesAlways", &Ui::PromptTonesAlways, {{500, 2}, {900, 3}}, true},
      {"EntryTones", &Ui::EntryTones, {{300, 2}, {500, 3}}, false},
      {"PickTones", &Ui::PickTones, {{300, 0.8}, {500, 1.2}}, false},
      {"ArrivalTones", &Ui::ArrivalTones, {{200, 1}, {300, 1}, {400, 1}, {500, 2}}, false},
  };
  for (const char* commandLine : {"", "/s"}) {
    Screen s(commandLine);
    EXPECT_EQ(s.ui.SoundOn(), commandLine[0] == '\0');
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " with '" + commandLine + "'");
      // The log grows from cue to cue, so it is emptied before each one.
      s.sound.ForgetMade();
      (s.ui.*c.cue)();
      // The condition groups as (always or sound on); a cue that is switched off must leave no
      // tones at all, not shorter ones.
      EXPECT_EQ(s.sound.Made(), c.always || s.ui.SoundOn() ? c.tones : std::vector<ToneEvent>{});
    }
  }
}

}  // namespace
}  // namespace sw
