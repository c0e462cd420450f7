/*
 * Drives the screen that switches between the nine user-definable sets and edits their memos, with
 * real files in a test directory. SetUp writes sets 1 and 2 and the memo file, loads set 1 and
 * fills the screen with a pattern. Each test then scripts keys, runs UserSetScreen and compares
 * the files, the set in memory, the tones and the screen. Where a state must be seen while the
 * screen is still open, the script is left to run out, and the KeyScriptEnded it throws is
 * expected.
 */
#include "userdefs/set_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "widgets/block_letters.h"
#include "text/convert.h"
#include "data/userdefs_file.h"
#include "test_program.h"

namespace sw {
namespace {

using test::TestProgram;

// A set file whose field names and first manufacturer name the set.
void WriteSet(DiskServices& disk, int set) {
  UserDefinables defs;
  defs.setFileName = SetFileName(set);
  defs.fieldNames = {"Name" + std::to_string(set), "Team", "Pos"};
  defs.manufacturers[0] = FixedText("Maker" + std::to_string(set), 12);
  WriteSetFile(disk, defs);
}

// Each memo takes 42 bytes, 40 of text and a CRLF, so memo n starts at offset 42 * (n - 1). The
// tests below cut memos 1 and 2 out at offsets 0 and 42.
std::string MemoFile() {
  std::string bytes;
  for (int set = 1; set <= 9; ++set)
    bytes += FixedText("Memo of set " + std::to_string(set), 40) + "\r\n";
  return bytes;
}

// Counts line feeds, so a last line without one would not be counted.
int CountLines(const std::string& bytes) {
  return static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
}

struct SetScreenTest : ::testing::Test {
  TestProgram t;
  Program& p = t.program;

  void SetUp() override {
    // Written as another program would: the files are new to the program's disk.
    DiskServices setup(t.dir.path());
    WriteSet(setup, 1);
    WriteSet(setup, 2);
    t.dir.Write("USERDEFS.MEM", MemoFile());
    ReadSetFile(p.disk, p.defs, "USERDEF1.DAT");
    p.con.SetColor(7, 0);
    // Every row gets its own letter, B on row 1 up to Y on row 24, so a piece put back on the
    // wrong row shows as well as one not put back.
    for (int row = 1; row <= 24; ++row) {
      p.con.Locate(row, 1);
      p.con.Print(std::string(80, static_cast<char>('A' + row)));
    }
  }

  // Rows 3 to 20, columns 16 to 66: what the screen covers and gives back.
  bool CoveredAreaRestored() const {
    // Only the characters are compared, not their colours. Row 3 must hold 51 times D and row 20
    // 51 times U.
    for (int row = 3; row <= 20; ++row) {
      if (t.Text(row, 16, 51) != std::string(51, static_cast<char>('A' + row))) return false;
    }
    return true;
  }

  // Looks for the tone anywhere in the list, so a test can ask for one tone without fixing those
  // around it.
  bool Made(ToneEvent tone) const {
    const auto& made = t.sound.Made();
    return std::find(made.begin(), made.end(), tone) != made.end();
  }
};

TEST_F(SetScreenTest, LoadingSet2WritesSet1BackFirst) {
  p.defs.manufacturers[1] = FixedText("Edited", 12);  // an edit of set 1 not yet saved
  // Taken before the run, to show that loading set 2 leaves its file byte for byte as it was.
  const std::string set2 = t.dir.Read("USERDEF2.DAT");
  t.Keys("2");
  UserSetScreen(UserDefsContextOf(p));
  const std::string set1 = t.dir.Read("USERDEF1.DAT");
  EXPECT_EQ(CountLines(set1), 175);
  // The two names must follow each other, which puts the unsaved edit in entry 1 of the file.
  EXPECT_NE(set1.find("Maker1      \r\nEdited      \r\n"), std::string::npos);
  EXPECT_EQ(t.dir.Read("USERDEF2.DAT"), set2);
  EXPECT_EQ(CountLines(set2), 175);
  EXPECT_EQ(p.defs.setFileName, "USERDEF2.DAT");
  EXPECT_EQ(p.defs.fieldNames[0], "Name2");
  // Blank again, because set 2 has nothing in entry 1 and its load replaced the edit made to set
  // 1.
  EXPECT_EQ(p.defs.manufacturers[1], std::string(12, ' '));
  EXPECT_TRUE(CoveredAreaRestored());
  EXPECT_EQ(TrimRight(t.Row(24)), "");
}

TEST_F(SetScreenTest, CurrentSetDigitRewritesAndRereadsIt) {
  p.defs.fieldNames[1] = "Changed";
  t.Keys("1");
  UserSetScreen(UserDefsContextOf(p));
  // The edit exists only in memory when the key is pressed. It survives because the set is written
  // before it is read again; the other order would bring back Team.
  EXPECT_EQ(p.defs.fieldNames[1], "Changed");
  EXPECT_NE(t.dir.Read("USERDEF1.DAT").find("Changed\r\n"), std::string::npos);
}

TEST_F(SetScreenTest, MissingSetFileLeavesCurrentSetAndItsFile) {
  const std::string set1 = t.dir.Read("USERDEF1.DAT");
  p.defs.fieldNames[1] = "Unsaved";
  // The 7 chooses a set that has no file, and the Enter answers the message. No keys left over
  // shows that both were taken.
  t.Keys("7{ENTER}");
  UserSetScreen(UserDefsContextOf(p));
  EXPECT_EQ(t.backend.KeysLeft(), 0u);
  EXPECT_TRUE(Made({550, 4}));
  EXPECT_EQ(p.defs.setFileName, "USERDEF1.DAT");
  EXPECT_EQ(p.defs.fieldNames[1], "Unsaved");
  // The pending edit is not written either: set 1 goes to disk only once the chosen set can be
  // loaded.
  EXPECT_EQ(t.dir.Read("USERDEF1.DAT"), set1);
  EXPECT_FALSE(t.dir.Exists("USERDEF7.DAT"));
  EXPECT_TRUE(CoveredAreaRestored());
}

TEST_F(SetScreenTest, MissingSetFileMessage) {
  // The message stays on row 24 while the key is awaited; end the script there.
  t.Keys("7");
  EXPECT_THROW(UserSetScreen(UserDefsContextOf(p)), KeyScriptEnded);
  EXPECT_EQ(Trim(t.Row(24)), "USERDEF7.DAT wasn't found in this directory!  Press any key...");
}

TEST_F(SetScreenTest, MissingMemoFileOpensNothing) {
  std::filesystem::remove(t.dir.File("USERDEFS.MEM"));
  EXPECT_THROW(UserSetScreen(UserDefsContextOf(p)), KeyScriptEnded);
  EXPECT_EQ(Trim(t.Row(24)), "Missing USERDEFS.MEM!  Press any key to cancel...");
  EXPECT_TRUE(Made({550, 4}));
  EXPECT_TRUE(CoveredAreaRestored());

  // This key answers the message and is used up by it, so it does not choose set 2.
  t.Keys("2");
  UserSetScreen(UserDefsContextOf(p));
  EXPECT_EQ(t.backend.KeysLeft(), 0u);
  EXPECT_EQ(TrimRight(t.Row(24)), "");
  EXPECT_EQ(p.defs.setFileName, "USERDEF1.DAT");
}

// A set or memo file too short to read is refused like a missing one: its
// message names it, the current set stays and nothing is written.
TEST_F(SetScreenTest, ShortSetOrMemoFileIsRefusedAndTheCurrentSetStays) {
  struct Case {
    const char* file;
    const char* keys;
    const char* message;
  } cases[] = {
      {"USERDEF2.DAT", "2", "USERDEF2.DAT is too short to load!  Press any key..."},
      {"USERDEFS.MEM", "", "USERDEFS.MEM is too short!  Press any key to cancel..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Run again for every case, so that each starts from whole files and from set 1 without the
    // edit of the case before.
    SetUp();
    const std::string whole = t.dir.Read(c.file);
    // Half of the memo file is 189 of its 378 bytes, which ends in the middle of memo 5.
    t.dir.Write(c.file, whole.substr(0, whole.size() / 2));
    const std::string set1 = t.dir.Read("USERDEF1.DAT");
    p.defs.fieldNames[1] = "Unsaved";
    t.Keys(c.keys);
    EXPECT_THROW(UserSetScreen(UserDefsContextOf(p)), KeyScriptEnded);  // at the message
    EXPECT_EQ(Trim(t.Row(24)), c.message);
    // The first run stopped at the message, so the same keys are typed again to reach it, this
    // time with a key to answer it. The memo case needs none, since it is refused before a set is
    // asked for.
    t.Keys(c.keys);
    t.Keys("x");  // the key for the message
    UserSetScreen(UserDefsContextOf(p));
    EXPECT_EQ(t.backend.KeysLeft(), 0u);
    EXPECT_EQ(p.defs.setFileName, "USERDEF1.DAT");
    EXPECT_EQ(p.defs.fieldNames[1], "Unsaved");
    EXPECT_EQ(t.dir.Read("USERDEF1.DAT"), set1);
    t.dir.Write(c.file, whole);
  }
}

TEST_F(SetScreenTest, ShowsBannerMemosAndPrompt) {
  EXPECT_THROW(UserSetScreen(UserDefsContextOf(p)), KeyScriptEnded);  // the screen waits for its first key
  EXPECT_EQ(t.Text(2, 17, 50), LogoLine(1).substr(13, 50));
  EXPECT_EQ(t.Text(6, 17, 50), LogoLine(5).substr(13, 50));
  EXPECT_EQ(t.Text(7, 17, 50), std::string(50, static_cast<char>(223)));
  EXPECT_EQ(t.Text(9, 22, 40), "Your MEMO \xfe Corresponds to each \"UD\" Set");
  // Memo n stands on row 9 + n. The number in brackets and its blank take columns 18 to 21, so the
  // text starts at column 22.
  EXPECT_EQ(t.Text(10, 18, 44), "[1] " + FixedText("Memo of set 1", 40));
  EXPECT_EQ(t.Text(18, 18, 44), "[9] " + FixedText("Memo of set 9", 40));
  EXPECT_EQ(t.Attr(10, 19), Attribute(15, 1));
  EXPECT_EQ(t.Attr(10, 22), Attribute(14, 1));
  EXPECT_EQ(Trim(t.Row(24)),
            "Current UD file: #1 \xfe Press [#] to LOAD, [ALT+E] to Edit Memos, [ESC]=Cancel");
}

TEST_F(SetScreenTest, HashShowsHintThenPromptAndOtherKeysBeep) {
  t.Keys("#x0{ESC}");
  UserSetScreen(UserDefsContextOf(p));
  const auto& made = t.sound.Made();
  // One tone for each of the three keys before Esc; the 0 is refused because the sets run from 1
  // to 9.
  EXPECT_EQ(std::count(made.begin(), made.end(), ToneEvent{100, 2}), 3);
  EXPECT_TRUE(Made({200, 2}));  // Esc's cancel tones
  EXPECT_TRUE(CoveredAreaRestored());
  EXPECT_EQ(p.defs.setFileName, "USERDEF1.DAT");
  // Esc leaves the prompt on row 24, whereas a load blanks the row.
  EXPECT_NE(t.Row(24).find("Current UD file: #1"), std::string::npos);
}

TEST_F(SetScreenTest, MemoEditF10WritesMemoFileAtOnce) {
  // Memo 1, then down to memo 2, up to 1 (memo 2 steps back by one only),
  // up from 1 to 9.
  t.Keys("{ALT+E}{HOME}First{DOWN}{UP}{UP}{END} extra{F10}{ESC}");
  UserSetScreen(UserDefsContextOf(p));
  const std::string memos = t.dir.Read("USERDEFS.MEM");
  EXPECT_EQ(CountLines(memos), 9);
  // The five letters of First overwrite "Memo " from the start of the line, which leaves "of set
  // 1" directly behind them.
  EXPECT_EQ(memos.substr(0, 42), FixedText("Firstof set 1", 40) + "\r\n");
  // The e typed after a blank at the end of the text becomes a capital.
  EXPECT_NE(memos.find(FixedText("Memo of set 9 Extra", 40) + "\r\n"), std::string::npos);
  EXPECT_NE(memos.find(FixedText("Memo of set 2", 40) + "\r\n"), std::string::npos);
  EXPECT_EQ(p.defs.setFileName, "USERDEF1.DAT");
}

TEST_F(SetScreenTest, MemoEditEscRestoresMemosAndLeavesFile) {
  const std::string before = t.dir.Read("USERDEFS.MEM");
  // Memos 2 and 5 changed, then Esc.
  t.Keys("{ALT+E}{DOWN}{HOME}X{DOWN}{DOWN}{DOWN}{HOME}Y{ESC}");
  // The Esc in the script ends only the memo editing. The screen then waits for a key again, and
  // the script runs out there.
  EXPECT_THROW(UserSetScreen(UserDefsContextOf(p)), KeyScriptEnded);
  EXPECT_EQ(t.dir.Read("USERDEFS.MEM"), before);
  EXPECT_EQ(t.Text(11, 22, 40), FixedText("Memo of set 2", 40));
  EXPECT_EQ(t.Text(14, 22, 40), FixedText("Memo of set 5", 40));
  EXPECT_NE(t.Row(24).find("Current UD file: #1"), std::string::npos);

  // Up from memo 1 goes to memo 9, down from memo 9 to memo 1.
  t.Keys("{ALT+E}{UP}{DOWN}{HOME}Z{TAB}{ESC}");
  UserSetScreen(UserDefsContextOf(p));
  // Tab saves the memos as F10 does; the Esc after it closes the screen and does not take the
  // change back.
  EXPECT_EQ(t.dir.Read("USERDEFS.MEM").substr(0, 42), FixedText("Zemo of set 1", 40) + "\r\n");
}

TEST_F(SetScreenTest, FullMemoMovesToNextMemo) {
  t.Keys("{ALT+E}" + std::string(27, 'q') + "r{TAB}{ESC}");
  UserSetScreen(UserDefsContextOf(p));
  const std::string memos = t.dir.Read("USERDEFS.MEM");
  // "Memo of set 1" has 13 characters, so 27 more fill the 40. The r that follows goes to the end
  // of memo 2, without an Enter between them.
  EXPECT_EQ(memos.substr(0, 40), "Memo of set 1" + std::string(27, 'q'));
  EXPECT_EQ(memos.substr(42, 40), FixedText("Memo of set 2r", 40));
}

}  // namespace
}  // namespace sw
