// The console on a real terminal, through ncursesw (loaded when the first
// terminal is taken over, platform/curses_calls.h). The screen memory is
// drawn as code-page-437 glyphs in the PC colours, keys are read as bytes
// and decoded into DOS keys, and every wait blocks in poll(2).
#pragma once

#include <string>

#include "platform/display.h"
#include "platform/key_decoder.h"
#include "platform/poll_throttle.h"

struct screen;  // ncurses' SCREEN

namespace sw {

struct CursesCalls;

class TerminalBackend : public ConsoleBackend {
 public:
  // Takes over the terminal of standard input and output. Throws
  // std::runtime_error when they are not a terminal, its type is unknown
  // or the curses libraries cannot be loaded.
  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Pushes the cells that changed since the last call; a terminal below
  // 80 x 25 shows a request to enlarge it instead.
  void Present(const ScreenMemory& screen, const CursorState& cursor) override;
  // Both throw HangupRequested once the terminal hung up or a signal came
  // that ends the program (SIGHUP, SIGTERM, SIGQUIT, SIGUSR1 ...). Ctrl+Z
  // stops the program and is not passed on; keys typed while the terminal
  // is too small are dropped.
  std::string ReadKey(int timeout_ms) override;
  bool KeyWaiting(int timeout_ms) override;
  // True when NO_COLOR is set and not empty or the terminal has no colours.
  bool IsMonochromeAdapter() const override { return monochrome_; }
  void Suspend() override;
  void Resume() override;

  // Gives the terminal back as it was found; later calls do nothing. A
  // crash while the terminal is taken gives it back before the program dies.
  void Close();

 private:
  enum class Palette { kSixteen, kEight, kNone };

  void SetUpColours();
  short PairFor(int foreground, int background) const;
  void InstallSignalHandlers();
  void RestoreSignalHandlers();
  void ClosePipe();

  bool WaitForKey(int timeout_ms);
  bool QuietLook();
  void HandleSignals();
  void DropKeysNotForTheProgram();
  void PollInput(int wait_ms);
  // Reads what the terminal sent, taken as arrived at `arrivedMs`.
  void ReadInput(long long arrivedMs, long long nowMs);
  void StopLikeCtrlZ();
  void DrawAgainAfterStop();

  bool TooSmall() const;
  void TakeNewSize();
  void Draw();
  void DrawCell(int row, int column, uint8_t character, uint8_t attribute);
  void ShowTooSmallMessage();
  void PlaceCursor(const CursorState& cursor);
  void SetCursorVisibility(int visibility);
  void PrepareCursorStyles();
  void SetCursorShape(bool tall);
  void RestoreCursorShape();
  void SendAltAsEscape();
  void RestoreAltSetting();

  const CursesCalls* curses_ = nullptr;  // loaded when the first terminal is taken over
  struct screen* terminal_ = nullptr;
  bool open_ = false;
  bool suspended_ = false;
  bool hangup_ = false;
  bool monochrome_ = false;
  bool unicode_ = true;        // the locale can show the glyphs
  bool altAsEscape_ = false;   // an xterm: ALT switched from the eighth bit to Esc
  Palette palette_ = Palette::kNone;
  int escapeDelayMs_ = 25;
  int wakePipe_[2] = {-1, -1};

  ScreenMemory wanted_{};  // what the program last presented
  CursorState wantedCursor_;
  ScreenMemory shown_{};   // what the terminal shows, when shownValid_
  bool shownValid_ = false;
  bool tooSmallShown_ = false;
  int shownShape_ = -1;    // 0 thin, 1 tall, -1 not known
  int shownVisibility_ = -1;  // as curs_set counts it; -1 not known
  bool shapeChanged_ = false;
  // Cursor styles in the terminal's own words; empty where it has none.
  std::string thinCursor_;
  std::string tallCursor_;
  std::string cursorReset_;

  KeyDecoder decoder_;
  // Bytes read later came after this moment: the last look that found no
  // byte waiting, or when the terminal was taken back.
  long long quietSinceMs_ = 0;
  PollThrottle throttle_;  // looks for a key that may not wait
};

}  // namespace sw
