// What another program does to the collection while this one has it open:
// a file replaced or edited meanwhile is never overwritten, and files that
// cannot be written are browsed.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <thread>

#include "../cards/card_workspace_fixture.h"
#include "cards/dispatcher.h"
#include "data/value_history.h"
#include "platform/failure.h"
#include "workspace/orderly_end.h"

namespace sw {
namespace {

using test::Card;
using test::CardWorkspace;
using test::FileOf;
using test::kCardFileName;

// Another program replaces the card file whole, as a sync tool does.
void ReplaceOutside(const test::TempDir& dir, const std::string& bytes) {
  dir.Write("THEIRS.NEW", bytes);
  std::filesystem::rename(dir.File("THEIRS.NEW"), dir.File(kCardFileName));
}

// "+" writes nothing into a file changed outside; at QUIT the table goes
// beside it as TOPSBSBL.K87, row 24 says so, and the history has no line
// for values the file does not hold.
TEST(OutsideChangesTest, ACardFileChangedOutsideKeepsBothTables) {
  const std::string theirs = FileOf({Card(7, "Theirs")});
  const std::string mine = FileOf({Card(1, "Player", 2), Card(2)});
  for (bool keyForTheNotice : {false, true}) {
    SCOPED_TRACE(keyForTheNotice ? "to the end" : "at the notice");
    CardWorkspace w({Card(1), Card(2)});
    ReplaceOutside(w.t.dir, theirs);
    w.Keys("+");
    RunCardCommand(CardContextOf(w.program));
    EXPECT_EQ(w.File(), theirs);
    w.Keys(keyForTheNotice ? "QYx" : "QY");
    if (!keyForTheNotice) {
      EXPECT_THROW(RunCardCommand(CardContextOf(w.program)), KeyScriptEnded);
      EXPECT_EQ(Trim(w.t.Row(24)), "TOPSBSBL.D87 was changed outside!  Yours is TOPSBSBL.K87.  Press any key...");
    } else {
      EXPECT_THROW(RunCardCommand(CardContextOf(w.program)), ProgramEnd);
      EXPECT_FALSE(w.t.dir.Exists(kValueHistoryFile));
    }
    EXPECT_EQ(w.File(), theirs);
    EXPECT_EQ(w.t.dir.Read("TOPSBSBL.K87"), mine);
  }
}

// The settings and the user-definables are written only when they changed
// in this run: a hand edit made meanwhile stays, a read-only disk is never
// asked, and a change of both sides keeps both.
TEST(OutsideChangesTest, SettingsAreWrittenOnlyWhenChanged) {
  test::TestProgram t;
  t.LoadDefaults();
  const std::string handEdited = "SWREPORT.007\r\n" + t.dir.Read(kSettingsFile).substr(14);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // past the file system's clock tick
  t.dir.Write(kSettingsFile, handEdited);
  const std::string set = t.dir.Read("USERDEF1.DAT");
  t.disk.SetFaultHook([](const std::string& operation, const std::string&) {
    return operation == "open" || operation == "rename" ? EROFS : 0;
  });
  SaveSettingsAndDefinables(t.program);
  EXPECT_EQ(t.dir.Read(kSettingsFile), handEdited);
  EXPECT_EQ(t.dir.Read("USERDEF1.DAT"), set);

  t.disk.SetFaultHook({});
  t.program.settings.reportViewer = "OTHER";
  t.Keys("x");  // for the notice
  SaveSettingsAndDefinables(t.program);
  EXPECT_EQ(t.dir.Read(kSettingsFile), handEdited);
  EXPECT_NE(t.dir.Read("SW_USER.KAT").find("SWREPORT.000\r\nOTHER\r\n"), std::string::npos);
  EXPECT_EQ(t.dir.Read("USERDEF1.DAT"), set);
}

// A file nobody may write, or a collection where no lock can be made, is
// browsed: a key that would change it is refused on row 24 and the file
// stays as it is.
TEST(OutsideChangesTest, WhatCannotBeWrittenIsBrowsed) {
  struct Case {
    bool readOnlyCollection;
    const char* key;
    const char* message;
  } cases[] = {
      {false, "+", "TOPSBSBL.D87 is read-only!  Press any key..."},
      {false, "D", "TOPSBSBL.D87 is read-only!  Press any key..."},
      {true, "E", "This collection is read-only!  Press any key..."},
      {true, "N", "This collection is read-only!  Press any key..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    CardWorkspace w({Card(1), Card(2)});
    const std::string before = w.File();
    w.program.disk.Close(1);
    if (c.readOnlyCollection) {
      w.program.disk.SetReadOnly(true);
    } else {
      std::filesystem::permissions(w.t.dir.File(kCardFileName), std::filesystem::perms::owner_read);
    }
    OpenCardFile(w.program.ui, w.program.disk, w.program.cards, kCardFileName);
    EXPECT_EQ(w.program.cards.Count(), 2);
    w.Keys(c.key);
    EXPECT_THROW(RunCardCommand(CardContextOf(w.program)), KeyScriptEnded);
    EXPECT_EQ(Trim(w.t.Row(24)), c.message);
    w.Keys("x");
    RunCardCommand(CardContextOf(w.program));
    EXPECT_EQ(w.program.cards.At(1).quantity, 1);
    EXPECT_EQ(w.File(), before);
  }
}

}  // namespace
}  // namespace sw
