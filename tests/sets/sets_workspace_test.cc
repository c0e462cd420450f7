#include "sets/sets_workspace.h"

#include <gtest/gtest.h>

#include "app/error_handler.h"
#include "console/failure.h"
#include "sets/sets_screen.h"
#include "sets_fixture.h"

namespace sw {
namespace {

using test::kRefuseTones;
using test::kSetFileName;
using test::MakeSet;
using test::OpenSets;
using test::ReadSetFile;
using test::RunKey;
using test::SetFileBytes;
using test::TestProgram;

const std::vector<ToneEvent> kClick = {{200, 0.05}};

std::string Alt(char letter) { return ExtendedKey(AltScanCode(letter)); }

std::vector<SetRecord> Sets(int count) {
  std::vector<SetRecord> sets;
  for (int i = 1; i <= count; ++i) sets.push_back(MakeSet(std::to_string(1960 + i), 1, 2));
  return sets;
}

TEST(SetsWindowTest, LabelsAreDrawnWithoutValues) {
  for (bool mixed : {false, true}) {
    SCOPED_TRACE(mixed ? "mixed" : "one manufacturer");
    TestProgram t;
    t.program.selection.manufacturer = mixed ? "" : FixedText("TOPPS", 12);
    DrawSetsWindow(t.program);
    EXPECT_EQ(t.Text(10, 30, 8), "\xB4 SETs \xC3");
    const char* labels[] = {"Mfg.:              ", "Year:      <<<<<<<<",
                            "Note:              ", "Beg.#     End.#    ",
                            "                   ", ">>>>>> Quantity:   ",
                            ">>>>>> LO $        ", ">>>>>> HI $        "};
    for (int row = 11; row <= 18; ++row)
      EXPECT_EQ(t.Text(row, 31, 19), labels[row - 11]) << "row " << row;
    EXPECT_EQ(t.Attr(11, 31), Attribute(mixed ? 11 : 14, 1));
    EXPECT_EQ(t.Attr(11, 35), Attribute(11, 1));
    EXPECT_EQ(t.Attr(12, 31), Attribute(11, 1));
  }
}

TEST(SetsWindowTest, TheWorkspaceOpensOnSetOneWithItsFileInfo) {
  TestProgram t;
  t.program.selection.cardType = "baseball";
  t.program.selection.isSetFile = true;
  t.program.selection.manufacturer = FixedText("TOPPS", 12);
  t.program.selection.fileName = kSetFileName;
  t.dir.Write(kSetFileName, SetFileBytes({MakeSet("1989", 2, 25, "1", "660", "TOPPS", 12.5,
                                                  "factory"),
                                          MakeSet("1990", 1, 100000)}));
  SetsSession session;
  EXPECT_THROW(RunSetsWorkspace(t.program, session), KeyScriptEnded);

  EXPECT_EQ(t.Text(11, 37, 12), "TOPPS       ");
  EXPECT_EQ(t.Text(12, 37, 4), "1989");
  EXPECT_EQ(t.Text(13, 37, 13), "factory      ");
  EXPECT_EQ(t.Text(14, 37, 3), "  1");
  EXPECT_EQ(t.Text(14, 47, 3), "660");
  EXPECT_EQ(t.Text(16, 48, 2), " 2");
  EXPECT_EQ(t.Text(17, 42, 8), "   12.50");
  EXPECT_EQ(t.Text(18, 42, 8), "   25.00");
  EXPECT_EQ(t.Attr(12, 37), Attribute(14, 1));
  EXPECT_EQ(t.Text(11, 69, 5), " 1   ");
  EXPECT_EQ(t.Text(12, 69, 5), " 2   ");
  EXPECT_EQ(t.Text(13, 69, 8), "-----.--");  // 2 x 25 + 100000
  EXPECT_EQ(Trim(t.Row(24)), "[ALT+C] = Create Report      [ALT+P] = Print/View Report");

  // An amount too large for the picture is shown without spilling over.
  ShowSet(t.program, t.program.sets.At(2), 2, 2);
  EXPECT_EQ(t.Text(18, 42, 9), "-----.-- ");
}

TEST(SetsNavigationTest, MovesWrapAroundAndPagesNeedTenSets) {
  struct Case {
    std::string key;
    int count, start, shown;
    bool moves;
  } cases[] = {
      {ExtendedKey(scan::Up), 3, 1, 3, true},    {ExtendedKey(scan::Down), 3, 3, 1, true},
      {ExtendedKey(scan::PgDn), 9, 1, 1, false}, {ExtendedKey(scan::PgUp), 9, 5, 5, false},
      {ExtendedKey(scan::PgDn), 10, 5, 5, true}, {ExtendedKey(scan::PgUp), 12, 3, 5, true},
      {ExtendedKey(scan::Home), 5, 4, 1, true},  {ExtendedKey(scan::End), 5, 2, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key[1]) + " from " + std::to_string(c.start) + " of " +
                 std::to_string(c.count));
    TestProgram t;
    OpenSets(t, Sets(c.count));
    t.program.sets.current = c.start;
    SetsSession session;
    EXPECT_TRUE(RunKey(t, session, c.key));
    EXPECT_EQ(t.program.sets.current, c.shown);
    EXPECT_EQ(t.sound.Made(), c.moves ? kClick : std::vector<ToneEvent>{});
    if (c.moves) {
      EXPECT_EQ(t.Text(11, 69, 5), BareNumber(c.shown) + "  ");
      EXPECT_EQ(t.Text(12, 37, 4), std::to_string(1960 + c.shown));
    }
  }
}

TEST(SetsNavigationTest, SoundSwitchSilencesMovesButNotTheQuantityClick) {
  TestProgram t("/S");
  OpenSets(t, Sets(3));
  SetsSession session;
  RunKey(t, session, ExtendedKey(scan::Down));
  EXPECT_EQ(t.program.sets.current, 2);
  EXPECT_TRUE(t.sound.Made().empty());
  RunKey(t, session, "+");
  EXPECT_EQ(t.sound.Made(), kClick);
}

TEST(SetsQuantityTest, PlusAndMinusWrapAndReachTheFileAtOnce) {
  struct Case {
    std::string key;
    int quantity, expected;
    const char* total;  // set 2 adds 3 x 10.00
  } cases[] = {
      {"+", 99, 0, "30.00   "},
      {"+", 98, 99, "277.50  "},
      {"+", 5, 6, "45.00   "},
      {"-", 0, 99, "277.50  "},
      {"-", 1, 0, "30.00   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " on " + std::to_string(c.quantity));
    TestProgram t;
    OpenSets(t, {MakeSet("1989", c.quantity, 2.5), MakeSet("1990", 3, 10)});
    SetsSession session;
    RunKey(t, session, c.key);
    EXPECT_EQ(ReadSetFile(t.dir, kSetFileName)[0].quantity, c.expected);
    EXPECT_DOUBLE_EQ(t.program.sets.totalValue, 30 + c.expected * 2.5);
    EXPECT_EQ(t.Text(13, 69, 8), c.total);
    EXPECT_EQ(t.Text(16, 48, 2), Picture(c.expected, "##"));
    EXPECT_FALSE(t.program.sets.changed);
  }
}

TEST(SetsCommandTest, KeysWithoutACommandOnlyBeep) {
  for (std::string key : {std::string("Z"), std::string("M"), Alt('L'), Alt('X'),
                          ExtendedKey(scan::F1)}) {
    TestProgram t;
    OpenSets(t, Sets(3));
    ScreenMemory before = t.con.Memory();
    SetsSession session;
    EXPECT_TRUE(RunKey(t, session, key));
    EXPECT_EQ(t.sound.Made(), kRefuseTones);
    EXPECT_EQ(t.con.Memory(), before);
  }
}

TEST(SetsCommandTest, AddIsRefusedInAFullFile) {
  TestProgram t;
  OpenSets(t, Sets(kSetCapacity));
  SetsSession session;
  RunKey(t, session, "A");
  EXPECT_EQ(t.sound.Made(), kRefuseTones);
  EXPECT_EQ(t.program.sets.Count(), kSetCapacity);
}

TEST(SetsCommandTest, AnEmptyFileGoesStraightBackIntoAdding) {
  TestProgram t;
  t.program.selection = {.cardType = "BASEBALL", .cardTypeCode = "BSBL",
                         .manufacturer = FixedText("TOPPS", 12), .year = "SETs",
                         .fileName = kSetFileName, .isSetFile = true};
  t.Keys("{ESC}");
  SetsSession session;
  EXPECT_THROW(RunSetsWorkspace(t.program, session), KeyScriptEnded);
  EXPECT_EQ(t.Text(2, 5, 7), "\xB4 ADD \xC3");  // the add form again after Esc
  EXPECT_EQ(t.program.sets.Count(), 0);
  EXPECT_TRUE(t.dir.Exists(kSetFileName));
  EXPECT_EQ(t.dir.Read(kSetFileName), "");
}

TEST(SetsCommandTest, TheNameEditMenuOpensOverTheSetsScreenAndCloses) {
  TestProgram t("/S");
  t.LoadDefaults();
  OpenSets(t, Sets(2));
  ScreenMemory before = t.con.Memory();
  SetsSession session;
  t.Keys("{ESC}");
  EXPECT_TRUE(RunKey(t, session, "N"));
  EXPECT_EQ(t.con.Memory(), before);

  EXPECT_THROW(RunKey(t, session, "N"), KeyScriptEnded);
  EXPECT_NE(t.Row(4).find("NAME/EDIT User-Definables"), std::string::npos);
}

TEST(SetsQuitTest, OnlyYAndNAnswerAndNRestoresTheScreen) {
  TestProgram t("/S");
  OpenSets(t, Sets(3));
  ScreenMemory before = t.con.Memory();
  t.Keys("X{ESC}");
  SetsSession session;
  EXPECT_THROW(RunKey(t, session, "Q"), KeyScriptEnded);
  EXPECT_EQ(t.Text(11, 16, 15), "\xB4 QUIT to DOS \xC3");
  EXPECT_EQ(t.Text(12, 18, 45), "[Y] - Yes, I want to leave this fine program.");
  EXPECT_EQ(t.Text(13, 18, 36), "[N] - No, I hit that key by mistake.");
  EXPECT_TRUE(t.sound.Made().empty());  // other keys are ignored without a tone

  TestProgram u("/S");
  OpenSets(u, Sets(3));
  before = u.con.Memory();
  u.Keys("n");
  EXPECT_TRUE(RunKey(u, session, "\x1b"));
  EXPECT_EQ(u.con.Memory(), before);
}

TEST(SetsQuitTest, RisingTonesWhenSoundIsOn) {
  TestProgram t;
  OpenSets(t, Sets(1));
  t.Keys("n");
  SetsSession session;
  RunKey(t, session, "Q");
  const auto& tones = t.sound.Made();
  ASSERT_EQ(tones.size(), 161u);
  EXPECT_EQ(tones.front(), (ToneEvent{800, 0.05}));
  EXPECT_EQ(tones.back(), (ToneEvent{2400, 0.05}));
}

TEST(SetsQuitTest, YesAndAltQSaveTheChangedTableAndEndTheProgram) {
  for (bool ask : {true, false}) {
    SCOPED_TRACE(ask ? "QUIT" : "ALT+Q");
    TestProgram t;
    std::vector<SetRecord> sets = Sets(3);
    OpenSets(t, sets);
    SetsSession session;
    t.Keys("y");
    RunKey(t, session, "D");
    t.Keys("y");
    try {
      RunKey(t, session, ask ? "Q" : Alt('Q'));
      ADD_FAILURE() << "the program went on";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status(), 0);
    }
    EXPECT_EQ(t.dir.Read(kSetFileName), SetFileBytes({sets[1], sets[2]}));
    EXPECT_TRUE(t.dir.Temporaries().empty());
    EXPECT_EQ(t.backend.KeysLeft(), ask ? 0u : 1u);
  }
}

TEST(SetsReportKeysTest, FileIsSavedClosedAndOpenedAgainAroundTheReport) {
  TestProgram t("/S");
  std::vector<SetRecord> sets = Sets(3);
  OpenSets(t, sets);
  t.program.sets.current = 2;
  bool ran = false;
  t.program.createReport = [&](Program& p) {
    ran = true;
    EXPECT_FALSE(p.disk.IsOpen(1));
    EXPECT_EQ(t.dir.Read(kSetFileName), SetFileBytes({sets[0], sets[2]}));
  };
  SetsSession session;
  t.Keys("y");
  RunKey(t, session, "D");
  EXPECT_FALSE(RunSetCommand(t.program, session, Alt('C')));
  EXPECT_TRUE(ran);
  EXPECT_EQ(t.program.sets.Count(), 0);
  EXPECT_EQ(t.Text(10, 30, 8), "\xB4 SETs \xC3");

  // Without a report screen in the program the key only beeps.
  t.sound.ForgetMade();
  EXPECT_TRUE(RunSetCommand(t.program, session, Alt('P')));
  EXPECT_EQ(t.sound.Made(), kRefuseTones);
}

TEST(SetsReportKeysTest, TheWorkspaceShowsSetOneAgainWithItsTotal) {
  TestProgram t;
  t.program.selection = {.cardType = "BASEBALL", .cardTypeCode = "BSBL",
                         .manufacturer = FixedText("TOPPS", 12), .year = "SETs",
                         .fileName = kSetFileName, .isSetFile = true};
  t.dir.Write(kSetFileName, SetFileBytes({MakeSet("1961", 1, 2), MakeSet("1962", 2, 3)}));
  int reports = 0;
  t.program.printViewReports = [&](Program&) { ++reports; };
  t.Keys("{END}{ALT+P}");
  SetsSession session;
  EXPECT_THROW(RunSetsWorkspace(t.program, session), KeyScriptEnded);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(t.program.sets.Count(), 2);
  EXPECT_EQ(t.Text(11, 69, 3), " 1 ");
  EXPECT_EQ(t.Text(12, 37, 4), "1961");
  EXPECT_EQ(t.Text(13, 69, 8), "8.00    ");
}

TEST(SetsFailureTest, APrinterFailureKeepsTheTableAndTheOpenFile) {
  TestProgram t("/S");
  InstallErrorHandler(t.program);
  std::vector<SetRecord> sets = Sets(3);
  t.program.selection = {.cardType = "BASEBALL", .cardTypeCode = "BSBL",
                         .manufacturer = FixedText("TOPPS", 12), .year = "SETs",
                         .fileName = kSetFileName, .isSetFile = true};
  t.dir.Write(kSetFileName, SetFileBytes(sets));
  t.printer.FailNext(kOutOfPaper);
  // Delete set 1, print all (the printer fails; a key), raise the set shown.
  t.Keys("Dy" "PA " " " "+");
  SetsSession session;
  EXPECT_THROW(RunSetsWorkspace(t.program, session), KeyScriptEnded);
  EXPECT_NE(t.Row(24).find("[ALT+C] = Create Report"), std::string::npos);
  EXPECT_EQ(t.Text(10, 30, 8), "\xB4 SETs \xC3");  // drawn again after the wipe
  EXPECT_EQ(t.Text(12, 37, 4), "1962");
  EXPECT_EQ(t.Text(16, 48, 2), " 2");

  t.Keys("y");
  EXPECT_THROW(RunKey(t, session, "Q"), ProgramEnd);
  SetRecord raised = sets[1];
  raised.quantity = 2;
  EXPECT_EQ(t.dir.Read(kSetFileName), SetFileBytes({raised, sets[2]}));
}

TEST(SetsFailureTest, AHangupSavesAChangedTable) {
  TestProgram t;
  std::vector<SetRecord> sets = Sets(3);
  OpenSets(t, sets);
  SetsSession session;
  t.Keys("y");
  RunKey(t, session, "D");
  t.program.selection.fileName.clear();  // half way through Change FILE "O"
  t.program.selection.isSetFile = false;
  SaveOpenSetFile(t.program);
  EXPECT_EQ(t.dir.Read(kSetFileName), SetFileBytes({sets[1], sets[2]}));

  t.program.sets.MarkChanged();  // the file is closed now: nothing to save
  t.dir.Write(kSetFileName, "");
  SaveOpenSetFile(t.program);
  EXPECT_EQ(t.dir.Read(kSetFileName), "");
}

}  // namespace
}  // namespace sw
