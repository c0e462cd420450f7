/*
 * Runs the sets workspace with scripted keys against a screen held in memory and a set file in a
 * temporary directory. Some tests start the whole workspace, which ends with KeyScriptEnded once
 * it wants a key the script does not hold; others open a table and send it single commands. Keys
 * that a command reads for itself, such as the answer to a question, are queued before that
 * command runs. Many of the checks concern when the table in memory reaches the disk.
 */
#include "sets/sets_workspace.h"

#include <gtest/gtest.h>

#include "app/error_handler.h"
#include "platform/keys.h"
#include "platform/failure.h"
#include "data/value_history.h"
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
using test::FileOf;
using test::ExpectShown;
using test::TestProgram;



// The years run 1961, 1962 and so on, so a year is enough to tell which set is shown or has
// survived. Each set has quantity 1 and a HI price of 2.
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
    DrawSetsWindow(SetContextOf(t.program));
    EXPECT_EQ(t.Text(10, 30, 8), "\xB4 SETs \xC3");
    const char* labels[] = {"Mfg.:              ", "Year:      <<<<<<<<",
                            "Note:              ", "Beg.#     End.#    ",
                            "                   ", ">>>>>> Quantity:   ",
                            ">>>>>> LO $        ", ">>>>>> HI $        "};
    for (int row = 11; row <= 18; ++row)
      EXPECT_EQ(t.Text(row, 31, 19), labels[row - 11]) << "row " << row;
    // Column 31 is the M of Mfg., drawn in 14 for one manufacturer and in 11 for a mixed file;
    // column 35 is its colon, which is 11 in both cases.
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
  t.dir.Write(kSetFileName, FileOf({MakeSet("1989", 2, 25, "1", "660", "TOPPS", 12.5,
                                                  "factory"),
                                          MakeSet("1990", 1, 100000)}));
  // No keys are queued, so the workspace stops at its first wait for a key and leaves the screen
  // as opening drew it.
  EXPECT_THROW(RunSetsWorkspace(SetContextOf(t.program)), KeyScriptEnded);

  ExpectShown(t, {{11, 37, "TOPPS       "},
                  {12, 37, "1989"},
                  {13, 37, "factory      "},
                  {14, 37, "  1"},
                  {14, 47, "660"},
                  {16, 48, " 2"},
                  {17, 42, "   12.50"},
                  {18, 42, "   25.00"}});
  EXPECT_EQ(t.Attr(12, 37), Attribute(14, 1));
  EXPECT_EQ(t.Text(11, 69, 5), " 1   ");
  EXPECT_EQ(t.Text(12, 69, 5), " 2   ");
  // The sum 100050.00 needs nine characters and the field has eight, so dashes stand in its place.
  EXPECT_EQ(t.Text(13, 69, 8), "-----.--");  // 2 x 25 + 100000
  EXPECT_EQ(Trim(t.Row(24)), "[ALT+C] = Create Report      [ALT+P] = Print/View Report");

  // An amount too large for the picture is shown without spilling over.
  ShowSet(SetContextOf(t.program), t.program.sets.At(2), 2, 2);
  EXPECT_EQ(t.Text(18, 42, 9), "-----.-- ");
}

// The card workspace's own keys mean nothing here (the keys of neither
// workspace are in tests/workspace/command_loop_test.cc).
TEST(SetsCommandTest, KeysOfTheCardWorkspaceOnlyBeep) {
  for (std::string key : {std::string("M"), key::Alt('L'), key::Alt('X'), key::Alt('U')}) {
    TestProgram t;
    OpenSets(t, Sets(3));
    ScreenMemory before = t.con.Memory();
    EXPECT_TRUE(RunKey(t, key));
    EXPECT_EQ(t.sound.Made(), kRefuseTones);
    EXPECT_EQ(t.con.Memory(), before);
  }
}

TEST(SetsCommandTest, AnEmptyFileGoesStraightBackIntoAdding) {
  TestProgram t;
  t.program.selection = {.cardType = "BASEBALL", .cardTypeCode = "BSBL",
                         .manufacturer = FixedText("TOPPS", 12), .year = "SETs",
                         .fileName = kSetFileName, .isSetFile = true};
  t.Keys("{ESC}N");
  // Nothing wrote the file beforehand, so its existence afterwards, with no bytes in it, comes
  // from this run.
  EXPECT_THROW(RunSetsWorkspace(SetContextOf(t.program)), KeyScriptEnded);
  EXPECT_EQ(t.Text(2, 5, 7), "\xB4 ADD \xC3");  // the add form again after Esc, N
  EXPECT_EQ(t.program.sets.Count(), 0);
  EXPECT_TRUE(t.dir.Exists(kSetFileName));
  EXPECT_EQ(t.dir.Read(kSetFileName), "");
}

TEST(SetsCommandTest, TheNameEditMenuOpensOverTheSetsScreenAndCloses) {
  TestProgram t("/S");
  t.LoadDefaults();
  OpenSets(t, Sets(2));
  ScreenMemory before = t.con.Memory();
  // The menu reads this Esc from inside the N command. The second N finds the script empty and
  // stops with the menu still open, which is what lets row 4 be inspected.
  t.Keys("{ESC}");
  EXPECT_TRUE(RunKey(t, "N"));
  EXPECT_EQ(t.con.Memory(), before);

  EXPECT_THROW(RunKey(t, "N"), KeyScriptEnded);
  EXPECT_NE(t.Row(4).find("NAME/EDIT User-Definables"), std::string::npos);
}

TEST(SetsReportKeysTest, FileIsSavedClosedAndOpenedAgainAroundTheReport) {
  TestProgram t("/S");
  std::vector<SetRecord> sets = Sets(3);
  OpenSets(t, sets);
  t.program.sets.current = 2;
  bool ran = false;
  // The callback looks at the disk while the command is still in progress: by then the deletion
  // must be written and file 1 closed, or a report would find the old records on disk.
  t.program.createReport = [&](Program& p) {
    ran = true;
    EXPECT_FALSE(p.disk.IsOpen(1));
    EXPECT_EQ(t.dir.Read(kSetFileName), FileOf({sets[0], sets[2]}));
  };
  t.Keys("y");
  RunKey(t, "D");
  EXPECT_EQ(RunSetCommand(SetContextOf(t.program), key::Alt('C')), AfterCommand::kLeaveFile);
  EXPECT_TRUE(ran);
  // The command leaves the table empty; reading the file in again is left to RunSetsWorkspace, as
  // the next test shows.
  EXPECT_EQ(t.program.sets.Count(), 0);
  EXPECT_EQ(t.Text(10, 30, 8), "\xB4 SETs \xC3");

  // Without a report screen in the program the key only beeps.
  t.program.printViewReports = nullptr;
  t.sound.ForgetMade();
  EXPECT_EQ(RunSetCommand(SetContextOf(t.program), key::Alt('P')), AfterCommand::kStay);
  EXPECT_EQ(t.sound.Made(), kRefuseTones);
}

TEST(SetsReportKeysTest, TheWorkspaceShowsSetOneAgainWithItsTotal) {
  TestProgram t;
  t.program.selection = {.cardType = "BASEBALL", .cardTypeCode = "BSBL",
                         .manufacturer = FixedText("TOPPS", 12), .year = "SETs",
                         .fileName = kSetFileName, .isSetFile = true};
  t.dir.Write(kSetFileName, FileOf({MakeSet("1961", 1, 2), MakeSet("1962", 2, 3)}));
  int reports = 0;
  t.program.printViewReports = [&](Program&) { ++reports; };
  // End moves to set 2 first, so seeing 1961 afterwards proves that the workspace started over on
  // set 1. The total is 1 x 2 + 2 x 3 = 8.00.
  t.Keys("{END}{ALT+P}");
  EXPECT_THROW(RunSetsWorkspace(SetContextOf(t.program)), KeyScriptEnded);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(t.program.sets.Count(), 2);
  ExpectShown(t, {{11, 69, " 1 "},
                  {12, 37, "1961"},
                  {13, 69, "8.00    "}});
}

TEST(SetsFailureTest, APrinterFailureKeepsTheTableAndTheOpenFile) {
  TestProgram t("/S");
  InstallErrorHandler(t.program);
  std::vector<SetRecord> sets = Sets(3);
  t.program.selection = {.cardType = "BASEBALL", .cardTypeCode = "BSBL",
                         .manufacturer = FixedText("TOPPS", 12), .year = "SETs",
                         .fileName = kSetFileName, .isSetFile = true};
  t.dir.Write(kSetFileName, FileOf(sets));
  t.printer.FailNext(kOutOfPaper);
  // Delete set 1, print all (the printer fails; a key), raise the set shown.
  t.Keys("Dy" "PA " " " "+");
  // The delete leaves 1962 and 1963 with 1962 shown, and the last key raises its quantity from 1
  // to 2. Had the failure led to the file being read again, 1961 would be back.
  EXPECT_THROW(RunSetsWorkspace(SetContextOf(t.program)), KeyScriptEnded);
  EXPECT_NE(t.Row(24).find("[ALT+C] = Create Report"), std::string::npos);
  EXPECT_EQ(t.Text(10, 30, 8), "\xB4 SETs \xC3");  // drawn again after the wipe
  EXPECT_EQ(t.Text(12, 37, 4), "1962");
  EXPECT_EQ(t.Text(16, 48, 2), " 2");

  t.Keys("y");
  EXPECT_THROW(RunKey(t, "Q"), ProgramEnd);
  SetRecord raised = sets[1];
  raised.quantity = 2;
  EXPECT_EQ(t.dir.Read(kSetFileName), FileOf({raised, sets[2]}));
}

TEST(SetsFailureTest, AHangupSavesAChangedTable) {
  TestProgram t;
  std::vector<SetRecord> sets = Sets(3);
  OpenSets(t, sets);
  t.Keys("y");
  RunKey(t, "D");
  // With the name and the flag gone from the selection, the save must still reach the file that is
  // open, so it cannot take its target from the selection.
  t.program.selection.fileName.clear();  // half way through Change FILE "O"
  t.program.selection.isSetFile = false;
  SaveOpenSetFile(SetContextOf(t.program));
  EXPECT_EQ(t.dir.Read(kSetFileName), FileOf({sets[1], sets[2]}));
  EXPECT_EQ(ReadValueHistory(t.dir.path()).lines.at(0).values.records, 2);

  t.program.sets.MarkChanged();  // the file is closed now: nothing to save
  t.dir.Write(kSetFileName, "");
  SaveOpenSetFile(SetContextOf(t.program));
  EXPECT_EQ(t.dir.Read(kSetFileName), "");
}

}  // namespace
}  // namespace sw

namespace sw {
namespace {

// Once a delete or a sort has moved the sets away from their records, a
// set written at once would land on another set's record: if the program
// then died before the final save, a set nobody touched would be lost.
TEST(SetsAtOnceTest, AfterADeleteOrASortNothingIsWrittenUntilTheSave) {
  // The sets start as 1999, 1961, 1970 with the first one current. After deleting it, 1970 stands
  // at place 2, where the file still has 1961; after sorting, 1999 stands at place 3, where the
  // file has 1970. A write by place would destroy those records, so the file must stay byte for
  // byte the same until the save.
  struct Case {
    const char* name;
    const char* firstKeys;  // the keys of the command that moves the sets
    std::string first;
    const char* thenKeys;
    std::string then;
  } cases[] = {
      {"delete, then + on the last", "y", "D", "", "+"},
      {"delete, then add", "y", "D", "1995{F10}", "A"},
      {"delete, then edit", "y", "D", "{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}9{F10}", "E"},
      {"sort by year, then +", "{DOWN}{F10}", "S", "", "+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t("/S");
    std::vector<SetRecord> sets = {MakeSet("1999", 1, 2), MakeSet("1961", 1, 2),
                                   MakeSet("1970", 1, 2)};
    OpenSets(t, sets);
    t.Keys(c.firstKeys);
    RunKey(t, c.first);
    // Without this check the case could pass for the wrong reason: if the first command had moved
    // nothing, an unchanged file would prove nothing.
    ASSERT_TRUE(t.program.sets.changed);
    RunKey(t, ExtendedKey(scan::End));
    t.Keys(c.thenKeys);
    RunKey(t, c.then);
    // The program dies here, before the final save.
    EXPECT_EQ(t.dir.Read(kSetFileName), FileOf(sets));
    // The save on leaving writes the whole table, the last change included.
    SaveSetFile(t.disk, t.program.sets, kSetFileName);
    EXPECT_EQ(ReadSetFile(t.dir, kSetFileName), t.program.sets.records);
  }
}

}  // namespace
}  // namespace sw
