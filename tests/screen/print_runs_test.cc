// Print writes a row's run of cells at a time; what lands where, the cursor
// and the line end that follows must be exactly as if the characters had
// been printed one by one.
#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "screen/console.h"
#include "platform/memory_display.h"

namespace sw {
namespace {

struct Screen {
  FakeClock clock;
  MemoryBackend backend;
  Console con{backend, clock};
};

TEST(PrintRunsTest, WholeTextLandsAsItsCharactersOneByOne) {
  struct Case {
    int row, column, length;
  } cases[] = {
      {1, 1, 5},     {3, 70, 11},   {3, 70, 10}, {5, 79, 3},  {10, 1, 80},
      {10, 1, 81},   {12, 41, 200}, {24, 1, 80}, {25, 1, 80}, {25, 75, 10},
      {24, 60, 150}, {7, 80, 1},    {2, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.column << " x" << c.length);
    std::string text;
    for (int i = 0; i < c.length; ++i) text += static_cast<char>('A' + i % 26);
    Screen whole, single;
    for (Screen* s : {&whole, &single}) {
      s->con.SetColor(14, 1);
      s->con.Locate(c.row, c.column);
    }
    whole.con.Print(text);
    for (char ch : text) single.con.Print(std::string(1, ch));
    EXPECT_EQ(whole.con.CursorRow(), single.con.CursorRow());
    EXPECT_EQ(whole.con.CursorColumn(), single.con.CursorColumn());
    // A line end after a text that ended in column 80 does not advance twice.
    whole.con.PrintLine("|");
    single.con.PrintLine("|");
    EXPECT_EQ(whole.con.CursorRow(), single.con.CursorRow());
    EXPECT_TRUE(whole.con.Memory() == single.con.Memory());
  }
}

}  // namespace
}  // namespace sw
