/*
 * Drives the command that swaps one set file for another, with scripted keys, and checks the
 * selection, the disk and the screen afterwards. A test opens a set file through OpenSets, queues
 * its keys, then runs either RunKey, which also redraws as the command loop does, or ChangeSetFile
 * alone. Keys have to be queued before the call because the command reads them while it runs. The
 * selection is replaced only when a new file is really taken; a cancelled change leaves it alone
 * and saves nothing.
 */
#include "sets/set_change_file.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "data/value_history.h"
#include "sets/sets_workspace.h"
#include "sets_fixture.h"

namespace sw {
namespace {

using test::kMixedSetFileName;
using test::kSetFileName;
using test::MakeSet;
using test::OpenSets;
using test::ReadSetFile;
using test::RunKey;
using test::FileOf;
using test::TestProgram;

std::vector<SetRecord> ThreeSets() {
  return {MakeSet("1961", 1, 2), MakeSet("1962", 1, 3), MakeSet("1963", 1, 4)};
}

// Deletes set 1, so that leaving the file has to save it.
void DeleteFirstSet(TestProgram& t) {
  // The answer to the delete question is queued first. OpenSets leaves set 1 current, so that is
  // the set D removes.
  t.Keys("y");
  RunKey(t, "D");
}

TEST(ChangeSetFileTest, AnotherManufacturerSavesTheOldFileAndOpensItsSetFile) {
  TestProgram t("/S");
  t.LoadDefaults();
  std::vector<SetRecord> sets = ThreeSets();
  OpenSets(t, sets);
  DeleteFirstSet(t);
  t.Keys("MF{ENTER}y");  // Fleer's set file does not exist yet: create it
  // False means the command returned kLeaveFile, so the open cycle for the old file is over and
  // its table must already be saved.
  EXPECT_FALSE(RunKey(t, "C"));

  const Selection& s = t.program.selection;
  EXPECT_EQ(s.fileName, "FLERBSBL.SET");
  EXPECT_EQ(s.manufacturer, "FLEER       ");
  EXPECT_TRUE(s.isSetFile);
  EXPECT_FALSE(t.program.editor.cancelled);
  EXPECT_EQ(t.dir.Read(kSetFileName), FileOf({sets[1], sets[2]}));
  EXPECT_FALSE(t.program.sets.changed);
  EXPECT_EQ(t.Text(9, 60, 17).find("BASEBALL"), 5u);  // the title is shown again
  EXPECT_EQ(t.Text(13, 69, 8), "        ");          // the old total is gone
  // The file left starts its value history.
  ValueHistory history = ReadValueHistory(t.dir.path());
  ASSERT_EQ(history.lines.size(), 1u);
  EXPECT_EQ(history.lines[0].values.file, kSetFileName);
  // Two records, not three: the history is taken after the deletion.
  EXPECT_EQ(history.lines[0].values.records, 2);
}

TEST(ChangeSetFileTest, TheMixedEntryGivesTheMixedFileWhetherOrNotItExists) {
  for (bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "exists" : "created");
    TestProgram t("/S");
    t.LoadDefaults();
    if (exists) t.dir.Write(kMixedSetFileName, "");
    OpenSets(t, ThreeSets());
    // Only the missing file brings up the create question, so only that case queues a Y. A
    // question in the other case would find no key left.
    t.Keys(exists ? "M{END}{ENTER}" : "M{END}{ENTER}Y");
    ChangeSetFile(SetContextOf(t.program));
    EXPECT_EQ(t.program.selection.fileName, kMixedSetFileName);
    EXPECT_EQ(t.program.selection.manufacturer, "");
    EXPECT_FALSE(t.program.editor.cancelled);
    EXPECT_EQ(t.backend.KeysLeft(), 0u);
  }
}

TEST(ChangeSetFileTest, TheTitleLineNamesTheCurrentManufacturer) {
  for (std::string manufacturer : {std::string("TOPPS"), std::string()}) {
    TestProgram t("/S");
    t.LoadDefaults();
    OpenSets(t, ThreeSets(), manufacturer);
    t.Keys("M");
    // The script stops after M, so the list waits for a key that never comes. The exception leaves
    // the screen as it stood, with the list still open for inspection.
    EXPECT_THROW(ChangeSetFile(SetContextOf(t.program)), KeyScriptEnded);
    std::string expected = "Current Manufacturer: " +
                           (manufacturer.empty() ? std::string("\xFEMIXED\xFE") : manufacturer);
    EXPECT_NE(t.Row(8).find(expected), std::string::npos);
    EXPECT_EQ(t.Text(9, 33, 14), "\xB4 Manufacturer");
  }
}

TEST(ChangeSetFileTest, NoToCreatingGoesBackToTheList) {
  TestProgram t("/S");
  t.LoadDefaults();
  OpenSets(t, ThreeSets());
  t.Keys("MF{ENTER}nB{ENTER}");  // refuse Fleer's new file, then take Bowman's
  // Bowman's file has to exist before the change starts, or a second create question would come up
  // with no key to answer it.
  t.dir.Write("BOANBSBL.SET", "");
  ChangeSetFile(SetContextOf(t.program));
  EXPECT_EQ(t.program.selection.fileName, "BOANBSBL.SET");
  EXPECT_FALSE(t.dir.Exists("FLERBSBL.SET"));
}

TEST(ChangeSetFileTest, CancellingKeepsTheSelectionAndTheFile) {
  struct Case {
    const char* name;
    const char* keys;
  } cases[] = {
      {"Esc at Change Which?", "{ESC}"},
      {"Esc in the list", "M{ESC}"},
      {"the open manufacturer again", "M{ENTER}"},  // Topps is the first entry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t("/S");
    t.LoadDefaults();
    std::vector<SetRecord> sets = ThreeSets();
    OpenSets(t, sets);
    DeleteFirstSet(t);
    Selection before = t.program.selection;
    t.Keys(c.keys);
    // The command stays in the open file. The deletion therefore lives on in the table (two sets)
    // while the disk still holds all three, as the last check shows.
    EXPECT_TRUE(RunKey(t, "C"));
    EXPECT_EQ(t.program.selection.fileName, before.fileName);
    EXPECT_EQ(t.program.selection.manufacturer, before.manufacturer);
    EXPECT_FALSE(t.program.flags.reentry);
    EXPECT_EQ(t.program.sets.Count(), 2);  // the table is as it was
    EXPECT_EQ(t.Text(10, 30, 8), "\xB4 SETs \xC3");
    EXPECT_EQ(t.Text(12, 37, 4), "1962");
    EXPECT_EQ(t.dir.Read(kSetFileName), FileOf(sets));
  }
}

TEST(ChangeSetFileTest, OtherHandsACardFileToTheMainFlow) {
  TestProgram t("/S");
  std::vector<SetRecord> sets = ThreeSets();
  bool reentryDuringSelection = false;
  // Replaces the selection screens and notes the reentry flag at the moment of the call, since
  // checking it afterwards would not show that it was set beforehand.
  t.program.selectDataFile = [&](Program& p) {
    reentryDuringSelection = p.flags.reentry;
    p.selection = {.cardType = "BASEBALL", .cardTypeCode = "BSBL",
                   .manufacturer = FixedText("TOPPS", 12), .year = "1987",
                   .fileName = "TOPSBSBL.D87", .isSetFile = false};
  };
  OpenSets(t, sets);
  DeleteFirstSet(t);
  t.Keys("O");
  EXPECT_FALSE(RunKey(t, "C"));
  EXPECT_TRUE(reentryDuringSelection);
  EXPECT_TRUE(t.program.flags.reentry);
  EXPECT_EQ(t.program.sets.Count(), 0);
  EXPECT_EQ(t.dir.Read(kSetFileName), FileOf({sets[1], sets[2]}));
  EXPECT_EQ(t.Text(14, 27, 26), "    >>>> Quantity:    <<<<");  // the card panel
}

TEST(ChangeSetFileTest, OtherCancelledInTheSelectionPutsEverythingBack) {
  TestProgram t("/S");
  t.program.selectDataFile = [](Program& p) {
    // Changes two fields before cancelling, so the test fails unless the earlier selection is put
    // back.
    p.selection.cardType = "FOOTBALL";
    p.selection.year = "1990";
    p.editor.cancelled = true;
  };
  OpenSets(t, ThreeSets());
  Selection before = t.program.selection;
  t.Keys("O");
  ChangeSetFile(SetContextOf(t.program));
  EXPECT_TRUE(t.program.editor.cancelled);
  EXPECT_FALSE(t.program.flags.reentry);
  EXPECT_EQ(t.program.selection.cardType, before.cardType);
  EXPECT_EQ(t.program.selection.year, before.year);
  EXPECT_EQ(t.program.selection.fileName, before.fileName);
}

}  // namespace
}  // namespace sw
