/*
 * Checks that ShowTotal stores an amount in the caller's variable and draws it in eight columns of
 * row 13, both on a fresh screen for each amount and over longer amounts on the same screen.
 */
#include "workspace/file_info.h"

#include <gtest/gtest.h>

#include "platform/memory_display.h"
#include "memory_screen.h"

namespace sw {
namespace {

TEST(TotalDisplayTest, AmountStartsAtColumn69WithTwoDecimals) {
  struct Case {
    double total;
    double stored;
    const char* shown;  // columns 69 to 76
  };
  // Only the drawn text is rounded: 9.996 shows as 10.00 but is stored as 9.996. 99999.995 would
  // round to 100000.00, nine characters for eight columns, so dashes fill the field instead.
  for (const Case& c :
       {Case{-3, 0, "0.00    "}, Case{0, 0, "0.00    "}, Case{7.5, 7.5, "7.50    "},
        Case{9.99, 9.99, "9.99    "}, Case{9.996, 9.996, "10.00   "}, Case{10, 10, "10.00   "},
        Case{1234.5, 1234.5, "1234.50 "}, Case{9999.999, 9999.999, "10000.00"},
        Case{99999.99, 99999.99, "99999.99"}, Case{99999.995, 99999.995, "-----.--"},
        Case{100000, 100000, "-----.--"}, Case{2.5e12, 2.5e12, "-----.--"}}) {
    SCOPED_TRACE(c.total);
    test::MemoryScreen screen;
    Console& con = screen.con;
    Ui& ui = screen.ui;
    // Starts at a value no case uses, so the 0 expected for a total of -3 can only come from
    // ShowTotal.
    double shared = 123;
    ShowTotal(ui, shared, c.total);
    EXPECT_EQ(shared, c.stored);
    EXPECT_EQ(ScreenText(con, 13, 69, 8), c.shown);
    EXPECT_EQ(ScreenAttribute(con, 13, 69), 0x1E);
    EXPECT_FALSE(con.Cursor().visible);
    EXPECT_EQ(ScreenText(con, 13, 68, 1), " ");
    EXPECT_EQ(ScreenText(con, 13, 77, 1), " ");
  }
}

TEST(TotalDisplayTest, ShorterAfterLongerLeavesNoDigitsOnMonochrome) {
  test::MemoryScreen screen("/M");
  Console& con = screen.con;
  Ui& ui = screen.ui;
  double shared = 0;
  ShowTotal(ui, shared, 100000);
  ShowTotal(ui, shared, 12345.67);
  ShowTotal(ui, shared, 3.1);
  EXPECT_EQ(ScreenText(con, 13, 69, 8), "3.10    ");
  EXPECT_EQ(ScreenAttribute(con, 13, 76), 0x0E);
}

}  // namespace
}  // namespace sw
