/*
 * Checks how the settings file, the set files and the memo file are read and written, byte for
 * byte, in a temporary directory behind a DiskServices. Some tests save values, compare the raw
 * bytes and read them back; others lay down lines by hand and check what the readers make of them.
 * The fixture turns a reported disk failure into an exception, so a test can see the code and then
 * look at what the interrupted read left behind. The last test stands outside the fixture and
 * works on the default files.
 */
#include "data/userdefs_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/convert.h"
#include "test_program.h"

namespace sw {
namespace {

using test::TempDir;

// The bytes of a text file: each line ended by `end`.
std::string FileOf(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string bytes;
  // The last line gets its terminator too, so n lines give exactly n terminators. The tests that
  // count lines or compare whole files rely on that.
  for (const auto& line : lines) bytes += line + end;
  return bytes;
}

std::vector<std::string> Blank(int count, int width) {
  return std::vector<std::string>(static_cast<size_t>(count), std::string(width, ' '));
}

// A failure handler that records the code and stops the operation.
struct RecordedFailure {
  int code;
};

// The directory is declared ahead of the disk because members are built in that order and the disk
// needs its path.
struct UserDefsFileTest : ::testing::Test {
  TempDir dir;
  DiskServices disk{dir.path()};
  UserDefinables defs;
  UserSettings settings;
  std::vector<int> failures;

  UserDefsFileTest() {
    // The code is stored before the throw, so the list keeps the order of failures even after
    // FailureOf has caught them. Throwing abandons the read at the point of failure.
    disk.SetFailureHandler([this](int code) {
      failures.push_back(code);
      throw RecordedFailure{code};
    });
  }

  // The code of the failure `read` raised, or 0.
  template <typename Read>
  int FailureOf(Read read) {
    try {
      read();
    } catch (const RecordedFailure& failure) {
      return failure.code;
    }
    return 0;
  }

  // A set file: field names, then manufacturers and window data as given,
  // the rest of each list blank.
  static std::vector<std::string> SetLines(std::vector<std::string> names,
                                           std::vector<std::string> makers,
                                           std::vector<std::string> field1 = {}) {
    // The names are taken as they come, so a caller passes three to get the full layout: 3 names,
    // 52 manufacturers and 3 times 40 window entries make 175 lines. The given entries keep their
    // own width, so a test can pass short or overlong ones.
    std::vector<std::string> lines = std::move(names);
    makers.resize(kManufacturerSlots, std::string(12, ' '));
    field1.resize(kWindowDataSlots, std::string(10, ' '));
    lines.insert(lines.end(), makers.begin(), makers.end());
    lines.insert(lines.end(), field1.begin(), field1.end());
    for (const auto& blank : Blank(2 * kWindowDataSlots, 10)) lines.push_back(blank);
    return lines;
  }
};

TEST_F(UserDefsFileTest, SettingsFileRoundTripsWithBlankSlots) {
  settings = {"SWREPORT.017", "LESS"};
  defs.cardTypes[0] = FixedText("Baseball", 12);
  defs.cardTypes[2] = FixedText("Hockey", 12);  // slot 2 stays empty
  defs.cardTypes[39] = FixedText("Non-Sports", 12);
  WriteSettingsFile(disk, defs, settings);

  std::vector<std::string> expected{"SWREPORT.017", "LESS"};
  for (const auto& type : defs.cardTypes) expected.push_back(type);
  EXPECT_EQ(dir.Read(kSettingsFile), FileOf(expected));
  // The expected lines come from the same array that was saved, so this literal pins the padding
  // on its own: 8 letters and 4 blanks.
  EXPECT_EQ(expected[2], "Baseball    ");

  UserDefinables back;
  UserSettings backSettings;
  ReadSettingsFile(disk, back, backSettings);
  EXPECT_EQ(back.cardTypes, defs.cardTypes);
  EXPECT_EQ(backSettings.reportFileName, "SWREPORT.017");
  EXPECT_EQ(backSettings.reportViewer, "LESS");
}

TEST_F(UserDefsFileTest, SetFileRoundTripsWithBlankSlotsAndUnpaddedEntries) {
  // Field names go out unpadded and an empty one becomes an empty line, whereas manufacturers fill
  // 12 characters and window entries 10.
  defs.fieldNames = {"Condition", "", "Special"};
  defs.manufacturers[0] = FixedText("Topps", 12);
  defs.manufacturers[51] = "Fleer";  // held unpadded: still written at its width
  defs.windowData[1][39] = FixedText("3B", 10);
  defs.setFileName = "USERDEF4.DAT";
  WriteSetFile(disk, defs);

  std::string bytes = dir.Read("USERDEF4.DAT");
  std::vector<std::string> expected{"Condition", "", "Special", "Topps       "};
  for (const auto& blank : Blank(50, 12)) expected.push_back(blank);
  expected.push_back("Fleer       ");
  // Entry 39 of the second field has the 40 blanks of the first field and 39 of its own before it,
  // hence 79; the third field's 40 follow.
  for (const auto& blank : Blank(79, 10)) expected.push_back(blank);
  expected.push_back("3B        ");
  for (const auto& blank : Blank(40, 10)) expected.push_back(blank);
  ASSERT_EQ(expected.size(), 175u);
  EXPECT_EQ(bytes, FileOf(expected));

  UserDefinables back;
  ReadSetFile(disk, back, "USERDEF4.DAT");
  // Reading pads to the slot width, so the unpadded entry is brought to 12 characters before the
  // comparison.
  defs.manufacturers[51] = FixedText("Fleer", 12);
  EXPECT_EQ(back.fieldNames, defs.fieldNames);
  EXPECT_EQ(back.manufacturers, defs.manufacturers);
  EXPECT_EQ(back.windowData, defs.windowData);
  EXPECT_EQ(back.setFileName, "USERDEF4.DAT");
  EXPECT_EQ(SetNumber(back), 4);
}

TEST_F(UserDefsFileTest, MemosRoundTripKeepingLeadingBlanks) {
  SetMemos memos;
  memos.memos[0] = FixedText("Standard set", 40);
  memos.memos[4] = FixedText("   indented, \"quoted\"", 40);
  WriteMemos(disk, memos);
  std::string bytes = dir.Read(kMemoFile);
  // Nine memos of 40 characters plus CR LF make 378 bytes, and the fifth memo begins at 4 * 42 =
  // 168.
  EXPECT_EQ(bytes.size(), 9u * 42u);
  EXPECT_EQ(bytes.substr(4 * 42, 42), FixedText("   indented, \"quoted\"", 40) + "\r\n");

  SetMemos back;
  ReadMemos(disk, back);
  EXPECT_EQ(back.memos, memos.memos);
}

TEST_F(UserDefsFileTest, LinesAreTrimmedAndCutToTheirSlots) {
  // Trimming has to come before cutting: without its outer blanks the name has 14 characters and
  // loses the last two to fit 12. Cut first, it would end up as SWREPORT.0 instead of
  // SWREPORT.001.
  std::vector<std::string> lines{"  SWREPORT.00123  ", "LONGVIEWER"};
  lines.push_back("  Baseball");
  lines.push_back("Basketball Cards");
  lines.push_back("");
  for (int i = 0; i < 37; ++i) lines.push_back("   ");
  dir.Write(kSettingsFile, FileOf(lines));
  ReadSettingsFile(disk, defs, settings);
  EXPECT_EQ(settings.reportFileName, "SWREPORT.001");
  EXPECT_EQ(settings.reportViewer, "LONGVIEW");
  EXPECT_EQ(defs.cardTypes[0], "Baseball    ");
  EXPECT_EQ(defs.cardTypes[1], "Basketball C");
  EXPECT_EQ(defs.cardTypes[2], std::string(12, ' '));
  EXPECT_EQ(defs.cardTypes[39], std::string(12, ' '));

  // A field name cut at a blank keeps no trailing blank; the next save
  // writes the 12 characters taken.
  dir.Write("USERDEF1.DAT", FileOf(SetLines({"Rookie Year Of", " Team", "Grade "},
                                            {"Upper Deck Hi Numbers"},
                                            {"Near Mint Minus"})));
  // The first 12 characters of "Rookie Year Of" end in a blank, which a field name drops. "Near
  // Mint Minus" cut to 10 keeps its blank, since window entries are held at full width.
  ReadSetFile(disk, defs, "USERDEF1.DAT");
  EXPECT_EQ(defs.fieldNames[0], "Rookie Year");
  EXPECT_EQ(defs.fieldNames[1], "Team");
  EXPECT_EQ(defs.fieldNames[2], "Grade");
  EXPECT_EQ(defs.manufacturers[0], "Upper Deck H");
  EXPECT_EQ(defs.windowData[0][0], "Near Mint ");

  // Memos are cut at 40 but keep their leading blanks, unlike the report name, card types and
  // field names above.
  std::vector<std::string> memoLines{std::string(50, 'm'), "  two blanks first"};
  for (int i = 0; i < 7; ++i) memoLines.push_back("");
  dir.Write(kMemoFile, FileOf(memoLines));
  SetMemos memos;
  ReadMemos(disk, memos);
  EXPECT_EQ(memos.memos[0], std::string(40, 'm'));
  EXPECT_EQ(memos.memos[1], FixedText("  two blanks first", 40));
  EXPECT_EQ(memos.memos[8], std::string(40, ' '));
}

TEST_F(UserDefsFileTest, CommasAndQuotesAreKeptAndLaterLinesKeepTheirMeaning) {
  defs.fieldNames = {"Cond, Grade", "\"Team\"", "Notes"};
  // This entry fills its 12 characters exactly and has a comma inside. If a reader split lines at
  // commas, the entries after it would move to wrong slots, which the whole-array comparisons
  // below would show.
  defs.manufacturers[0] = FixedText("Bowman, Inc.", 12);
  defs.manufacturers[1] = FixedText("\"Star\" Co", 12);
  defs.manufacturers[2] = FixedText("Topps", 12);
  defs.windowData[2][0] = FixedText("\"A\",\"B\"", 10);
  defs.windowData[2][1] = FixedText("Last", 10);
  WriteSetFile(disk, defs);

  UserDefinables back;
  ReadSetFile(disk, back, defs.setFileName);
  EXPECT_EQ(back.fieldNames, defs.fieldNames);
  EXPECT_EQ(back.manufacturers, defs.manufacturers);
  EXPECT_EQ(back.windowData, defs.windowData);
}

TEST_F(UserDefsFileTest, LineFeedsAloneReadTheSame) {
  std::vector<std::string> lines = SetLines({"Condition", "Position", "Special"},
                                            {"Topps", "Fleer"}, {"Mint", "", "Poor"});
  dir.Write("USERDEF1.DAT", FileOf(lines));
  UserDefinables crlf;
  ReadSetFile(disk, crlf, "USERDEF1.DAT");
  dir.Write("USERDEF1.DAT", FileOf(lines, "\n"));
  UserDefinables lf;
  ReadSetFile(disk, lf, "USERDEF1.DAT");
  EXPECT_EQ(lf.fieldNames, crlf.fieldNames);
  EXPECT_EQ(lf.manufacturers, crlf.manufacturers);
  EXPECT_EQ(lf.windowData, crlf.windowData);
  EXPECT_EQ(lf.windowData[0][2], "Poor      ");

  // Saving writes CR LF again, and exactly the 175 lines of the layout.
  lines.push_back("an extra line");
  dir.Write("USERDEF1.DAT", FileOf(lines, "\n"));
  // The extra line is the 176th: reading passes over it without a failure, and the save drops it.
  ReadSetFile(disk, lf, "USERDEF1.DAT");
  lf.fieldNames[0] = "Changed";
  WriteSetFile(disk, lf);
  std::string bytes = dir.Read("USERDEF1.DAT");
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 175);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 175);
}

TEST_F(UserDefsFileTest, ShortFilesFailWithReadPastEndAndChangeNothing) {
  defs.manufacturers[0] = FixedText("Topps", 12);
  std::vector<std::string> lines = SetLines({"A", "B", "C"}, {"Fleer"});
  lines.pop_back();  // 174 lines: the last entry of field 3 is missing
  dir.Write("USERDEF2.DAT", FileOf(lines));
  EXPECT_EQ(FailureOf([&] { ReadSetFile(disk, defs, "USERDEF2.DAT"); }), kReadPastEnd);
  // The file held Fleer in this slot, so Topps here shows that nothing from the failed read was
  // taken.
  EXPECT_EQ(defs.manufacturers[0], "Topps       ");
  EXPECT_EQ(defs.setFileName, "USERDEF1.DAT");

  std::vector<std::string> settingsLines{"SWREPORT.000", "VIEW"};
  // Two settings and 39 types are one line short of the 42 needed. The first slot stays blank
  // although a line for it was there.
  for (int i = 0; i < 39; ++i) settingsLines.push_back("Baseball");
  dir.Write(kSettingsFile, FileOf(settingsLines));
  EXPECT_EQ(FailureOf([&] { ReadSettingsFile(disk, defs, settings); }), kReadPastEnd);
  EXPECT_EQ(defs.cardTypes[0], std::string(12, ' '));
  EXPECT_EQ(settings.reportViewer, "");

  dir.Write(kMemoFile, FileOf(Blank(8, 40)));
  SetMemos memos;
  EXPECT_EQ(FailureOf([&] { ReadMemos(disk, memos); }), kReadPastEnd);

  EXPECT_EQ(FailureOf([&] { ReadSetFile(disk, defs, "USERDEF9.DAT"); }), kFileNotFound);
  EXPECT_EQ(failures, (std::vector<int>{kReadPastEnd, kReadPastEnd, kReadPastEnd, kFileNotFound}));
}

TEST_F(UserDefsFileTest, SwitchesApplyOnceLinesOneAndTwoAreTaken) {
  std::vector<std::string> lines{"SWREPORT.044", "VIEW"};
  dir.Write(kSettingsFile, FileOf(lines));  // short: the card types are missing
  std::vector<std::string> seen;
  // The hook gets the settings by reference after the first two lines and before the card types,
  // so it has run even when the file turns out short.
  auto applySwitches = [&](UserSettings& taken) {
    seen.push_back(taken.reportFileName + "|" + taken.reportViewer);
    taken.reportFileName = "SWREPORT.000";
  };
  EXPECT_EQ(FailureOf([&] { ReadSettingsFile(disk, defs, settings, applySwitches); }),
            kReadPastEnd);
  EXPECT_EQ(seen, std::vector<std::string>{"SWREPORT.044|VIEW"});

  for (int i = 0; i < 40; ++i) lines.push_back("Golf");
  dir.Write(kSettingsFile, FileOf(lines));
  ReadSettingsFile(disk, defs, settings, applySwitches);
  // The file says SWREPORT.044, but the value put in by the hook is the one that stays.
  EXPECT_EQ(settings.reportFileName, "SWREPORT.000");
  EXPECT_EQ(settings.reportViewer, "VIEW");
}

TEST_F(UserDefsFileTest, SaveWritesBothFilesAndSetNumberFollowsTheFileName) {
  settings = {"SWREPORT.003", "VIEW"};
  // SetFileName and SetNumber undo each other here: 7 gives USERDEF7.DAT and is read back from it.
  // A default object counts as set 1.
  defs.setFileName = SetFileName(7);
  SaveUserDefinables(disk, defs, settings);
  EXPECT_TRUE(dir.Exists(kSettingsFile));
  EXPECT_TRUE(dir.Exists("USERDEF7.DAT"));
  EXPECT_EQ(SetNumber(defs), 7);
  EXPECT_EQ(SetNumber(UserDefinables()), 1);
}

// The files a new collection starts with: exact layouts, CR LF throughout.
TEST(UserDefsDefaultsTest, DefaultFilesLoadCleanly) {
  const std::string share = std::string(STACKWISE_SHARE_DIR) + "/defaults";
  DiskServices disk(share);
  UserDefinables defs;
  UserSettings settings;
  SetMemos memos;
  ReadSettingsFile(disk, defs, settings);
  ReadSetFile(disk, defs, "USERDEF1.DAT");
  ReadMemos(disk, memos);

  EXPECT_EQ(settings.reportFileName, "SWREPORT.000");
  EXPECT_EQ(settings.reportViewer, "VIEW");
  EXPECT_EQ(defs.cardTypes[0], "Baseball    ");
  EXPECT_EQ(defs.manufacturers[0], "Topps       ");
  EXPECT_EQ(defs.fieldNames[0], "Condition");
  EXPECT_EQ(defs.windowData[0][0], "Mint      ");
  EXPECT_NE(TrimRight(memos.memos[0]), "");

  // Written back unchanged into a new collection: every line at its width,
  // ended by CR LF.
  TempDir dir;
  DiskServices copy(dir.path());
  // With the lines kept from reading emptied, the save has to build its lines from the values, so
  // the comparison tests the padding and not a mere copy.
  defs.settingsLinesRead.clear();
  defs.setLinesRead.clear();
  SaveUserDefinables(copy, defs, settings);
  WriteMemos(copy, memos);
  for (const char* name : {kSettingsFile, "USERDEF1.DAT", kMemoFile}) {
    std::ifstream in(share + "/" + name, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(dir.Read(name), bytes) << name;
  }
}

}  // namespace
}  // namespace sw
