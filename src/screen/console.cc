/*
 * Keeps the screen as an array of character and attribute bytes and decides when the backend shows
 * it. Drawing calls change the array and mark it changed, and most then present it if a frame's
 * time has passed, so long work costs few redraws. A wait for a key refreshes first, so the user
 * sees the current screen before being asked. One shared string holds the rest of an extended key
 * between calls, and the key readers look there before asking the backend.
 */
#include "screen/console.h"

#include <algorithm>
#include <cstring>

namespace sw {

namespace {

// A frame's time: work longer than this without a wait shows the screen.
constexpr double kFrameSeconds = 1.0 / 30.0;

}  // namespace

Console::Console(ConsoleBackend& backend, Clock& clock) : backend_(backend), clock_(clock) {
  for (int i = 0; i < kScreenBytes; i += 2) {
    memory_[i] = ' ';
    memory_[i + 1] = 7;
  }
  lastPresent_ = clock_.Now();
}

uint8_t Console::VideoPeek(int offset) const {
  if (offset < 0 || offset >= kScreenBytes) return 0;
  return memory_[offset];
}

void Console::VideoPoke(int offset, uint8_t value) {
  if (offset < 0 || offset >= kScreenBytes) return;
  memory_[offset] = value;
  Changed();
  PresentIfFrameDue();
}

// Keeps the cursor inside the screen, which Print relies on for its run length and cell address.
// It also ends a pending wrap, so a PrintLine after it moves down again.
void Console::Locate(int row, int column) {
  if (row > 0) cursor_.row = row > kRows ? kRows : row;
  if (column > 0) cursor_.column = column > kColumns ? kColumns : column;
  wrapPending_ = false;
  Changed();
}

void Console::ShowCursor(int startLine, int stopLine) {
  cursor_.visible = true;
  cursor_.startLine = startLine;
  cursor_.stopLine = stopLine;
  Changed();
}

void Console::HideCursor() {
  cursor_.visible = false;
  Changed();
}

void Console::SetColor(int foreground, int background) {
  if (foreground >= 0) foreground_ = foreground & 31;
  if (background >= 0) background_ = background & 7;
}

// Writes the text a row's run at a time: a report prints its count after
// every card it finds, so the cell loop is kept free of per-character work.
void Console::Print(std::string_view text) {
  // With the cursor in column 75, ten characters split into a run of six up to column 80 and one
  // of four from column 1 of the next row. On row 25 the second run starts over on the same row.
  const uint8_t attribute = Attribute(foreground_, background_);
  while (!text.empty()) {
    size_t run = std::min(text.size(), static_cast<size_t>(kColumns - cursor_.column + 1));
    uint8_t* cell = &memory_[CellOffset(cursor_.row, cursor_.column)];
    for (size_t i = 0; i < run; ++i) {
      cell[2 * i] = static_cast<uint8_t>(text[i]);
      cell[2 * i + 1] = attribute;
    }
    text.remove_prefix(run);
    cursor_.column += static_cast<int>(run);
    wrapPending_ = false;
    if (cursor_.column > kColumns) {  // the last character went into column 80
      cursor_.column = 1;
      if (cursor_.row < kRows) ++cursor_.row;
      wrapPending_ = true;
    }
  }
  Changed();
  PresentIfFrameDue();
}

// Text that just filled column 80 has already moved the cursor to the next row, so a second step
// would leave a blank row. Empty text keeps the pending wrap of an earlier Print, so it is
// honoured here too.
void Console::PrintLine(std::string_view text) {
  Print(text);
  if (!wrapPending_) {
    cursor_.column = 1;
    if (cursor_.row < kRows) ++cursor_.row;
  }
  wrapPending_ = false;
  Changed();
}

void Console::ClearScreen() {
  uint8_t attribute = Attribute(foreground_, background_);
  for (int i = 0; i < kScreenBytes; i += 2) {
    memory_[i] = ' ';
    memory_[i + 1] = attribute;
  }
  cursor_.row = cursor_.column = 1;
  wrapPending_ = false;
  Changed();
  PresentIfFrameDue();
}

std::string Console::PollKey() {
  if (!waitingScan_.empty()) {
    std::string key;
    key.swap(waitingScan_);
    return key;
  }
  PresentIfFrameDue();
  return backend_.ReadKey(0);
}

// Splits an extended key over two calls: the first character now, the rest from waitingScan_ on
// the next call, which neither refreshes nor waits. An empty read gives '\0'.
char Console::WaitKey() {
  if (!waitingScan_.empty()) {
    char c = waitingScan_[0];
    waitingScan_.clear();
    return c;
  }
  Refresh();
  std::string key = backend_.ReadKey(-1);
  if (key.size() > 1) waitingScan_ = key.substr(1);
  return key.empty() ? '\0' : key[0];
}

std::string Console::GetKey() {
  if (!waitingScan_.empty()) return PollKey();
  Refresh();
  return backend_.ReadKey(-1);
}

void Console::DrainKeys() {
  while (!PollKey().empty()) {
  }
}

void Console::Pause(double seconds) {
  Refresh();
  if (clock_.Instant() || !waitingScan_.empty()) return;
  backend_.KeyWaiting(static_cast<int>(seconds * 1000));
}

// With an instant clock no time passes, so the screen is presented only when a frame is due
// instead of at every animation step.
void Console::Delay(double seconds) {
  if (clock_.Instant()) {
    PresentIfFrameDue();
    return;
  }
  Refresh();
  clock_.Sleep(seconds);
}

void Console::Refresh() {
  backend_.Present(memory_, cursor_);
  lastPresent_ = clock_.Now();
  changed_ = false;
}

void Console::PresentIfFrameDue() {
  if (changed_ && clock_.Now() - lastPresent_ >= kFrameSeconds) Refresh();
}

void Console::SuspendForShell() {
  Refresh();
  backend_.Suspend();
}

// The backend must be resumed before it is asked to present the screen again.
void Console::ResumeFromShell() {
  backend_.Resume();
  Refresh();
}

// Stops at column 80, so the result can be shorter than `length`.
std::string ScreenText(const Console& console, int row, int column, int length) {
  std::string text;
  for (int i = 0; i < length && column + i <= kColumns; ++i)
    text += static_cast<char>(console.VideoPeek(CellOffset(row, column + i)));
  return text;
}

std::string ScreenRow(const Console& console, int row) {
  return ScreenText(console, row, 1, kColumns);
}

uint8_t ScreenAttribute(const Console& console, int row, int column) {
  return console.VideoPeek(CellOffset(row, column) + 1);
}

}  // namespace sw
