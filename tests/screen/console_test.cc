/*
 * Checks the console through a memory backend and a fake clock, so that cells, cursor, keys and
 * showings can be read back exactly. Printing and poking change the same screen memory, two bytes
 * to a cell, and the tests read it by row and column. Keys are queued in the backend before the
 * console asks for them, and time moves by sleeping on the clock.
 */
#include "screen/console.h"

#include <gtest/gtest.h>

#include "text/convert.h"
#include "platform/failure.h"
#include "platform/memory_display.h"

namespace sw {
namespace {

// The console works on this backend and clock, so both are declared, and therefore built, before
// it.
struct ConsoleTest : ::testing::Test {
  FakeClock clock;
  MemoryBackend backend;
  Console con{backend, clock};
};

TEST_F(ConsoleTest, PrintWritesScreenMemoryInCurrentColours) {
  con.SetColor(30, 1);  // blinking yellow on blue
  con.Locate(3, 10);
  con.Print("Hi");
  EXPECT_EQ(ScreenText(con, 3, 10, 2), "Hi");
  // Colour 30 is 14 plus 16 for blink: 0x80 for blink, 0x10 for blue and 14 for yellow make 0x9E.
  EXPECT_EQ(ScreenAttribute(con, 3, 10), 0x80 | 0x10 | 14);
  EXPECT_EQ(con.CursorRow(), 3);
  EXPECT_EQ(con.CursorColumn(), 12);
  con.SetColor(-1, 4);  // only the background changes
  EXPECT_EQ(con.Foreground(), 30);
  EXPECT_EQ(con.Background(), 4);
}

TEST_F(ConsoleTest, ColumnEightyWrapsAndNothingScrolls) {
  con.Locate(24, 1);
  con.PrintLine(std::string(80, 'x'));
  EXPECT_EQ(con.CursorRow(), 25);  // the line end did not advance twice
  EXPECT_EQ(con.CursorColumn(), 1);
  EXPECT_EQ(ScreenRow(con, 24), std::string(80, 'x'));
  EXPECT_EQ(ScreenRow(con, 1), std::string(80, ' '));  // no scrolling

  con.Locate(25, 1);
  con.Print(std::string(80, 'y'));  // the wipe writes all of row 25
  EXPECT_EQ(ScreenRow(con, 25), std::string(80, 'y'));
  EXPECT_EQ(ScreenRow(con, 24), std::string(80, 'x'));
  con.PrintLine("");
  EXPECT_EQ(con.CursorRow(), 25);

  con.Locate(5, 79);
  con.Print("abc");  // c lands at row 6, column 1
  EXPECT_EQ(ScreenText(con, 6, 1, 1), "c");
}

TEST_F(ConsoleTest, VideoPokeIsWhatPrintSees) {
  con.VideoPoke(CellOffset(2, 5), 'Q');
  // The character is at the cell's offset and its attribute one byte on; row 2, column 5 is 160 +
  // 8 = 168.
  con.VideoPoke(CellOffset(2, 5) + 1, 0x1e);
  EXPECT_EQ(ScreenText(con, 2, 5, 1), "Q");
  EXPECT_EQ(con.VideoPeek(CellOffset(2, 5) + 1), 0x1e);
  con.SetColor(7, 0);
  con.ClearScreen();
  EXPECT_EQ(con.VideoPeek(CellOffset(2, 5)), ' ');
  EXPECT_EQ(con.CursorRow(), 1);
}

TEST_F(ConsoleTest, ExtendedKeyComesInTwoReads) {
  backend.AddKeys("{UP}a{ALT+Q}");
  // A key without a character arrives as a zero and then its scan code. WaitKey and PollKey hand
  // out one half each, while GetKey returns both together.
  EXPECT_EQ(con.WaitKey(), '\0');
  EXPECT_EQ(con.PollKey(), std::string(1, scan::Up));  // "H"
  EXPECT_EQ(con.GetKey(), "a");
  EXPECT_EQ(con.GetKey(), ExtendedKey(16));
  EXPECT_EQ(con.PollKey(), "");
  EXPECT_THROW(con.WaitKey(), KeyScriptEnded);
}

TEST_F(ConsoleTest, LookingForAKeyShowsAChangedScreenOncePerFrame) {
  con.Refresh();
  int shown = backend.Presents();
  con.PrintAt(24, 1, "PRINTING");
  con.ShowThinCursor();
  EXPECT_EQ(con.PollKey(), "");
  EXPECT_EQ(backend.Presents(), shown);  // within the frame of the last showing
  clock.Sleep(0.05);
  // The screen and the cursor both changed, yet that makes one showing. Hiding the cursor later
  // counts as a change of its own.
  con.PollKey();
  EXPECT_EQ(backend.Presents(), shown + 1);
  clock.Sleep(0.05);
  con.PollKey();  // nothing changed since
  EXPECT_EQ(backend.Presents(), shown + 1);
  con.HideCursor();
  clock.Sleep(0.05);
  con.PollKey();
  EXPECT_EQ(backend.Presents(), shown + 2);
}

TEST_F(ConsoleTest, AltScanCodes) {
  struct Case {
    char letter;
    int code;
  } cases[] = {{'Q', 16}, {'u', 22}, {'P', 25}, {'E', 18}, {'L', 38}, {'X', 45}, {'C', 46}};
  for (const auto& c : cases) {
    EXPECT_EQ(AltScanCode(c.letter), c.code) << c.letter;
    // The way back always gives a capital: 'u' becomes 22, and 22 becomes 'U'.
    EXPECT_EQ(AltLetter(static_cast<char>(c.code)), UpperCase(c.letter)) << c.letter;
  }
  EXPECT_EQ(AltScanCode('1'), 0);
}

}  // namespace
}  // namespace sw
