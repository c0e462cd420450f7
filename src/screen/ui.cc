/*
 * Draws windows, shadows, wipes and status texts through the console and plays the signal tones.
 * The command line and the display settle colour and sound once, in the constructor, and the
 * drawing and tone methods follow those settings. A window is first normalized, then optionally
 * grown from its middle, drawn in full, shadowed and titled, in that order. Saving and restoring
 * areas works directly on screen memory, so it leaves the cursor and the current colours alone.
 */
#include "screen/ui.h"

#include <algorithm>

#include "text/convert.h"

namespace sw {

namespace {

// One frame of an animation: long enough for each step to reach the terminal.
constexpr double kWindowFrameSeconds = 0.010;
constexpr double kWipeFrameSeconds = 0.015;

constexpr char kSolidBlock = static_cast<char>(219);

// The frame characters of character set 0.
struct FrameCharacters {
  char topLeft = static_cast<char>(218);
  char topRight = static_cast<char>(191);
  char bottomLeft = static_cast<char>(192);
  char bottomRight = static_cast<char>(217);
  char side = static_cast<char>(179);
  char line = static_cast<char>(196);
  char titleLeft = static_cast<char>(180);
  char titleRight = static_cast<char>(195);
};
constexpr FrameCharacters kFrame;

// The command line is put in capitals first, so `flag` must be given in capitals. It may stand
// anywhere in the line, also at the start of a longer word.
bool ContainsSwitch(const std::string& commandLine, std::string_view flag) {
  return UpperCase(commandLine).find(flag) != std::string::npos;
}

// A frame line of `width` characters: two ends around a run of `fill`.
std::string FrameLine(char first, char fill, char last, int width) {
  // A width of 1 gives only the first end and a width of 2 both ends without fill.
  if (width <= 0) return {};
  if (width == 1) return std::string(1, first);
  std::string text(static_cast<size_t>(width), fill);
  text.front() = first;
  text.back() = last;
  return text;
}

int Clamp(int value, int low, int high) { return std::min(std::max(value, low), high); }

// The window after the monochrome overrides and the clamping of its values.
WindowSpec NormalizedWindow(WindowSpec w, bool colorDisplay) {
  // Monochrome replaces the caller's colours and shadow, even a request for no shadow. This comes
  // before the range checks, so the row 21 rule further down can still take that shadow away.
  if (!colorDisplay) {
    w.foreground = 15;
    w.background = 0;
    w.shadow = 7;
  }
  w.top = Clamp(w.top, 1, 22);
  w.bottom = Clamp(w.bottom, 2, 25);
  w.right = Clamp(w.right, 2, 80);
  w.left = Clamp(w.left, 1, 79);
  if (w.foreground < 0 || w.foreground > 15) w.foreground = 7;
  if (w.background < 0 || w.background > 7) w.background = 0;
  if (w.frameStyle < 0 || w.frameStyle > 9) w.frameStyle = 0;
  if (w.charSet < 0 || w.charSet > 5) w.charSet = 0;
  if (w.shadow > 17) w.shadow = -1;
  if (!colorDisplay && w.top == 21) w.shadow = -1;
  if (w.effect < 0 || w.effect > 3) w.effect = 0;
  // The limit is the room between the two sides: for columns 10 to 20 it is 9 characters. A longer
  // title is dropped whole, not cut.
  if (static_cast<int>(w.title.size()) > w.right - w.left - 1) w.title.clear();
  return w;
}

// Columns a step of the opening effect widens the window by on each side.
int EffectStep(const WindowSpec& w) {
  // GrowWindow adds one row above and below at each step, so the default widens by the ratio of
  // width to height to bring all sides to the frame at about the same time. A span of 60 columns
  // over 10 rows gives 6 columns a step.
  if (w.effect == 2) return 3;
  if (w.effect == 3) return 1;
  int height = w.bottom - w.top;
  // A window taller than wide would never finish growing with a step of 0.
  return height > 0 ? std::max(1, (w.right - w.left) / height) : 1;
}

// The cells a shadow covers: two columns right of the window from the row
// below its top, and the row below it from its third column, all on screen.
std::vector<int> ShadowCells(const WindowSpec& w) {
  std::vector<int> offsets;
  auto add = [&offsets](int row, int column) {
    // A window that touches the right or bottom edge simply loses that part of its shadow. Without
    // the check a column beyond 80 would give the address of a cell in the next row.
    if (row >= 1 && row <= kRows && column >= 1 && column <= kColumns)
      offsets.push_back(CellOffset(row, column));
  };
  for (int row = w.top + 1; row <= w.bottom; ++row) {
    add(row, w.right + 1);
    add(row, w.right + 2);
  }
  for (int column = w.left + 2; column <= w.right + 2; ++column) add(w.bottom + 1, column);
  return offsets;
}

// A darkened attribute on black: bright colours lose their brightness,
// blinking stays blinking.
uint8_t DarkenedAttribute(int foreground) {
  // Bright yellow 14 becomes 6, and its blinking form 30 becomes 6 + 128 = 134. Values 0 to 7 are
  // dark already and stay.
  if (foreground >= 8 && foreground <= 15) return static_cast<uint8_t>(foreground - 8);
  if (foreground >= 16) return static_cast<uint8_t>(foreground % 8 + 128);
  return static_cast<uint8_t>(foreground);
}

}  // namespace

ColorScheme ColorScheme::For(bool colorDisplay) {
  if (colorDisplay) return ColorScheme{3, 1, 0, 4};
  return ColorScheme{0, 0, 7, 0};
}

// The switches are looked for in commandLine_, because the parameter has been moved from by then.
// The scheme comes last, as it depends on colorDisplay_.
Ui::Ui(Console& console, Sound& sound, std::string commandLine)
    : con_(console), sound_(sound), commandLine_(std::move(commandLine)) {
  // /C answers monochrome as /M does; only without either is the display asked.
  if (ContainsSwitch(commandLine_, "/M") || ContainsSwitch(commandLine_, "/C"))
    colorDisplay_ = false;
  else
    colorDisplay_ = !con_.IsMonochromeAdapter();
  soundOn_ = !ContainsSwitch(commandLine_, "/S");
  scheme_ = ColorScheme::For(colorDisplay_);
}

bool Ui::IsColorDisplay() const { return colorDisplay_; }

bool Ui::SoundOn() const { return soundOn_; }

void Ui::CenterText(int row, std::string_view text) {
  // 41 - length / 2, a half going to the even neighbour.
  int length = static_cast<int>(text.size());
  // Ten characters start in column 36. For odd lengths the half is rounded to an even column: 5
  // characters start in 38 (from 38.5) and 7 also in 38 (from 37.5).
  int column = 41 - length / 2;
  if (length % 2 != 0) {
    column = 41 - (length + 1) / 2;
    if (column % 2 != 0) ++column;
  }
  // The cursor stays hidden afterwards, so a caller that waits for an answer has to show it again.
  con_.HideCursor();
  // Locate takes a column of 0 or less as "unchanged", so text of 82 characters or more would
  // otherwise start wherever the cursor happened to be.
  con_.Locate(row, std::max(column, 1));
  con_.Print(text);
}

void Ui::PrintLines(int row, int column, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) con_.PrintAt(row++, column, line);
}

void Ui::CenterBetween(std::string_view text, int row, int left, int right) {
  int length = static_cast<int>(text.size());
  // Text that is too long is not printed at all, and the cursor stays where it was. Text of
  // exactly right - left characters still fits and ends in column `right`.
  if (length > right - left) return;
  con_.Locate(row, left + (right - left - length) / 2 + 1);
  con_.Print(text);
}

// Gives the colour in the numbering SetColor takes, where 16 to 31 blink, and drops the
// background. Attribute 158 gives (158 - 128) % 16 + 16 = 30, and attribute 30 gives 14.
int Ui::CellForeground(int row, int column) const {
  int attribute = con_.VideoPeek(CellOffset(row, column) + 1);
  if (attribute >= 128) return (attribute - 128) % 16 + 16;
  return attribute % 16;
}

// Counts two entries for each cell, character and attribute: rows 3 to 23 at full width take 80 *
// 21 * 2 = 3360.
int Ui::RectEntries(int left, int right, int top, int bottom) {
  return (right - left + 1) * (bottom - top + 1) * 2;
}

ScreenSave Ui::SaveRect(int left, int right, int top, int bottom) const {
  ScreenSave save;
  // A rectangle with its bottom above its top can give a negative count, which as a size_t would
  // ask for an enormous reserve. The loops then save nothing.
  save.reserve(static_cast<size_t>(std::max(0, RectEntries(left, right, top, bottom))));
  for (int row = top; row <= bottom; ++row) {
    for (int offset = CellOffset(row, left); offset <= CellOffset(row, right) + 1; ++offset)
      save.push_back(con_.VideoPeek(offset));
  }
  return save;
}

// Reads the entries in the order SaveRect stored them, so it needs the same rectangle to put them
// back in place. A save that is too short ends the work early and leaves the remaining cells as
// they are; an empty one changes nothing.
void Ui::RestoreRect(int left, int right, int top, int bottom, const ScreenSave& save) {
  size_t entry = 0;
  for (int row = top; row <= bottom; ++row) {
    for (int offset = CellOffset(row, left); offset <= CellOffset(row, right) + 1; ++offset) {
      if (entry == save.size()) return;
      con_.VideoPoke(offset, static_cast<uint8_t>(save[entry++]));
    }
  }
}

ScreenSave Ui::SaveRows(int first, int last) const { return SaveRect(1, kColumns, first, last); }

void Ui::RestoreRows(int first, int last, const ScreenSave& save) {
  RestoreRect(1, kColumns, first, last, save);
}

void Ui::DrawWindowLines(const WindowSpec& window, int top, int left, int bottom, int right) {
  // Other frame styles and character sets have no lines.
  if (window.frameStyle != 0 || window.charSet != 0) return;
  // The rows between top and bottom are printed with blanks between the sides, so drawing a frame
  // also clears what was under it. It uses the current colours, which DrawWindow sets beforehand.
  int width = right - left + 1;
  con_.Locate(top, left);
  con_.Print(FrameLine(kFrame.topLeft, kFrame.line, kFrame.topRight, width));
  for (int row = top + 1; row < bottom; ++row) {
    con_.Locate(row, left);
    con_.Print(FrameLine(kFrame.side, ' ', kFrame.side, width));
  }
  if (bottom > top) {
    con_.Locate(bottom, left);
    con_.Print(FrameLine(kFrame.bottomLeft, kFrame.line, kFrame.bottomRight, width));
  }
}

// Opens the window from its middle: h and j are the left and right columns, l and n the top and
// bottom rows. For rows 5 to 15 and columns 10 to 70 with effect 1 the step is 6, so h runs 40,
// 34, 28, 22, 16, 10 while l runs 10 down to 5, and the frame is reached after five steps.
void Ui::GrowWindow(const WindowSpec& w) {
  int step = EffectStep(w);
  int h = w.left + (w.right - w.left) / 2;
  int j = h;
  int l = w.top + (w.bottom - w.top) / 2;
  int n = l;
  // Stopping one column or row short is enough, because DrawWindow draws the full frame
  // afterwards.
  while (h > w.left + 1 || l > w.top + 1) {
    if (h > w.left) h -= step;
    if (j < w.right) j += step;
    if (l > w.top) --l;
    if (n < w.bottom) ++n;
    // A step of 3 can jump over the left edge, for instance from 11 to 8 with the edge at 10. Both
    // sides then go to their final columns together.
    if (h < w.left) {
      h = w.left;
      j = w.right;
    }
    if (l < w.top) {
      l = w.top;
      n = w.bottom;
    }
    // Once the left side stands still, a wide step must not carry the right past the frame.
    j = std::min(j, w.right);
    DrawWindowLines(w, l, h, n, j);
    con_.Delay(kWindowFrameSeconds);
  }
}

// Shadows 0 to 15 replace the cells with solid blocks of that colour. 16 and 17 keep the
// characters and change only the attribute, to plain 7 or to the cell's own colour darkened. These
// cells lie outside the frame, so whoever puts the screen back later must have saved them as well.
void Ui::DrawShadow(const WindowSpec& w) {
  if (w.shadow < 0 || w.shadow > 17) return;
  for (int offset : ShadowCells(w)) {
    if (w.shadow <= 15) {
      con_.VideoPoke(offset, static_cast<uint8_t>(kSolidBlock));
      con_.VideoPoke(offset + 1, Attribute(w.shadow, 0));
    } else if (w.shadow == 16) {
      con_.VideoPoke(offset + 1, 7);
    } else {
      // Turns the address back into a cell at 160 bytes a row: offset 1640 is row 11, column 21.
      // Each cell is in the list once, so none is darkened twice.
      int row = offset / 160 + 1;
      int column = offset % 160 / 2 + 1;
      con_.VideoPoke(offset + 1, DarkenedAttribute(CellForeground(row, column)));
    }
  }
}

void Ui::DrawWindow(const WindowSpec& window) {
  WindowSpec w = NormalizedWindow(window, colorDisplay_);
  con_.HideCursor();
  con_.SetColor(w.foreground, w.background);
  if (w.effect != 0) GrowWindow(w);
  // Needed after the growing effect too, which may stop just short of the frame. The title has to
  // come later, as this call would print the top line over it.
  DrawWindowLines(w, w.top, w.left, w.bottom, w.right);
  DrawShadow(w);
  con_.SetColor(w.foreground, w.background);
  if (!w.title.empty()) {
    std::string framed = kFrame.titleLeft + w.title + kFrame.titleRight;
    // A title of full width would run one column past the frame; never off the screen.
    framed.resize(std::min(framed.size(), static_cast<size_t>(kColumns - w.left)));
    con_.Locate(w.top, w.left + 1);
    con_.Print(framed);
  }
}

void Ui::WipeBox() {
  con_.HideCursor();
  con_.SetColor(-1, scheme_.statusBackground);
  const std::string rowBlanks(33, ' ');
  // Closes in on rows 8 to 23 and columns 24 to 56 from all four sides. The row pairs meet between
  // rows 15 and 16, and the ninth step passes over both again.
  for (int a = 8, b = 23; a <= 16; ++a, --b) {
    con_.Locate(a, 24);
    con_.Print(rowBlanks);
    con_.Locate(b, 24);
    con_.Print(rowBlanks);
    for (int row = 8; row <= 23; ++row) {
      con_.Locate(row, 3 * a);
      con_.Print("   ");
      con_.Locate(row, 2 * b + 8);
      con_.Print("   ");
    }
    con_.Delay(kWipeFrameSeconds);
  }
}

void Ui::WipeScreen() {
  con_.HideCursor();
  con_.SetColor(15, scheme_.statusBackground);
  const std::string rowBlanks(kColumns, ' ');
  // The row pairs meet on row 13, so after 13 steps every row is blank, including columns 40 and
  // 41, which the side strips do not reach. The strips skip rows 1 and 25 because the first step
  // has already blanked them.
  for (int a = 1, b = 25; a <= 13; ++a, --b) {
    con_.Locate(a, 1);
    con_.Print(rowBlanks);
    con_.Locate(b, 1);
    con_.Print(rowBlanks);
    for (int row = 2; row <= 24; ++row) {
      con_.Locate(row, 3 * a - 2);
      con_.Print("   ");
      con_.Locate(row, 3 * b + 3);
      con_.Print("   ");
    }
    con_.Delay(kWipeFrameSeconds);
  }
}

void Ui::ClearRow24(int foreground, int background) {
  con_.SetColor(foreground, background);
  con_.HideCursor();
  con_.Locate(24, 1);
  // Filling column 80 moves the cursor to column 1 of row 25, so text for row 24 needs a new
  // Locate. The colours given here stay in force.
  con_.Print(std::string(kColumns, ' '));
}

void Ui::StatusMessage(std::string_view text, int foreground) {
  ClearStatusRow(foreground);
  CenterText(24, text);
}

// Takes 17 columns from `column` on the caller's background and leaves the foreground at 15.
void Ui::DrawCancelGroup(int row, int column) {
  con_.Locate(row, column);
  con_.SetColor(7);
  con_.Print(" [");
  con_.SetColor(15);
  con_.Print("ESC");
  con_.SetColor(7);
  con_.Print("] ");
  con_.SetColor(15);
  con_.Print("to cancel ");
}

// Does not look at soundOn_ itself: methods that should obey the sound switch test it before
// calling. RefuseBeep, Click, AlarmTones and the two methods ending in Always do not, so they play
// with /S as well.
void Ui::PlayTones(std::initializer_list<ToneEvent> tones) {
  for (const ToneEvent& tone : tones) sound_.Tone(tone.hertz, tone.ticks);
}

void Ui::RefuseBeep() { PlayTones({{400, 1}, {100, 2}}); }

void Ui::Click() { PlayTones({{200, 0.05}}); }

void Ui::CancelTones() {
  if (soundOn_) PlayTones({{400, 1}, {300, 1}, {200, 2}});
}

void Ui::SuccessTones() {
  if (soundOn_) PlayTones({{400, 3}, {300, 3}, {800, 3}});
}

void Ui::SorryTones() {
  if (soundOn_) SorryTonesAlways();
}

void Ui::SorryTonesAlways() { PlayTones({{750, 2}, {600, 3}}); }

void Ui::AlarmTones() { PlayTones({{550, 4}, {400, 4}}); }

void Ui::ChoiceTones() {
  if (soundOn_) PlayTones({{500, 1}, {900, 2}});
}

void Ui::PromptTones() {
  if (soundOn_) PromptTonesAlways();
}

void Ui::PromptTonesAlways() { PlayTones({{500, 2}, {900, 3}}); }

void Ui::EntryTones() {
  if (soundOn_) PlayTones({{300, 2}, {500, 3}});
}

void Ui::PickTones() {
  if (soundOn_) PlayTones({{300, 0.8}, {500, 1.2}});
}

void Ui::ArrivalTones() {
  if (soundOn_) PlayTones({{200, 1}, {300, 1}, {400, 1}, {500, 2}});
}

void Ui::RisingTones() {
  if (!soundOn_) return;
  // Sweeps through 161 short tones, 800 to 2400 hertz in steps of 10, about 8 ticks in all.
  for (int hertz = 800; hertz <= 2400; hertz += 10) sound_.Tone(hertz, 0.05);
}

}  // namespace sw
