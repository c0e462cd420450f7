// The program's own screen routines, shared by every screen: the colour
// scheme and the sound switch, centred text, framed windows over saved
// screen areas, the wipe effects, row-24 messages and the sound cues.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "screen/console.h"
#include "platform/sound.h"

namespace sw {

// The four program-wide colours, chosen once at start-up.
struct ColorScheme {
  int statusBackground = 3;
  int panelBackground = 1;
  int dimForeground = 0;
  int menuBackground = 4;
  static ColorScheme For(bool colorDisplay);
};

// A saved block of screen memory: character and attribute bytes alternate,
// row by row from the top-left cell of the area.
using ScreenSave = std::vector<uint16_t>;

struct WindowSpec {
  int top = 1;
  int left = 1;
  int bottom = 2;
  int right = 2;
  int foreground = 7;
  int background = 0;
  int frameStyle = 0;
  int charSet = 0;
  int shadow = -1;  // 0..15 solid, 16 grey, 17 darkened, others none
  int effect = 0;   // 0 plain, 1..3 grow from the centre
  std::string title;
};

class Ui {
 public:
  // The command line decides the colour scheme (/M, /C) and the sound (/S).
  Ui(Console& console, Sound& sound, std::string commandLine);

  Console& console() { return con_; }
  Sound& sound() { return sound_; }
  const std::string& CommandLine() const { return commandLine_; }

  bool IsColorDisplay() const;
  bool SoundOn() const;
  const ColorScheme& Scheme() const { return scheme_; }
  // The colour for this display: `color` on a colour display, `mono` otherwise.
  int Pick(int color, int mono) const { return colorDisplay_ ? color : mono; }

  void CenterText(int row, std::string_view text);
  // Lines one under another from (row, column) in the current colours.
  void PrintLines(int row, int column, std::initializer_list<std::string_view> lines);
  void CenterBetween(std::string_view text, int row, int left, int right);
  int CellForeground(int row, int column) const;

  static int RectEntries(int left, int right, int top, int bottom);
  ScreenSave SaveRect(int left, int right, int top, int bottom) const;
  void RestoreRect(int left, int right, int top, int bottom, const ScreenSave& save);
  ScreenSave SaveRows(int first, int last) const;
  void RestoreRows(int first, int last, const ScreenSave& save);

  void DrawWindow(const WindowSpec& window);
  void WipeBox();
  void WipeScreen();

  // Row 24: cleared in the given colours (cursor hidden, 80 blanks), or a
  // message centred on it.
  void ClearRow24(int foreground, int background);
  void ClearStatusRow(int foreground = 15) { ClearRow24(foreground, scheme_.statusBackground); }
  void StatusMessage(std::string_view text, int foreground = 15);

  // " [ESC] to cancel " of the command windows: brackets in colour 7, the
  // words in 15, on the window's background.
  void DrawCancelGroup(int row, int column);

  // Sound cues.
  void RefuseBeep();    // always
  void Click();         // always, where a screen asks for it
  void CancelTones();   // only with sound on
  void SuccessTones();  // only with sound on
  void SorryTones();    // only with sound on
  void SorryTonesAlways();  // the same whether sound is on or not
  void AlarmTones();    // always
  // The cues below only with sound on.
  void ChoiceTones();   // 500 Hz, 900 Hz: a window or form waits for its keys
  void PromptTones();   // the longer pair: a question waits for its answer
  void PromptTonesAlways();  // the same whether sound is on or not
  void EntryTones();    // 300 Hz, 500 Hz: an entry field waits for typing
  void PickTones();     // the shorter 300 Hz, 500 Hz: a pick list waits for a choice
  void ArrivalTones();  // four rising tones: another file is chosen
  void RisingTones();   // 800 Hz up to 2400 Hz: the QUIT window opens

 private:
  // The frame of the window's design with corners at (top, left) and (bottom, right).
  void DrawWindowLines(const WindowSpec& window, int top, int left, int bottom, int right);
  // The opening effect: boxes growing from the centre to the window's frame.
  void GrowWindow(const WindowSpec& window);
  void DrawShadow(const WindowSpec& window);
  void PlayTones(std::initializer_list<ToneEvent> tones);

  Console& con_;
  Sound& sound_;
  std::string commandLine_;
  bool colorDisplay_;
  bool soundOn_;
  ColorScheme scheme_;
};

}  // namespace sw
