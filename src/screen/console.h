// The text screen and keyboard. The screen memory of the display contract
// is the single truth: Print, Locate and VideoPoke change it, and the
// backend shows it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keys.h"
#include "platform/shell.h"

namespace sw {

class Console : public TerminalHandover {
 public:
  Console(ConsoleBackend& backend, Clock& clock);

  // Screen memory.
  uint8_t VideoPeek(int offset) const;
  void VideoPoke(int offset, uint8_t value);
  const ScreenMemory& Memory() const override { return memory_; }

  // Cursor. A row or column of 0 leaves that coordinate unchanged.
  void Locate(int row, int column = 0);
  int CursorRow() const { return cursor_.row; }
  int CursorColumn() const { return cursor_.column; }
  void ShowCursor(int startLine, int stopLine);
  void ShowThinCursor() { ShowCursor(6, 7); }
  void ShowTallCursor() { ShowCursor(3, 7); }
  void HideCursor();
  const CursorState& Cursor() const { return cursor_; }

  // Colours of the text that follows; -1 keeps the current value.
  void SetColor(int foreground, int background = -1);
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }

  // Printing never scrolls: a character in column 80 wraps to column 1 of
  // the next row, and nothing goes below row 25.
  void Print(std::string_view text);
  void PrintLine(std::string_view text = {});
  // Locate, then Print.
  void PrintAt(int row, int column, std::string_view text) {
    Locate(row, column);
    Print(text);
  }
  void ClearScreen();

  bool IsMonochromeAdapter() const { return backend_.IsMonochromeAdapter(); }

  // Keyboard. PollKey returns at once ("" when nothing waits), and shows
  // the screen when it changed and a frame's time passed since it was last
  // shown, so what long work drew before it looks for Esc is seen; WaitKey
  // returns one character and leaves an extended key's scan code waiting;
  // GetKey waits and returns a whole key.
  std::string PollKey();
  char WaitKey();
  std::string GetKey();
  void DrainKeys();

  // Waits up to the given time or until a key is pressed (the key stays).
  void Pause(double seconds);
  // A frame delay of an animation: the screen is shown, then the time passes.
  void Delay(double seconds);
  // Shows the screen now.
  void Refresh();

  void SuspendForShell() override;
  void ResumeFromShell() override;

  Clock& clock() { return clock_; }

 private:
  void Changed() { changed_ = true; }
  void PresentIfFrameDue();

  ConsoleBackend& backend_;
  Clock& clock_;
  ScreenMemory memory_{};
  CursorState cursor_;
  int foreground_ = 7;
  int background_ = 0;
  bool wrapPending_ = false;  // the last character went into column 80
  std::string waitingScan_;   // scan code left by WaitKey
  double lastPresent_ = 0;
  bool changed_ = false;  // screen or cursor differ from what was last shown
};

// Reading the screen back.
std::string ScreenText(const Console& console, int row, int column, int length);
std::string ScreenRow(const Console& console, int row);
uint8_t ScreenAttribute(const Console& console, int row, int column);

}  // namespace sw
