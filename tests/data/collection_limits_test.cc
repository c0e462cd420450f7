/*
 * Checks the rules that depend on a collection's limits: which years are offered, which file
 * extension stands for a year, the order in which reports search files, how far the reading bar
 * fills, and what is said about an oversized file. Most tests build a CollectionLimits value and
 * pass it to free functions, so the same input can be compared under classic and modern limits.
 * The reading-bar test needs a whole TestProgram, because it compares the arithmetic with blocks
 * drawn on the screen. The settings test stores the choice of limits through DiskServices in a
 * temporary directory and reads it back.
 */
#include "data/collection_limits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>

#include "data/limits_setting.h"
#include "data/record_file.h"
#include "reports/file_table.h"
#include "test_program.h"

namespace sw {
namespace {

using test::TempDir;
using test::TestProgram;

TEST(CollectionLimitsTest, YearListsRunFromTheNewestYearDownToFirst) {
  struct Case {
    CollectionLimits limits;
    int lastYear;
    int cardsPerFile;
    std::string newest;
    // Counted from 1950: 1992 gives 43 years and 45 entries with the two fixed ones, 2026 gives 77
    // and 79, 2049 gives 100 and 102.
    size_t selectionLength;  // the years, <RARE> and SETs
  };
  // Modern limits follow the given year but stop at 2049, because ".D50" already stands for 1950
  // and a later year would share a classic extension.
  const Case cases[] = {
      {CollectionLimits::Classic(), 1992, 50, " 1992 ", 45},
      {CollectionLimits::Modern(2026), 2026, 999, " 2026 ", 79},
      {CollectionLimits::Modern(2071), 2049, 999, " 2049 ", 102},
      // A clock set in the past still offers every classic year.
      {CollectionLimits::Modern(1980), 1992, 999, " 1992 ", 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newest + " " + LimitsName(c.limits.kind));
    EXPECT_EQ(c.limits.firstYear, 1950);
    EXPECT_EQ(c.limits.lastYear, c.lastYear);
    EXPECT_EQ(c.limits.cardsPerFile, c.cardsPerFile);

    const std::vector<std::string> selection = SelectionYearList(c.limits);
    ASSERT_EQ(selection.size(), c.selectionLength);
    EXPECT_EQ(selection.front(), c.newest);
    // Counting from the end finds the oldest year whatever the length of the list, as two fixed
    // entries follow it.
    EXPECT_EQ(selection[c.selectionLength - 3], " 1950 ");
    EXPECT_EQ(selection[c.selectionLength - 2], "<RARE>");
    EXPECT_EQ(selection.back(), " SETs ");

    const std::vector<std::string> report = ReportYearList(c.limits);
    ASSERT_EQ(report.size(), c.selectionLength - 1);
    EXPECT_EQ(report.front(), c.newest);
    EXPECT_EQ(report.back(), "<RARE>");
    // This form of std::equal reads as many entries from selection as report holds. The size check
    // above must come first: it shows that report is one shorter, so the comparison stays inside
    // selection and leaves out the SETs entry.
    EXPECT_TRUE(std::equal(report.begin(), report.end(), selection.begin()));
  }
}

TEST(CollectionLimitsTest, ClassicYearListIsTheListOfOld) {
  const std::vector<std::string> years = SelectionYearList(CollectionLimits::Classic());
  ASSERT_EQ(years.size(), 45u);
  // The index runs from 0 to 42, so the years run from 1992 down to 1950 and the unsigned
  // subtraction cannot go below zero.
  for (size_t i = 0; i < 43; ++i) EXPECT_EQ(years[i], " " + std::to_string(1992 - i) + " ");
  EXPECT_EQ(years[43], "<RARE>");
  EXPECT_EQ(years[44], " SETs ");
}

TEST(CollectionLimitsTest, ExtensionsAndTheYearsTheyName) {
  const CollectionLimits classic = CollectionLimits::Classic();
  const CollectionLimits modern = CollectionLimits::Modern(2026);
  using Kind = FileYear::Kind;
  struct Case {
    std::string extension;
    // An empty FileYear is the answer for an extension that names neither a year nor the rare
    // file.
    FileYear underClassic;
    FileYear underModern;
  };
  // Two digits from 50 to 99 mean 19xx under both limits. The low ones, 00, 05 and 49 here, mean
  // 20xx under modern limits and nothing under classic ones. Letter case and the leading dot make
  // no difference, but two digits are required: "D5" and "D5X" name no year.
  const Case cases[] = {
      {".D92", {Kind::kYear, 1992}, {Kind::kYear, 1992}},
      {".D50", {Kind::kYear, 1950}, {Kind::kYear, 1950}},
      {"d05", {}, {Kind::kYear, 2005}},
      {".D49", {}, {Kind::kYear, 2049}},
      {".D00", {}, {Kind::kYear, 2000}},
      // A year after the classic list: the caller asks HoldsYear.
      {".D95", {Kind::kYear, 1995}, {Kind::kYear, 1995}},
      {".DRR", {Kind::kRare, 0}, {Kind::kRare, 0}},
      {".drr", {Kind::kRare, 0}, {Kind::kRare, 0}},
      {".DAT", {}, {}},
      {".SET", {}, {}},
      {".D5", {}, {}},
      {".D5X", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    EXPECT_EQ(YearOfExtension(c.extension, classic), c.underClassic);
    EXPECT_EQ(YearOfExtension(c.extension, modern), c.underModern);
    // The dot is taken off before the name is put together, because one case comes without it and
    // the others would give two dots.
    const std::string bare = c.extension[0] == '.' ? c.extension.substr(1) : c.extension;
    EXPECT_EQ(YearOfFileName("TOPSBSBL." + bare, modern), c.underModern);
  }
  // The extension ".D95" was read as 1995 under classic limits too, so a caller that skips this
  // second question would accept a year outside the list.
  EXPECT_FALSE(classic.HoldsYear(1995));
  EXPECT_EQ(YearExtension(2005), ".D05");
  EXPECT_EQ(YearExtension(2049), ".D49");
  EXPECT_EQ(YearExtension(1992), ".D92");
}

TEST(CollectionLimitsTest, NoModernYearIsNamedLikeAClassicOne) {
  const CollectionLimits classic = CollectionLimits::Classic();
  // The latest possible last year gives the hardest case: 1950 to 2049 is 100 years for 100
  // two-digit endings, so there is no room for a single clash.
  const CollectionLimits modern = CollectionLimits::Modern(2049);
  std::set<std::string> classicNames;
  for (int year = classic.firstYear; year <= classic.lastYear; ++year)
    classicNames.insert(YearExtension(year));
  std::set<std::string> names;
  for (int year = modern.firstYear; year <= modern.lastYear; ++year) {
    const std::string extension = YearExtension(year);
    // The second member of insert's result is false when the name was in the set already, which
    // here means that two years share an extension.
    EXPECT_TRUE(names.insert(extension).second) << extension;
    // Years up to 1992 are meant to have the classic names; the later ones must differ from them,
    // or a modern file could be taken for a classic one.
    if (year > classic.lastYear) {
      EXPECT_EQ(classicNames.count(extension), 0u) << year;
    }
    EXPECT_EQ(YearOfExtension(extension, modern), (FileYear{FileYear::Kind::kYear, year}));
  }
  EXPECT_EQ(names.size(), 100u);
}

TEST(CollectionLimitsTest, ReportsSearchRareThenOldestToNewest) {
  const std::vector<std::string> names = {
      "TOPSBSBL.D05", "TOPSBSBL.D92", "TOPSBSBL.D00", "TOPSBSBL.DRR", "TOPSBSBL.D88",
      "MIXDBSBL.D50", "FLERBSBL.D88", "TOPSBSBL.D99", "TOPSBSBL.D7X", "TOPSBSBL.D49"};

  std::vector<std::string> modern = names;
  // Going by the two digits alone would put D00, D05 and D49 before D50, so the order must come
  // from the full year. D7X names no year and comes after the rare file but before the dated ones.
  // The two D88 files show that equal years are ordered by name: FLERBSBL moves ahead of TOPSBSBL
  // although it stands later in the input.
  SortBySearchOrder(modern, CollectionLimits::Modern(2026));
  EXPECT_EQ(modern, (std::vector<std::string>{"TOPSBSBL.DRR", "TOPSBSBL.D7X", "MIXDBSBL.D50",
                                              "FLERBSBL.D88", "TOPSBSBL.D88", "TOPSBSBL.D92",
                                              "TOPSBSBL.D99", "TOPSBSBL.D00", "TOPSBSBL.D05",
                                              "TOPSBSBL.D49"}));

  // Under classic limits the order is the report table's order of old.
  std::vector<std::string> classic = names;
  std::vector<std::string> ofOld = names;
  SortBySearchOrder(classic, CollectionLimits::Classic());
  SortByYear(ofOld);
  EXPECT_EQ(classic, ofOld);
}

TEST(CollectionLimitsTest, ReadingBlocksFollowTheBarOfOldAndNeverPassTwenty) {
  TestProgram t;
  Ui& ui = t.program.ui;
  // Counts on both sides of 20 are tried, since a file of 20 records or fewer draws no blocks and
  // a longer one does.
  for (int records = 1; records <= 50; ++records) {
    ReadingBar bar(ui, records);
    for (int position = 1; position <= records; ++position) {
      bar.Advance(position);
      const std::string row = t.Text(24, 31, 20);
      // The cast is needed because 219, the full block of code page 437, does not fit a signed
      // char. Compared as a plain int it would match no character of the row there, and the count
      // would be zero.
      const auto shown = std::count(row.begin(), row.end(), static_cast<char>(219));
      ASSERT_EQ(ReadingBlocksAfter(records, position), shown) << records << " " << position;
    }
    // Erasing the bar lets the next record count be judged by its own blocks.
    bar.Erase();
  }
  // The step is the record count div 20, so the bar can be full before the end. With 39 records
  // the step is 1, and positions 21 to 39 would pass 20 blocks without a cap. The largest value
  // over the positions and the value at the last record must both be exactly 20.
  for (int records = 21; records <= 999; ++records) {
    int most = 0;
    for (int position = 1; position <= records; ++position)
      most = std::max(most, ReadingBlocksAfter(records, position));
    ASSERT_EQ(most, 20) << records;
    ASSERT_EQ(ReadingBlocksAfter(records, records), 20) << records;
  }
}

TEST(CollectionLimitsTest, OversizedFileMessageNamesTheFileCountAndLimit) {
  const auto classic = OversizedCardFileMessage("TOPSBSBL.D92", 60, CollectionLimits::Classic());
  EXPECT_EQ(classic, (std::vector<std::string>{
                         "TOPSBSBL.D92 holds 60 cards.",
                         "This collection keeps at most 50 cards in a file (classic limits).",
                         "Run \"stackwise limits --modern\" to allow up to 999 cards in a file."}));
  // The largest 32-bit int makes the count as wide as it can be, for the 80-column check below.
  // Modern limits have no wider choice to suggest, so the message has two lines where the classic
  // one has three.
  const auto modern =
      OversizedCardFileMessage("TOPSBSBL.D05", 2147483647, CollectionLimits::Modern(2026));
  ASSERT_EQ(modern.size(), 2u);
  EXPECT_EQ(modern[1], "This collection keeps at most 999 cards in a file (modern limits).");
  for (const auto& line : classic) EXPECT_LE(line.size(), 80u) << line;
  for (const auto& line : modern) EXPECT_LE(line.size(), 80u) << line;
}

TEST(CollectionLimitsTest, YearOfTheClocksDate) {
  EXPECT_EQ(YearOfDate("12-22-2026"), 2026);
  // The year is passed on as it stands, even past 2049; it is CollectionLimits::Modern that stops
  // there.
  EXPECT_EQ(YearOfDate("01-01-2050"), 2050);
  EXPECT_EQ(YearOfDate(""), 0);
  // A two-digit year gives 0, the same answer as no date, and not the year 26.
  EXPECT_EQ(YearOfDate("12-22-26"), 0);
}

TEST(LimitsSettingTest, RoundTripAndWhatIsNotUnderstood) {
  TempDir dir;
  DiskServices disk(dir.path());
  // A missing file means classic limits without a warning, while an empty file, tried below, does
  // warn.
  EXPECT_EQ(ReadLimitsSetting(disk).kind, LimitsKind::kClassic);
  EXPECT_EQ(ReadLimitsSetting(disk).warning, "");

  WriteLimitsSetting(disk, LimitsKind::kModern);
  const std::string bytes = dir.Read(kLimitsFileName);
  // Just the keyword line and the final line end are pinned down, so text that follows the keyword
  // may change without breaking this test.
  EXPECT_EQ(bytes.substr(0, 8), "MODERN\r\n");
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_EQ(ReadLimitsSetting(disk).kind, LimitsKind::kModern);
  WriteLimitsSetting(disk, LimitsKind::kClassic);
  EXPECT_EQ(dir.Read(kLimitsFileName).substr(0, 9), "CLASSIC\r\n");
  EXPECT_EQ(ReadLimitsSetting(disk).kind, LimitsKind::kClassic);

  struct Case {
    std::string bytes;
    LimitsKind kind;
    bool warned;
  };
  // Blanks around the word, its letter case and a bare LF are accepted. Anything else falls back
  // to classic limits with a warning, including a keyword with a terminal control sequence inside
  // it.
  const Case cases[] = {
      {" modern \n", LimitsKind::kModern, false},
      {"Classic\r\n", LimitsKind::kClassic, false},
      {"FUTURE\r\n", LimitsKind::kClassic, true},
      {"", LimitsKind::kClassic, true},
      {std::string("MOD\x1b[2JERN\r\n"), LimitsKind::kClassic, true},
  };
  for (const Case& c : cases) {
    dir.Write(kLimitsFileName, c.bytes);
    const LimitsSetting setting = ReadLimitsSetting(disk);
    EXPECT_EQ(setting.kind, c.kind) << c.bytes;
    EXPECT_EQ(!setting.warning.empty(), c.warned) << c.bytes;
  }

  // A file that is there but cannot be read.
  dir.Write(kLimitsFileName, "MODERN\r\n");
  // A hook that returns an errno value makes that operation fail with it, and 0 lets the operation
  // go on. The file exists here, so the failure must give a warning and not pass for a missing
  // file.
  disk.SetFaultHook([](const std::string& operation, const std::string&) {
    return operation == "open" ? EACCES : 0;
  });
  const LimitsSetting unreadable = ReadLimitsSetting(disk);
  EXPECT_EQ(unreadable.kind, LimitsKind::kClassic);
  EXPECT_NE(unreadable.warning.find(kLimitsFileName), std::string::npos);
}

}  // namespace
}  // namespace sw
