/*
 * Runs the whole program on scripted keys in a temporary directory and then checks the exit code,
 * the files left behind, the screen and the card table. SetUp installs the default files and
 * replaces the data file selection with a fixed choice, so a test need only write the card file,
 * queue the keys and start the run. That order matters, because the run reads both as it goes. A
 * script that stops before quitting also ends the run, which lets a test look at the state reached
 * so far.
 */
#include "app/main_flow.h"

#include <gtest/gtest.h>

#include "app/wiring.h"
#include "platform/failure.h"

#include "text/convert.h"
#include "data/card_file.h"
#include "data/value_history.h"
#include "records.h"
#include "test_program.h"

namespace sw {
namespace {

using test::TestProgram;

// Results can be joined with + to make a longer file. The name follows from the number, as in
// Player5 for card 5, so a mixed-up record shows in a comparison.
std::string CardBytes(int number, int quantity, double high) {
  return test::FileOf({test::Card(number, "Player" + std::to_string(number), quantity, high, 0)});
}

struct MainFlowTest : ::testing::Test {
  TestProgram t;
  void SetUp() override {
    t.InstallDefaults();
    // With the selection made here, the key scripts need no keys for choosing a file.
    t.program.selectDataFile = [](Program& p) {
      p.selection.cardType = "BASEBALL";
      p.selection.cardTypeCode = "BSBL";
      p.selection.manufacturer = FixedText("TOPPS", 12);
      p.selection.year = "1987";
      p.selection.fileName = "TOPSBSBL.D87";
    };
  }
  int Run() { return RunProgram(t.program); }
};

TEST_F(MainFlowTest, BrowsingAndQuittingLeavesTheFileByteIdentical) {
  std::string file = CardBytes(5, 1, 2) + CardBytes(9, 2, 1.25) + CardBytes(12, 0, 3) + "xy";
  t.dir.Write("TOPSBSBL.D87", file);
  // From card 1, two steps down reach card 3 and one up goes back to card 2.
  t.Keys(" " " " "{DOWN}{DOWN}{UP}{END}{HOME}QY");  // a key for the part record's notice
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(t.dir.Read("TOPSBSBL.D87"), file);
  EXPECT_TRUE(t.dir.Temporaries().empty());
}

TEST_F(MainFlowTest, NavigationWrapsRoundTheFile) {
  t.dir.Write("TOPSBSBL.D87", CardBytes(5, 1, 2) + CardBytes(9, 2, 1.25) + CardBytes(12, 0, 3));
  t.Keys(" " "{UP}");  // from card 1 to the last card; then the script ends
  Run();
  EXPECT_EQ(t.program.cards.current, 3);
  // Rows 11 and 12 show Record and Total, so the third of three cards reads 3 in both.
  EXPECT_EQ(t.Text(11, 69, 3), " 3 ");
  EXPECT_EQ(t.Text(12, 69, 3), " 3 ");
}

TEST_F(MainFlowTest, YearTextInFileInfo) {
  // 1950 is the earliest year shown as a number, 1949 falls just below it, and a text that is no
  // number is shown unchanged. The padding to six columns would expose leftovers.
  struct Case {
    const char* year;
    const char* shown;
  } cases[] = {{"1950", "1950  "}, {"1949", "n/a   "}, {"<RARE>", "<RARE>"}};
  for (const auto& c : cases) {
    TestProgram t2;
    t2.InstallDefaults();
    t2.Keys(" ");
    t2.dir.Write("TOPSBSBL.D49", CardBytes(1, 1, 1));
    std::string year = c.year;
    t2.program.selectDataFile = [year](Program& p) {
      p.selection.cardType = "BASEBALL";
      p.selection.year = year;
      p.selection.fileName = "TOPSBSBL.D49";
    };
    RunProgram(t2.program);
    EXPECT_EQ(t2.Text(10, 70, 6), c.shown) << c.year;
  }
}

TEST_F(MainFlowTest, QuantityChangeIsSavedWhenLeaving) {
  t.dir.Write("TOPSBSBL.D87", CardBytes(5, 1, 2) + CardBytes(9, 2, 1.25));
  // Down moves to card 9, and + raises its quantity from 2 to 3.
  t.Keys(" " "{DOWN}+{ALT+Q}");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(t.dir.Read("TOPSBSBL.D87"), CardBytes(5, 1, 2) + CardBytes(9, 3, 1.25));
}

TEST_F(MainFlowTest, AMissingSettingsFileEndsWithoutTouchingTheFiles) {
  std::filesystem::remove(t.dir.File("SW_USER.DAT"));
  std::string set = t.dir.Read("USERDEF1.DAT");
  t.Keys(" x");  // past the title; a key for the handler's message
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(t.dir.Read("USERDEF1.DAT"), set);
  EXPECT_FALSE(t.dir.Exists("SW_USER.DAT"));
}

TEST_F(MainFlowTest, HangupSavesWhatWasHeldInMemory) {
  t.dir.Write("TOPSBSBL.D87", CardBytes(5, 1, 2));
  t.Keys(" " "+");
  t.backend.HangUpAtEnd();
  EXPECT_EQ(Run(), 129);
  EXPECT_EQ(t.dir.Read("TOPSBSBL.D87"), CardBytes(5, 2, 2));
  // The quiet save records the file's values too.
  ValueHistory history = ReadValueHistory(t.dir.path());
  // Stops the test on an empty history, since the next line indexes the first entry.
  ASSERT_EQ(history.lines.size(), 1u);
  EXPECT_EQ(history.lines[0].values.copies, 2);
}

// A shell during which the open card file goes missing.
struct FileLosingShell : Shell {
  explicit FileLosingShell(DiskServices& disk) : disk(disk) {}
  int Run(const std::string&) override {
    // The shell itself reports success, so the trouble must come from the card file.
    disk.FailOn(kFileNotFound, "TOPSBSBL.D87", "no such file");
    return 0;
  }
  DiskServices& disk;
};

TEST_F(MainFlowTest, AFailureThatClosedTheFileEntersTheWorkspaceAgain) {
  t.dir.Write("TOPSBSBL.D87", CardBytes(5, 1, 2) + CardBytes(9, 2, 1.25));
  FileLosingShell shell(t.disk);
  // This is a second program on the same services, so the screens and the selection set up for
  // t.program have to be wired again.
  Program program({t.con, t.sound, t.printer, t.disk, shell}, "");
  WireScreens(program);
  program.selectDataFile = t.program.selectDataFile;
  // Past the title, the shell, a key for the handler's message; then the
  // file is open again with its cards, and QUIT leaves it.
  t.Keys(" " "{ALT+X}" "x" "{END}" "QY");
  EXPECT_EQ(RunProgram(program), 0);
  EXPECT_EQ(program.cards.Count(), 2);
  // {END} was pressed after the failure, so standing on card 2 shows that both cards were loaded
  // again.
  EXPECT_EQ(program.cards.current, 2);
  EXPECT_EQ(t.dir.Read("TOPSBSBL.D87"), CardBytes(5, 1, 2) + CardBytes(9, 2, 1.25));
}

}  // namespace
}  // namespace sw
