/*
 * Checks the title screen from its block letters to the farewell, on a display held in memory. The
 * first tests take the letter drawings as the basis and derive the logo lines from them; later
 * ones run ShowTitle and compare the screen with the same drawings. ShowTitle returns only on a
 * space bar pressed once the marquee runs, so every script that should finish needs one after the
 * type-ahead. CountingClock and PolledKeys work together to measure the timed marquee: the clock
 * counts sleeps and the keyboard notes that count at each poll.
 */
#include "app/title.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets/block_letters.h"
#include "platform/failure.h"
#include "platform/memory_display.h"
#include "memory_screen.h"
#include "screen/ui.h"

namespace sw {
namespace {

bool IsBoxOrBlank(char c) {
  // char may be signed, which would make box-drawing codes negative and fail the range check.
  auto code = static_cast<uint8_t>(c);
  return c == ' ' || (code >= 179 && code <= 218);
}

TEST(BlockLettersTest, LettersAreBoxDrawingsOfTheirShape) {
  for (int k = 1; k <= kLetterCount; ++k) {
    SCOPED_TRACE("letter " + std::to_string(k));
    const LetterDrawing& letter = BlockLetter(k);
    for (const std::string& row : letter) {
      ASSERT_EQ(row.size(), 8u);
      for (char c : row) EXPECT_TRUE(IsBoxOrBlank(c)) << static_cast<int>(static_cast<uint8_t>(c));
    }
    for (int r = 0; r < 5; ++r) EXPECT_NE(letter[r], std::string(8, ' '));
    // Only the first and last letters reach into the sixth row; the others must leave it blank.
    bool tall = k == 1 || k == kLetterCount;
    EXPECT_EQ(letter[5] == std::string(8, ' '), !tall);
  }
}

TEST(BlockLettersTest, LogoLinesStarsAndBannerFollowFromTheLetters) {
  // A line is one blank and nine letters of 8 columns, 1 + 72 = 73, so the fifth letter starts at
  // index 1 + 8 * 4 = 33.
  for (int n = 1; n <= 5; ++n) {
    ASSERT_EQ(LogoLine(n).size(), 73u);
    EXPECT_EQ(LogoLine(n).substr(1 + 8 * 4, 8), BlockLetter(5)[n - 1]);
  }
  const std::string& last = LogoLine(6);
  // The sixth line is a blank, the first letter's foot and a blank (10), a bar of 54, then a blank
  // and the last letter's foot (9), again 73.
  ASSERT_EQ(last.size(), 73u);
  EXPECT_EQ(last.substr(0, 10), " " + BlockLetter(1)[5] + " ");
  EXPECT_EQ(last.substr(10, 54), std::string(54, '\xdf'));
  EXPECT_EQ(last.substr(64), " " + BlockLetter(9)[5]);

  ASSERT_EQ(StarPattern().size(), 92u);
  // Stars stand at positions 1, 6, 11 and so on up to 91.
  for (int i = 1; i <= 92; ++i) EXPECT_EQ(StarPattern()[i - 1], i % 5 == 1 ? '*' : ' ') << i;

  EXPECT_LT(Banner().size(), 80u);
  EXPECT_NE(Banner().find("STACKWISE"), std::string_view::npos);
}

// A console and toolkit whose screen is blank in the status background, as
// the start-up wipe leaves it.
struct TitleScreen : test::MemoryScreen {
  explicit TitleScreen(std::string commandLine = "", bool monochrome = false)
      : MemoryScreen(std::move(commandLine), monochrome) {
    ui.WipeScreen();
  }
};

TEST(TitleTest, FinalScreenShowsLettersInPlaceTmAndBanner) {
  struct Case {
    bool monochrome;
    int background, logo, banner;
  };
  for (const Case& c : {Case{false, 3, 15, 0}, Case{true, 0, 7, 7}}) {
    SCOPED_TRACE(c.monochrome ? "monochrome" : "colour");
    TitleScreen s("", c.monochrome);
    s.backend.AddKeys(" ");
    ShowTitle(s.ui);

    for (int k = 1; k <= kLetterCount; ++k) {
      // The inner letters are compared on five rows only, because the bar fills the sixth row
      // between the two tall letters.
      int rows = k == 1 || k == kLetterCount ? 6 : 5;
      for (int r = 0; r < rows; ++r)
        EXPECT_EQ(s.Text(2 + r, LetterColumn(k), 8), BlockLetter(k)[r]) << k << " row " << r;
    }
    EXPECT_EQ(s.Text(7, 14, 54), std::string(54, '\xdf'));
    EXPECT_EQ(ScreenAttribute(s.con, 4, 30), Attribute(c.logo, c.background));

    EXPECT_EQ(s.Text(2, 77, 2), "tm");
    EXPECT_EQ(ScreenAttribute(s.con, 2, 77), Attribute(15, c.background));
    EXPECT_EQ(s.Text(25, 1, static_cast<int>(Banner().size())), Banner());
    EXPECT_EQ(ScreenAttribute(s.con, 25, 3), Attribute(c.banner, c.background));

    // The marquee is cleared and the prompt's area restored.
    const std::string blankRow(80, ' ');
    EXPECT_EQ(ScreenRow(s.con, 1), blankRow);
    EXPECT_EQ(ScreenRow(s.con, 8), blankRow);
    EXPECT_EQ(ScreenRow(s.con, 19), blankRow);
    EXPECT_EQ(ScreenAttribute(s.con, 19, 30), Attribute(15, c.background));
  }
}

TEST(TitleTest, OnlyTheSpaceBarEndsTheMarqueeAndEarlyKeysAreDiscarded) {
  TitleScreen s;
  // Type-ahead is there before the keyboard is drained, while AddKeys supplies the keys that come
  // afterwards.
  s.backend.AddTypeAhead(" ");  // pressed during the letter animation
  s.backend.AddKeys("X{ENTER}{ESC}{F1} ");
  ShowTitle(s.ui);
  EXPECT_EQ(s.backend.KeysLeft(), 0u);
  EXPECT_EQ(s.Text(2, 77, 2), "tm");

  TitleScreen noSpace;
  noSpace.backend.AddTypeAhead(" ");
  noSpace.backend.AddKeys("X{ESC}");
  // Had the early space survived the drain, ShowTitle would have returned. Running out of keys
  // proves that it was dropped.
  EXPECT_THROW(ShowTitle(noSpace.ui), KeyScriptEnded);
}

// Time passes only when slept, and sleeps are counted: the real-time path
// through the marquee.
class CountingClock : public Clock {
 public:
  double Now() override { return now_; }
  void Sleep(double seconds) override {
    now_ += seconds;
    ++sleeps;
  }
  bool Instant() const override { return false; }
  std::string Today() override { return "01-01-2026"; }
  int sleeps = 0;

 private:
  double now_ = 0;
};

// Answers polls from a list and notes how many sleeps came before each.
class PolledKeys : public MemoryBackend {
 public:
  PolledKeys(const CountingClock& clock, std::vector<std::string> answers)
      : clock_(clock), answers_(std::move(answers)) {}
  std::string ReadKey(int timeout_ms) override {
    // Only a zero timeout is a poll; other reads go to the base class and are not counted.
    if (timeout_ms != 0) return MemoryBackend::ReadKey(timeout_ms);
    sleepsAtPoll.push_back(clock_.sleeps);
    // The count was pushed just before, so the first poll takes answer 0. Beyond the list, a poll
    // finds no key.
    size_t i = sleepsAtPoll.size() - 1;
    return i < answers_.size() ? answers_[i] : "";
  }
  std::vector<int> sleepsAtPoll;

 private:
  // Refers to the test's clock, which therefore has to be created before this object and outlive
  // it.
  const CountingClock& clock_;
  std::vector<std::string> answers_;
};

TEST(TitleTest, MarqueeLooksAtTheKeyboardOncePerFiveFramesAndSleepsBetween) {
  CountingClock clock;
  // The drain sees nothing, then the marquee polls "X", nothing, the space bar.
  PolledKeys backend(clock, {"", "X", "", " "});
  Console con(backend, clock);
  Sound sound;
  Ui ui(con, sound, "");
  ShowTitle(ui);

  // One drain and three marquee polls; a missing poll stops the test before the indexing below.
  ASSERT_EQ(backend.sleepsAtPoll.size(), 4u);
  // Five frames of six row steps and one closing pause each.
  EXPECT_EQ(backend.sleepsAtPoll[2] - backend.sleepsAtPoll[1], 35);
  EXPECT_EQ(backend.sleepsAtPoll[3] - backend.sleepsAtPoll[2], 35);
  EXPECT_EQ(ScreenText(con, 2, 77, 2), "tm");
}

TEST(TitleTest, TonesRiseAtTheStartAndFallAtTheEndOnlyWithSound) {
  std::vector<ToneEvent> rising, falling;
  for (int hz = 200; hz <= 1400; hz += 100) rising.push_back({double(hz), 0.5});
  for (int hz = 1400; hz >= 300; hz -= 100) falling.push_back({double(hz), 0.5});
  // The last tone is added on its own because it lasts 1, not 0.5.
  falling.push_back({200, 1});

  TitleScreen on;
  on.backend.AddKeys(" ");
  ShowTitle(on.ui);
  EXPECT_EQ(on.sound.Made(), rising);
  // Without this the farewell's tones would follow the opening ones in the list.
  on.sound.ForgetMade();
  LogoFarewell(on.ui);
  EXPECT_EQ(on.sound.Made(), falling);

  TitleScreen off("/S");
  off.backend.AddKeys(" ");
  ShowTitle(off.ui);
  LogoFarewell(off.ui);
  EXPECT_TRUE(off.sound.Made().empty());
}

TEST(TitleTest, FarewellLeavesEveryCellBlankInGreyOnBlack) {
  TitleScreen s;
  // Each cell takes two bytes, the character and then its attribute, hence the step of 2. Filling
  // all of them with X in another colour makes any cell the farewell misses stand out.
  for (int offset = 0; offset < kScreenBytes; offset += 2) {
    s.con.VideoPoke(offset, 'X');
    s.con.VideoPoke(offset + 1, 0x9E);
  }
  s.backend.AddTypeAhead("A");
  LogoFarewell(s.ui);

  for (int row = 1; row <= kRows; ++row) {
    EXPECT_EQ(ScreenRow(s.con, row), std::string(80, ' ')) << row;
    for (int column = 1; column <= kColumns; ++column)
      ASSERT_EQ(ScreenAttribute(s.con, row, column), 7) << row << "," << column;
  }
  EXPECT_EQ(s.con.CursorRow(), 2);
  EXPECT_EQ(s.con.CursorColumn(), 1);
  EXPECT_FALSE(s.con.Cursor().visible);
  EXPECT_EQ(s.backend.KeysLeft(), 1u);  // no key was read
}

}  // namespace
}  // namespace sw
