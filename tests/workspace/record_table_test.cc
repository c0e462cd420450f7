/*
 * Checks how record tables are read from, written to and saved over their data files, with the
 * same typed tests run for cards and for sets. A table is opened from a file, edited in memory and
 * written back, either one record at a time by WriteAtOnce or whole by SaveTable. MarkChanged
 * switches between the two: after it, single records stay out of the file until a save clears the
 * flag. Further tests cover files that are too long, a failed save and the bar that counts
 * records.
 */
#include "workspace/record_table.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "cards/card_workspace_fixture.h"
#include "platform/failure.h"
#include "data/collection_limits.h"
#include "sets/sets_fixture.h"

namespace sw {
namespace {

using test::TestProgram;

// Three distinct records of each kind and their file bytes.
template <class Record>
struct Kind;
// The primary template has no body, so a record type added to RecordTypes without its own Kind
// does not compile.
template <>
struct Kind<CardRecord> {
  static std::vector<CardRecord> Three() {
    return {test::Card(1, "Aaron"), test::Card(2, "Banks"), test::Card(3, "Cobb")};
  }
  static std::string Bytes(const std::vector<CardRecord>& cards) { return test::FileOf(cards); }
  static constexpr const char* kName = "TOPSBSBL.D87";
};
template <>
struct Kind<SetRecord> {
  static std::vector<SetRecord> Three() {
    return {test::MakeSet("1961", 1, 2), test::MakeSet("1962", 1, 2), test::MakeSet("1963", 1, 2)};
  }
  static std::string Bytes(const std::vector<SetRecord>& sets) {
    return test::FileOf(sets);
  }
  static constexpr const char* kName = "TOPSBSBL.SET";
};

template <class Record>
class RecordTableTest : public ::testing::Test {
 protected:
  using K = Kind<Record>;
  // Called by the tests themselves, not as a SetUp, because the length test has to write files of
  // its own before opening.
  void Open() {
    t.dir.Write(K::kName, K::Bytes(records));
    OpenTable(t.program.ui, t.disk, table, K::kName);
  }
  std::string File() const { return t.dir.Read(K::kName); }

  TestProgram t{"/S"};
  RecordTable<Record> table;
  std::vector<Record> records = K::Three();
};

using RecordTypes = ::testing::Types<CardRecord, SetRecord>;
TYPED_TEST_SUITE(RecordTableTest, RecordTypes);

TYPED_TEST(RecordTableTest, WritesAtOnceOnlyWhileTheTableMatchesTheFile) {
  this->Open();
  ASSERT_EQ(this->table.Count(), 3);
  // At counts from 1, so this is records[1], the same element that is changed in expected below.
  this->table.At(2).quantity = 7;
  WriteAtOnce(this->t.disk, this->table, 2);
  std::vector<TypeParam> expected = this->records;
  expected[1].quantity = 7;
  EXPECT_EQ(this->File(), Kind<TypeParam>::Bytes(expected));

  // A delete: position 2 now holds the third record of the file.
  this->table.records.erase(this->table.records.begin());
  // The erase goes straight to the vector, so the table has to be told. A single write at position
  // 2 would now put the third record over the second: for the cards, Banks would be lost and Cobb
  // would stand in the file twice.
  this->table.MarkChanged();
  this->table.At(2).quantity = 9;
  WriteAtOnce(this->t.disk, this->table, 2);
  EXPECT_EQ(this->File(), Kind<TypeParam>::Bytes(expected));  // every record still there

  SaveTable(this->t.disk, this->table, Kind<TypeParam>::kName);
  EXPECT_EQ(this->File(), Kind<TypeParam>::Bytes(this->table.records));
  EXPECT_FALSE(this->table.changed);
}

TYPED_TEST(RecordTableTest, AFileLongerThanTheTableHoldsEndsTheProgram) {
  std::vector<TypeParam> many(static_cast<size_t>(this->table.capacity), this->records[0]);
  this->t.dir.Write(Kind<TypeParam>::kName, Kind<TypeParam>::Bytes(many));
  OpenTable(this->t.program.ui, this->t.disk, this->table, Kind<TypeParam>::kName);
  EXPECT_EQ(this->table.Count(), this->table.capacity);  // a full file opens
  // Frees file number 1, so that the IsOpen check at the end speaks of the refused open alone.
  this->t.disk.Close(1);
  many.push_back(this->records[0]);
  this->t.dir.Write(Kind<TypeParam>::kName, Kind<TypeParam>::Bytes(many));
  try {
    OpenTable(this->t.program.ui, this->t.disk, this->table, Kind<TypeParam>::kName);
    FAIL() << "opened";
  } catch (const OversizedDataFile& end) {
    EXPECT_EQ(end.message(), "Inappropriate file access.");
  }
  EXPECT_EQ(this->t.Text(1, 1, 26), "Inappropriate file access.");
  EXPECT_FALSE(this->t.disk.IsOpen(1));
}

TYPED_TEST(RecordTableTest, AFailedSaveKeepsTheOldFile) {
  this->Open();
  const std::string before = this->File();
  this->table.records.pop_back();
  this->table.MarkChanged();
  // An errno value from the hook makes the operation fail, and 0 lets it go on. Only writes to
  // SWFILES.TMP fail here, and the data file must still hold its three records although the table
  // is down to two.
  this->t.disk.SetFaultHook([](const std::string& op, const std::string& name) {
    return op == "write" && name == "SWFILES.TMP" ? ENOSPC : 0;
  });
  EXPECT_THROW(SaveTable(this->t.disk, this->table, Kind<TypeParam>::kName), Failure);
  EXPECT_EQ(this->File(), before);
}

// Cards a file holds by the collection's limits: a longer file is refused
// by name and count and left as it is.
TEST(CardFileLimitsTest, TheLimitsSayHowManyCardsAFileHolds) {
  struct Case {
    CollectionLimits limits;
    int cards;
    bool opens;
  } cases[] = {{CollectionLimits::Classic(), 50, true},
               {CollectionLimits::Classic(), 51, false},
               {CollectionLimits::Modern(2026), 60, true},
               {CollectionLimits::Modern(2026), 999, true},
               {CollectionLimits::Modern(2026), 1000, false}};
  for (const Case& c : cases) {
    const std::string what = LimitsName(c.limits.kind) + " " + std::to_string(c.cards);
    TestProgram t;
    std::vector<CardRecord> cards;
    for (int i = 1; i <= c.cards; ++i) cards.push_back(test::Card(i));
    const std::string bytes = test::FileOf(cards);
    t.dir.Write("TOPSBSBL.D05", bytes);
    // Both ways out carry a check on opens, so a file wrongly accepted fails in the try block and
    // one wrongly refused fails in the catch block.
    try {
      OpenCardFile(t.program.ui, t.disk, t.program.cards, "TOPSBSBL.D05", c.limits);
      EXPECT_TRUE(c.opens) << what;
      EXPECT_EQ(t.program.cards.Count(), c.cards) << what;
      EXPECT_EQ(t.program.cards.capacity, c.limits.cardsPerFile) << what;
    } catch (const OversizedDataFile& end) {
      EXPECT_FALSE(c.opens) << what;
      const auto lines = OversizedCardFileMessage("TOPSBSBL.D05", c.cards, c.limits);
      std::string joined;
      for (size_t row = 0; row < lines.size(); ++row) {
        EXPECT_EQ(TrimRight(t.Row(static_cast<int>(row) + 1)), lines[row]) << what;
        joined += (row == 0 ? "" : "\n") + lines[row];
      }
      EXPECT_EQ(end.message(), joined) << what;
      EXPECT_FALSE(t.disk.IsOpen(1)) << what;
    }
    EXPECT_EQ(t.dir.Read("TOPSBSBL.D05"), bytes) << what;
  }
}

// None of these counts divides by 20, so blocks and records never line up evenly: with 21 records,
// a block stands for 1.05 of them. The 31 characters read are 6 for the 0% label, 20 blocks and 5
// for the 100% label.
TEST(ReadingBarTest, AnyNumberOfRecordsFillsTwentyBlocks) {
  for (int count : {21, 59, 999}) {
    TestProgram t;
    ReadingBar bar(t.program.ui, count);
    for (int position = 1; position <= count; ++position) bar.Advance(position);
    EXPECT_EQ(t.Text(24, 25, 31),
              "   0% " + std::string(20, static_cast<char>(219)) + " 100%") << count;
  }
}

}  // namespace
}  // namespace sw
