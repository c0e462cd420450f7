/*
 * Tests the value history file itself: totals are made from card and set records, compared with
 * the last readable line of the same file name, and appended to SWVALUE.CSV when they differ.
 * Reading skips damaged lines and names them by number, and appending must leave earlier text in
 * place, even after a write that was cut short or fails. Amounts are whole cents in memory and
 * decimals in the file. The tests compare file contents byte for byte, so line ends and the local
 * time offset matter.
 */
#include "data/value_history.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "fixed_time_zone.h"
#include "platform/file_door.h"
#include "test_program.h"

namespace sw {
namespace {

using test::TempDir;

// Central European time without summer time, so local offsets are fixed.
class ValueHistoryTest : public ::testing::Test {
 protected:
  // Low and high are in cents, so 4050 appears in the file as 40.50. The card type is the same for
  // all values made here.
  static FileValues Values(const std::string& file, int64_t records, int64_t copies,
                           int64_t low, int64_t high) {
    return FileValues{file, "Baseball", records, copies, low, high};
  }

  // 2026-12-25T10:15:00+01:00
  static constexpr std::time_t kChristmas = 1798190100;
  TempDir dir;
  // Appended lines carry the local offset, so the expected +01:00 depends on this member.
  test::FixedTimeZone zone;
};

constexpr const char* kHeaderLine = "time,file,card_type,records,copies,low_value,high_value\r\n";

TEST_F(ValueHistoryTest, PresentValuesCountQuantitiesAndTreatNonFinitePricesAsZero) {
  std::vector<CardRecord> cards(3);
  cards[0].quantity = 2;
  cards[0].lowValue = 1.10;
  cards[0].highValue = 2.25;
  // The three copies without a usable price still count as copies; just their value is left out.
  // The totals are 2 + 3 + 0 = 5 copies and 2 x 1.10 = 2.20 low.
  cards[1].quantity = 3;
  cards[1].lowValue = NAN;
  cards[1].highValue = INFINITY;
  // A record with quantity 0 is counted as a record, but its 99 adds nothing to the high value.
  cards[2].quantity = 0;
  cards[2].highValue = 99;
  FileValues cardValues = CardFileValues("TOPPBASE.D92", "Baseball", cards);
  EXPECT_EQ(cardValues.records, 3);
  EXPECT_EQ(cardValues.copies, 5);
  EXPECT_EQ(cardValues.lowCents, 220);
  EXPECT_EQ(cardValues.highCents, 450);

  std::vector<SetRecord> sets(2);
  sets[0].quantity = 1;
  sets[0].lowValue = 30;
  sets[0].highValue = 45.5;
  sets[1].quantity = 2;
  // The second set adds two copies and no value, so the high total stays at 45.50.
  sets[1].highValue = -NAN;
  FileValues setValues = SetFileValues("BASE.SET", "Baseball", sets);
  EXPECT_EQ(setValues.records, 2);
  EXPECT_EQ(setValues.copies, 3);
  EXPECT_EQ(setValues.lowCents, 3000);
  EXPECT_EQ(setValues.highCents, 4550);
}

TEST_F(ValueHistoryTest, AppendsOnlyTheFilesThatChanged) {
  std::vector<FileValues> present = {Values("TOPPBASE.D92", 10, 12, 2000, 4050),
                                     Values("FLEEBASE.D91", 0, 0, 0, 0)};
  HistoryAppend first = AppendValueHistory(dir.path(), present, kChristmas);
  EXPECT_EQ(first.outcome, HistoryAppend::Outcome::kWritten);
  EXPECT_EQ(first.linesWritten, 1);  // the empty file, never seen, adds nothing
  // The first append creates the file and puts the header before its line.
  std::string once = std::string(kHeaderLine) +
                     "2026-12-25T10:15:00+01:00,TOPPBASE.D92,Baseball,10,12,20.00,40.50\r\n";
  EXPECT_EQ(dir.Read(kValueHistoryFile), once);

  // Nothing moved (the name in another letter case is the same file).
  present[0].file = "toppbase.d92";
  EXPECT_EQ(AppendValueHistory(dir.path(), present, kChristmas + 60).outcome,
            HistoryAppend::Outcome::kNothingToWrite);
  EXPECT_EQ(dir.Read(kValueHistoryFile), once);

  // One file changed, and the other was removed (given with zeros).
  present = {Values("FLEEBASE.D91", 1, 1, 5, 10), Values("TOPPBASE.D92", 0, 0, 0, 0)};
  HistoryAppend second = AppendValueHistory(dir.path(), present, kChristmas + 3600);
  EXPECT_EQ(second.linesWritten, 2);
  EXPECT_EQ(dir.Read(kValueHistoryFile),
            once + "2026-12-25T11:15:00+01:00,FLEEBASE.D91,Baseball,1,1,0.05,0.10\r\n"
                   "2026-12-25T11:15:00+01:00,TOPPBASE.D92,Baseball,0,0,0.00,0.00\r\n");
  EXPECT_EQ(second.Message(), "SWVALUE.CSV: 2 lines added.");
}

TEST_F(ValueHistoryTest, AFilesLastLineCountsHoweverFarBackItLies) {
  // One file's lines, an older and its last, then many blocks' worth of
  // another file's, a damaged line and a line without its end.
  std::string text = std::string(kHeaderLine) +
                     "2026-12-24T10:15:00+01:00,TOPPBASE.D92,Baseball,1,1,1.00,2.00\r\n"
                     "2026-12-24T11:15:00+01:00,toppbase.d92,Baseball,10,12,20.00,40.50\r\n";
  // At 63 bytes a line this puts about 189,000 bytes between the end of the file and the last
  // TOPPBASE line, so a search that looks at the tail alone would miss it and write the file
  // again.
  for (int i = 0; i < 3000; ++i)
    text += "2026-12-24T12:15:00+01:00,FLEEBASE.D91,Baseball,1," + std::to_string(i % 7) + ",0.05,0.10\r\n";
  text += "2026-12-24T13:15:00+01:00,FLEEBASE.D91,Baseball,1,1,0.05\r\n";
  // This line has all seven columns and would read as 9 copies, but without a line end it must not
  // count. If it did, the comparison below would see a change from 9 to 3.
  text += "2026-12-24T13:15:00+01:00,FLEEBASE.D91,Baseball,1,9,0.05,0.10";
  dir.Write(kValueHistoryFile, text);
  // The append closes the unfinished line with one more field. That makes eight columns, so the
  // line stays unreadable instead of turning into a valid one.
  const std::string after = text + ",(interrupted)\r\n";
  // FLEEBASE.D91's last whole line has 2999 % 7 = 3 copies.
  std::vector<FileValues> present = {Values("TOPPBASE.D92", 10, 12, 2000, 4050),
                                     Values("FLEEBASE.D91", 1, 3, 5, 10)};
  EXPECT_EQ(AppendValueHistory(dir.path(), present, kChristmas).outcome, HistoryAppend::Outcome::kNothingToWrite);
  // With 13 copies TOPPBASE differs from its last line, while FLEEBASE still matches, so one line
  // is expected.
  present[0].copies = 13;
  ASSERT_EQ(AppendValueHistory(dir.path(), present, kChristmas).linesWritten, 1);
  EXPECT_EQ(dir.Read(kValueHistoryFile),
            after + "2026-12-25T10:15:00+01:00,TOPPBASE.D92,Baseball,10,13,20.00,40.50\r\n");
}

TEST_F(ValueHistoryTest, AnInterruptedLineIsSkippedAndTheNextAppendStartsAFreshLine) {
  // The cut falls inside 40.00 and leaves a 4, which would pass as a number. The missing line end
  // is what gives the line away.
  dir.Write(kValueHistoryFile,
            std::string(kHeaderLine) + "2026-12-25T10:15:00+01:00,TOPPBASE.D92,Baseball,10,12,20.00,4");
  ValueHistory before = ReadValueHistory(dir.path());
  ASSERT_EQ(before.warnings.size(), 1u);
  EXPECT_EQ(before.warnings[0].Text(),
            "SWVALUE.CSV line 2: skipped, the line has no end (an interrupted write)");

  ASSERT_EQ(AppendValueHistory(dir.path(), {Values("TOPPBASE.D92", 10, 12, 2000, 4000)}, kChristmas)
                .linesWritten,
            1);
  ValueHistory after = ReadValueHistory(dir.path());
  ASSERT_EQ(after.lines.size(), 1u);
  // The new line is the third: the header and the closed partial line come before it.
  EXPECT_EQ(after.lines[0].lineNumber, 3);
  EXPECT_EQ(after.lines[0].values.highCents, 4000);
  ASSERT_EQ(after.warnings.size(), 1u);  // the partial line stays, named
  EXPECT_EQ(after.warnings[0].Text(), "SWVALUE.CSV line 2: skipped, 8 columns instead of 7");
}

TEST_F(ValueHistoryTest, AFailedAppendReportsWhyAndLeavesTheFileAsItWas) {
  ASSERT_EQ(AppendValueHistory(dir.path(), {Values("A.D92", 1, 1, 100, 200)}, kChristmas).outcome,
            HistoryAppend::Outcome::kWritten);
  std::string before = dir.Read(kValueHistoryFile);
  // None of the failing cases may record these values. If one did, the next would find nothing to
  // write and never reach its fault.
  std::vector<FileValues> changed = {Values("A.D92", 2, 2, 200, 400)};
  struct Case {
    const char* operation;
    int error;
    const char* message;
  } cases[] = {
      {"open", EACCES, "SWVALUE.CSV not written: Permission denied"},
      {"write", ENOSPC, "SWVALUE.CSV not written: No space left on device"},
      {"fsync", EIO, "SWVALUE.CSV not written: Input/output error"},
  };
  for (const Case& c : cases) {
    int opens = 0;  // the first open is the reading of the history
    // The callback receives the name of a file operation and returns the error to raise, or 0 to
    // let it go ahead. The first open has to pass in the "open" case, or the reading would fail
    // rather than the append.
    FileFaultScope faults([&](const std::string& operation, const std::string&) {
      if (operation == "open" && ++opens == 1) return 0;
      return operation == c.operation ? c.error : 0;
    });
    HistoryAppend result = AppendValueHistory(dir.path(), changed, kChristmas + 60);
    EXPECT_EQ(result.outcome, HistoryAppend::Outcome::kFailed) << c.operation;
    EXPECT_EQ(result.Message(), c.message);
    // For fsync the line has already been written when the error comes, so an unchanged file means
    // that the append took it back.
    EXPECT_EQ(dir.Read(kValueHistoryFile), before) << c.operation;
  }

  // Never through a link, and never into a directory that is not there.
  std::filesystem::rename(dir.File(kValueHistoryFile), dir.File("ELSEWHERE.CSV"));
  // The link target is relative and so names the renamed file in the same directory. That file
  // must keep its contents when the append is refused.
  std::filesystem::create_symlink("ELSEWHERE.CSV", dir.File(kValueHistoryFile));
  EXPECT_EQ(AppendValueHistory(dir.path(), changed, kChristmas).outcome,
            HistoryAppend::Outcome::kFailed);
  EXPECT_EQ(dir.Read("ELSEWHERE.CSV"), before);
  EXPECT_EQ(AppendValueHistory(dir.File("missing"), changed, kChristmas).outcome,
            HistoryAppend::Outcome::kFailed);
}

TEST_F(ValueHistoryTest, DamagedLinesAreSkippedAndNamedByLineNumber) {
  dir.Write(kValueHistoryFile,
            std::string(kHeaderLine) +
                "2026-12-23T10:00:00+01:00,TOPPBASE.D92,Baseball,10,12,20.00,40.00\r\n"
                "2026-12-23T11:00:00+01:00,TOPPBASE.D92,Baseball,10,12\r\n"
                "2026-13-01T11:00:00+01:00,TOPPBASE.D92,Baseball,10,12,20.00,40.00\r\n"
                "\r\n"
                "2026-12-24T11:00:00+01:00,TOPPBASE.D92,Baseball,ten,12,20.00,40.00\n"
                "2026-12-24T11:00:00+01:00,TOPPBASE.D92,Baseball,10,12,20.00,4O.00\n"
                "2026-12-24T11:00:00+01:00,\"TOPP,BASE\"\"D92\",Baseball,10,12,20.00,40.00\n"
                "2026-12-24T11:00:00+01:00,\"TOPPBASE.D92,Baseball,10,12,20.00,40.00\n"
                "2026-12-24T11:00:00+01:00,\"TOPP\rBASE.D92\",Baseball,10,12,20.00,40.00\n"
                "2026-12-24T23:30:00Z,X.D92,Baseball,1,1,0.50,1.00\n"
                "2026-12-24T11:00:00+01:00,TOPPBASE.D92,Baseball,10,12,nan,40.00\n"
                "2026-12-24T11:00:00+01:00,TOPPBASE.D92,Baseball,10,12,20.00,-inf\n"
                "2026-12-24T11:00:00+01:00,TOPPBASE.D92,Baseball,10,12,20.00,1e400\n");
  ValueHistory history = ReadValueHistory(dir.path());
  std::vector<std::pair<int, std::string>> warnings;
  for (const HistoryWarning& w : history.warnings) warnings.emplace_back(w.lineNumber, w.reason);
  std::vector<std::pair<int, std::string>> expected = {
      {3, "5 columns instead of 7"},
      {4, "the time is not one"},
      {6, "the record count is not a number"},
      {7, "the high value is not a number"},
      {9, "its quotes do not pair up"},
      {10, "a name holds a line break"},
      {12, "the low value is not a number"},
      {13, "the high value is not a number"},
      {14, "the high value is not a number"},
  };
  EXPECT_EQ(warnings, expected);
  ASSERT_EQ(history.lines.size(), 3u);
  // Inside quotes a comma belongs to the name and a doubled quote stands for one.
  EXPECT_EQ(history.lines[1].values.file, "TOPP,BASE\"D92");
  EXPECT_EQ(history.lines[1].lineNumber, 8);
  // The Z is read as an offset of zero, so 23:30 is taken as UTC and not as local time.
  EXPECT_EQ(history.lines[2].time, 1798155000);
  EXPECT_EQ(history.lines[2].offsetMinutes, 0);
}

TEST_F(ValueHistoryTest, LinesReadBackAsTheyWereWritten) {
  // The name needs quoting for its comma and quote mark, the card type has a leading space that
  // must survive, and the low value is negative.
  ValueLine line = ValueLineAt(kChristmas, FileValues{"ODD,NAME\"", " Hockey", 3, 4, -150, 12345});
  // The formatted line comes without its end, which has to be added here or the parser would skip
  // it as interrupted. A header is not required.
  ValueHistory history = ParseValueHistory(FormatValueLine(line) + "\r\n");
  ASSERT_EQ(history.lines.size(), 1u) << FormatValueLine(line);
  EXPECT_EQ(history.lines[0], line);
  // 10:15 at +01:00 is 09:15 UTC, and 330 minutes earlier is 03:45. The half hour checks that
  // hours and minutes of a negative offset are both written correctly.
  EXPECT_EQ(FormatHistoryTime(kChristmas, -330), "2026-12-25T03:45:00-05:30");
}

}  // namespace
}  // namespace sw
