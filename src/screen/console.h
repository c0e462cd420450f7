// The text screen and keyboard. The 4000 bytes of screen memory (character
// byte, attribute byte per cell, row by row) are the single truth: Print,
// Locate and VideoPoke change them, and a backend shows them on a terminal
// (or keeps them for a test to read).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/clock.h"

namespace sw {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kScreenBytes = kRows * kColumns * 2;

using ScreenMemory = std::array<uint8_t, kScreenBytes>;

// Byte offset of a cell's character; its attribute follows.
constexpr int CellOffset(int row, int column) { return (row - 1) * 160 + (column - 1) * 2; }

// Attribute byte for a foreground 0..31 (16..31 blink) and a background 0..7.
constexpr uint8_t Attribute(int foreground, int background) {
  return static_cast<uint8_t>((foreground & 15) | ((background & 7) << 4) |
                              (foreground >= 16 ? 128 : 0));
}

struct CursorState {
  int row = 1;
  int column = 1;
  bool visible = false;
  int startLine = 6;  // scan lines of the 8-line cell: 6..7 thin, 3..7 tall
  int stopLine = 7;
};

// Extended keys arrive as character 0 followed by one of these scan codes.
namespace scan {
inline constexpr char F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                      F9 = 67, F10 = 68;
inline constexpr char Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                      PgDn = 81, Ins = 82, Del = 83;
}  // namespace scan

// Scan code of ALT with a letter (A..Z, either case); 0 for other characters.
char AltScanCode(char letter);
// The letter of an ALT scan code, or 0.
char AltLetter(char scanCode);
// The two-character text of an extended key.
inline std::string ExtendedKey(char scanCode) { return std::string{'\0', scanCode}; }

// Where the screen is shown and the keys come from.
class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;
  // Brings the display up to date with the screen memory and the cursor.
  virtual void Present(const ScreenMemory& screen, const CursorState& cursor) = 0;
  // The next key in DOS form: one character, or character 0 and a scan code.
  // Returns "" when none came within timeout_ms; -1 waits as long as it takes.
  virtual std::string ReadKey(int timeout_ms) = 0;
  // True when a key is waiting or comes within timeout_ms; nothing is taken.
  virtual bool KeyWaiting(int timeout_ms) = 0;
  virtual bool IsMonochromeAdapter() const = 0;
  // Hands the terminal to another program and takes it back.
  virtual void Suspend() {}
  virtual void Resume() {}
};

class Console {
 public:
  Console(ConsoleBackend& backend, Clock& clock);

  // Screen memory.
  uint8_t VideoPeek(int offset) const;
  void VideoPoke(int offset, uint8_t value);
  const ScreenMemory& Memory() const { return memory_; }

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

  void SuspendForShell();
  void ResumeFromShell();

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

}  // namespace sw
