#include "workspace/file_info.h"

#include <string>

#include "text/convert.h"

namespace sw {

namespace {

constexpr int kTotalRow = 13;
constexpr int kTotalColumn = 69;
constexpr size_t kTotalWidth = 8;

// The picture with as many digits before the point as the amount has once
// rounded to cents, so the amount starts at the panel's first column and
// 9.996 (which rounds to 10.00) never overflows "#.##".
std::string_view PictureFor(double cents) {
  if (cents < 10) return "#.##";
  if (cents < 100) return "##.##";
  if (cents < 1000) return "###.##";
  if (cents < 10000) return "####.##";
  return "#####.##";
}

}  // namespace

void ShowTotal(Ui& ui, double& sharedTotal, double newTotal) {
  Console& con = ui.console();
  sharedTotal = Countable(newTotal);
  con.SetColor(14, ui.Pick(1, 0));
  if (sharedTotal < 0) sharedTotal = 0;
  double total = sharedTotal;
  con.HideCursor();
  con.Locate(kTotalRow, kTotalColumn);
  con.Print(std::string(kTotalWidth, ' '));
  con.Locate(kTotalRow, kTotalColumn);
  // Rounded the way the picture rounds, so the choice and the printing agree.
  double cents = total < 100000 ? TextNumber(Picture(total, "######.##")) : total;
  if (!(cents < 100000)) {
    con.Print("-----.--");
    return;
  }
  con.PrintLine(Picture(total, PictureFor(cents)));
}

void ShowPositionAndCount(Ui& ui, int position, int count) {
  Console& con = ui.console();
  con.SetColor(15, ui.Scheme().panelBackground);
  con.PrintAt(11, 69, BareNumber(position) + "  ");
  con.PrintAt(12, 69, BareNumber(count) + "  ");
}

}  // namespace sw
