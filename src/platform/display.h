// The display contract: the 4000 bytes of screen memory (character byte,
// attribute byte per cell, row by row), the cursor, and the backend that
// shows them on a terminal (or keeps them for a test to read) and hands the
// keys over. A backend only shows what it is given; it keeps no screen of
// its own that could differ from the memory.
#pragma once

#include <array>
#include <cstdint>
#include <string>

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

}  // namespace sw
