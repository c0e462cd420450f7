/*
 * Keeps a string of digits and the cells on the screen in step, key by key, until Enter or Esc
 * ends the loop.
 */
#include "widgets/record_number.h"

#include "platform/keys.h"

namespace sw {

std::string EnterRecordNumber(Ui& ui, EditorFlags& flags, int row, int column, int width) {
  Console& con = ui.console();
  flags.cancelled = false;
  con.SetColor(15, ui.Pick(4, 0));
  con.HideCursor();
  con.PrintAt(row, column, std::string(static_cast<size_t>(width), ' '));
  con.Locate(row, column);
  con.ShowCursor(5, 7);
  std::string digits;
  while (true) {
    std::string key = con.GetKey();
    const int length = static_cast<int>(digits.size());
    // With width 3 a fourth digit fails this test and falls through to the beep.
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9' && length < width) {
      digits += key;
      con.PrintAt(row, column + length, key);
    } else if (key == "\b" && length > 0) {
      digits.pop_back();
      // Here length still counts the removed digit: after 12 it is 2, so column + 1 is blanked and
      // the next digit lands there.
      con.PrintAt(row, column + length - 1, " ");
      con.Locate(row, column + length - 1);
    } else if (key == "\r" && length > 0) {
      return digits;
    } else if (key == key::kEscape) {
      ui.CancelTones();
      flags.cancelled = true;
      return "";
    } else {
      ui.RefuseBeep();
    }
  }
}

}  // namespace sw
