#include "app/title.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "widgets/block_letters.h"
#include "platform/sound.h"
#include "screen/ui.h"

namespace sw {

namespace {

// One frame of the letter animations (typing, sliding, the wipe), long
// enough for each frame to reach the terminal.
constexpr double kLetterFrameSeconds = 0.006;
constexpr double kCurtainFrameSeconds = 0.015;
// The animation's pauses are given in counts (100 per banner step, 2000 per
// marquee step, 15000 for the sparkle); this keeps their ratios.
constexpr double kSecondsPerPauseCount = 0.03 / 2000;
constexpr int kBannerPause = 100;
constexpr int kMarqueePause = 2000;
constexpr int kSparklePause = 15000;

constexpr int kTypingFirstColumn = 13;  // letters are typed in at columns 13 to 20
constexpr int kMarqueeFrames = 5;       // the keyboard is looked at once per cycle

const char kPrompt[] = "\xb4 Press [SPACE BAR] to continue \xc3";

struct BoxText {
  int row;
  int column;
  const char* text;
};

// One step of the box the first letter grows out of or shrinks into.
struct BoxStep {
  std::vector<ToneEvent> tones;
  std::vector<BoxText> texts;
};

void PrintAt(Console& con, int row, int column, std::string_view text) {
  con.Locate(row, column);
  con.PrintLine(text);
}

void PrintAtNoLineEnd(Console& con, int row, int column, std::string_view text) {
  con.Locate(row, column);
  con.Print(text);
}

void PauseFor(Console& con, int counts) { con.Delay(counts * kSecondsPerPauseCount); }

// A box step's tones; returns how long they sound (nothing with sound off).
double MakeStepTones(Ui& ui, const BoxStep& step) {
  if (!ui.SoundOn()) return 0;
  double ticks = 0;
  for (const ToneEvent& tone : step.tones) {
    ui.sound().Tone(tone.hertz, tone.ticks);
    ticks += tone.ticks;
  }
  return ticks / kTicksPerSecond;
}

void PrintTexts(Console& con, const std::vector<BoxText>& texts) {
  for (const BoxText& t : texts) PrintAt(con, t.row, t.column, t.text);
}

// With sound on the box steps keep the pace of their tones; without it they
// follow at once.
void KeepPace(Console& con, double seconds) {
  if (seconds > 0) con.Delay(seconds);
}

void PlayBoxStep(Ui& ui, const BoxStep& step) {
  double seconds = MakeStepTones(ui, step);
  PrintTexts(ui.console(), step.texts);
  KeepPace(ui.console(), seconds);
}

// Letter k's first `rows` rows at rows 2 onwards from column `column`, each
// cut to its last `keep` characters.
void PrintLetter(Console& con, int k, int column, int rows = kLetterRows,
                 int keep = kLetterWidth) {
  const LetterDrawing& letter = BlockLetter(k);
  for (int r = 0; r < rows; ++r)
    PrintAt(con, kLogoRow + r, column, std::string_view(letter[r]).substr(kLetterWidth - keep));
}

void PrintLogo(Console& con) {
  for (int n = 1; n <= kLogoLines; ++n) PrintAt(con, kLogoRow + n - 1, kLogoColumn, LogoLine(n));
}

void GrowFirstLetter(Ui& ui) {
  static const std::vector<BoxStep> steps = {
      {{{200, 0.5}}, {{4, 8, "\xda\xbf"}, {5, 8, "\xc0\xd9"}}},
      {{{300, 0.5}, {400, 0.5}}, {{4, 7, "\xda\xc4\xc4\xbf"}, {5, 7, "\xc0\xc4\xc4\xd9"}}},
      {{{500, 0.5}, {600, 0.5}},
       {{4, 6, "\xda\xc4\xc4\xc4\xc4\xbf"}, {5, 6, "\xc0\xc4\xc4\xc4\xc4\xd9"}}},
      {{{700, 0.5}, {800, 0.5}},
       {{4, 5, "\xda\xc4\xc4\xc4\xc4\xc4\xc4\xbf"}, {5, 5, "\xc0\xc4\xc4\xc4\xc4\xc4\xc4\xd9"}}},
      {{{900, 0.5}, {1000, 0.5}},
       {{4, 5, "\xda\xc4\xc4\xc4\xc4\xc4\xc4\xb7"}, {5, 5, "\xd4\xcd\xcd\xcd\xcd\xcd\xcd\xbc"}}},
      {{{1100, 0.5}, {1200, 0.5}},
       {{3, 5, "\xda\xc4\xc4\xc4\xc4\xc4\xc4\xb7"},
        {4, 5, "\xb3 \xc4\xc4\xc4\xc4 \xba"},
        {5, 5, "\xb3 \xc4\xc4\xc4\xc4 \xba"},
        {6, 5, "\xd4\xcd\xcd\xcd\xcd\xcd\xcd\xbc"}}},
  };
  for (const BoxStep& step : steps) PlayBoxStep(ui, step);
  // The last step shows the letter itself.
  double seconds = MakeStepTones(ui, {{{1300, 0.5}, {1400, 0.5}}, {}});
  PrintLetter(ui.console(), 1, LetterColumn(1));
  KeepPace(ui.console(), seconds);
}

// Letter k appears column by column at columns 13 to 20.
void TypeInLetter(Console& con, int k) {
  const LetterDrawing& letter = BlockLetter(k);
  for (int i = 0; i < kLetterWidth; ++i) {
    for (int r = 0; r < kLetterRows; ++r)
      PrintAt(con, kLogoRow + r, kTypingFirstColumn + i, std::string(1, letter[r][i]));
    con.Delay(kLetterFrameSeconds);
  }
}

// Letter k moves right from column 13 to its place; nothing is erased behind it.
void SlideToPlace(Console& con, int k) {
  for (int c = kTypingFirstColumn; c <= LetterColumn(k); ++c) {
    PrintLetter(con, k, c);
    con.Delay(kLetterFrameSeconds);
  }
}

void ScrollInBanner(Ui& ui, int foreground) {
  Console& con = ui.console();
  con.SetColor(foreground, ui.Scheme().statusBackground);
  const std::string_view banner = Banner();
  for (int n = 1; n <= kColumns; ++n) {
    size_t shown = std::min(static_cast<size_t>(n), banner.size());
    PrintAtNoLineEnd(con, kRows, 1, banner.substr(banner.size() - shown));
    PauseFor(con, kBannerPause);
  }
}

// One frame p (1 to 5) of the stars: rows 1 and 8 shift by one, and the
// stars of columns 3 and 78 are drawn row by row.
void DrawMarqueeFrame(Console& con, int p) {
  PrintAtNoLineEnd(con, 1, 3, std::string_view(StarPattern()).substr(p + 1, 75));
  PrintAtNoLineEnd(con, 8, 3, std::string_view(StarPattern()).substr(5 - p, 75));
  for (int r = 2; r <= 7; ++r) {
    const char* mark = (r + p) % 5 == 1 ? "*" : " ";
    PrintAtNoLineEnd(con, r, 78, mark);
    PrintAtNoLineEnd(con, 9 - r, 3, mark);
    PauseFor(con, kMarqueePause);
  }
  PauseFor(con, kMarqueePause);
}

// The key looked at once per marquee cycle. Between looks the frame delays
// sleep; with an instant clock nothing would pace the polls, so the marquee
// waits for the next key instead.
std::string NextMarqueeKey(Console& con) {
  std::string key = con.PollKey();
  if (key.empty() && con.clock().Instant()) key = con.GetKey();
  return key;
}

// Stars run round the logo until the space bar; other keys are dropped.
void RunMarquee(Ui& ui) {
  Console& con = ui.console();
  con.SetColor(14, ui.Scheme().statusBackground);
  con.DrainKeys();
  while (NextMarqueeKey(con) != " ") {
    for (int p = 1; p <= kMarqueeFrames; ++p) DrawMarqueeFrame(con, p);
  }
}

void ClearMarquee(Console& con) {
  for (int r = 2; r <= 7; ++r) {
    PrintAtNoLineEnd(con, r, 3, " ");
    PrintAtNoLineEnd(con, r, 78, " ");
  }
  const std::string blanks(kColumns, ' ');
  PrintAt(con, 1, 1, blanks);
  PrintAt(con, 8, 1, blanks);
}

// Letter k's last `keep` characters of its rows at column 13, for keep 7 down
// to 1: it disappears under the first letter.
void SlideUnderFirst(Console& con, int k, int rows) {
  for (int keep = kLetterWidth - 1; keep >= 1; --keep) {
    PrintLetter(con, k, kTypingFirstColumn, rows, keep);
    con.Delay(kLetterFrameSeconds);
  }
}

// Letter k moves left from its place to column 13, then under the first letter.
void SlideAway(Console& con, int k, int rows) {
  for (int x = LetterColumn(k); x >= kTypingFirstColumn; --x) {
    PrintLetter(con, k, x, rows);
    con.Delay(kLetterFrameSeconds);
  }
  SlideUnderFirst(con, k, rows);
}

void WipeBehindFirstLetter(Console& con) {
  for (int x = 76; x >= kTypingFirstColumn; --x) {
    for (int r = kLogoRow; r < kLogoRow + kLetterRows; ++r) PrintAt(con, r, x, " ");
    con.Delay(kLetterFrameSeconds);
  }
}

void ShrinkFirstLetter(Ui& ui) {
  static const char* const eight = "        ";
  static const std::vector<BoxStep> steps = {
      {{{1400, 0.5}, {1300, 0.5}},
       {{2, 5, eight},
        {3, 5, "\xda\xc4\xc4\xc4\xc4\xc4\xc4\xb7"},
        {4, 5, "\xb3 \xc4\xc4\xc4\xc4 \xba"},
        {5, 5, "\xb3 \xc4\xc4\xc4\xc4 \xba"},
        {6, 5, "\xd4\xcd\xcd\xcd\xcd\xcd\xcd\xbc"},
        {7, 5, eight}}},
      {{{1200, 0.5}, {1100, 0.5}},
       {{3, 5, eight},
        {4, 5, "\xda\xc4\xc4\xc4\xc4\xc4\xc4\xb7"},
        {5, 5, "\xd4\xcd\xcd\xcd\xcd\xcd\xcd\xbc"},
        {6, 5, eight}}},
      {{{1000, 0.5}, {900, 0.5}},
       {{4, 5, "\xda\xc4\xc4\xc4\xc4\xc4\xc4\xbf"}, {5, 5, "\xc0\xc4\xc4\xc4\xc4\xc4\xc4\xd9"}}},
      {{{800, 0.5}, {700, 0.5}},
       {{4, 5, " \xda\xc4\xc4\xc4\xc4\xbf "}, {5, 5, " \xc0\xc4\xc4\xc4\xc4\xd9 "}}},
      {{{600, 0.5}, {500, 0.5}}, {{4, 6, " \xda\xc4\xc4\xbf "}, {5, 6, " \xc0\xc4\xc4\xd9 "}}},
      {{{400, 0.5}, {300, 0.5}}, {{4, 7, " \xda\xbf "}, {5, 7, " \xc0\xd9 "}}},
      {{{200, 1}}, {{4, 8, "  "}, {5, 8, "  "}}},
  };
  for (const BoxStep& step : steps) PlayBoxStep(ui, step);
}

// The geometry of WipeScreen in 7 on 0: rows close in from top and bottom,
// columns from both sides.
void DrawCurtain(Console& con) {
  con.SetColor(7, 0);
  con.HideCursor();
  const std::string blanks(kColumns, ' ');
  for (int a = 1, b = 25; a <= 13; ++a, --b) {
    PrintAtNoLineEnd(con, a, 1, blanks);
    PrintAtNoLineEnd(con, b, 1, blanks);
    for (int row = 2; row <= 24; ++row) {
      PrintAtNoLineEnd(con, row, 3 * a - 2, "   ");
      PrintAtNoLineEnd(con, row, 3 * b + 3, "   ");
    }
    con.Delay(kCurtainFrameSeconds);
  }
}

void Sparkle(Console& con) {
  PrintAt(con, 12, 39, "\\ /");
  PrintAt(con, 13, 38, "- \xfa -");
  PrintAt(con, 14, 39, "/ \\");
  PauseFor(con, kSparklePause);
  PrintAt(con, 12, 39, "   ");
  PrintAt(con, 13, 38, "     ");
  PrintAt(con, 14, 39, "   ");
  con.Locate(2, 1);
}

}  // namespace

void ShowTitle(Ui& ui) {
  Console& con = ui.console();
  const int background = ui.Scheme().statusBackground;
  const int bannerForeground = ui.Pick(0, 7);
  const int logoForeground = ui.Pick(15, 7);

  con.SetColor(14, background);
  GrowFirstLetter(ui);
  for (int k = kLetterCount; k >= 3; --k) {
    TypeInLetter(con, k);
    SlideToPlace(con, k);
  }
  TypeInLetter(con, 2);
  ScrollInBanner(ui, bannerForeground);

  con.SetColor(logoForeground, background);
  PrintLogo(con);

  const ScreenSave underPrompt = ui.SaveRect(15, 67, 10, 20);
  con.SetColor(14, background);
  ui.CenterText(19, kPrompt);

  RunMarquee(ui);
  ClearMarquee(con);
  ui.RestoreRect(15, 67, 10, 20, underPrompt);

  con.SetColor(15, background);
  PrintAt(con, 2, 77, "tm");
  con.Refresh();
}

void LogoFarewell(Ui& ui) {
  Console& con = ui.console();
  const int background = ui.Pick(3, 0);
  con.SetColor(-1, background);
  PrintAt(con, 2, 77, "  ");
  con.SetColor(14, background);
  con.HideCursor();
  PrintLogo(con);

  SlideUnderFirst(con, 2, kLetterRows - 1);
  for (int k = 3; k <= 8; ++k) SlideAway(con, k, kLetterRows - 1);
  SlideAway(con, 9, kLetterRows);
  WipeBehindFirstLetter(con);

  ShrinkFirstLetter(ui);
  DrawCurtain(con);
  Sparkle(con);
  con.Refresh();
}

}  // namespace sw
