#include "workspace/record_table.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "cards/card_workspace_fixture.h"
#include "console/failure.h"
#include "sets/sets_fixture.h"

namespace sw {
namespace {

using test::TestProgram;

// Three distinct records of each kind and their file bytes.
template <class Record>
struct Kind;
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
  this->table.At(2).quantity = 7;
  WriteAtOnce(this->t.disk, this->table, 2);
  std::vector<TypeParam> expected = this->records;
  expected[1].quantity = 7;
  EXPECT_EQ(this->File(), Kind<TypeParam>::Bytes(expected));

  // A delete: position 2 now holds the third record of the file.
  this->table.records.erase(this->table.records.begin());
  this->table.MarkChanged();
  this->table.At(2).quantity = 9;
  WriteAtOnce(this->t.disk, this->table, 2);
  EXPECT_EQ(this->File(), Kind<TypeParam>::Bytes(expected));  // every record still there

  SaveTable(this->t.disk, this->table, Kind<TypeParam>::kName);
  EXPECT_EQ(this->File(), Kind<TypeParam>::Bytes(this->table.records));
  EXPECT_FALSE(this->table.changed);
}

TYPED_TEST(RecordTableTest, AFileLongerThanTheTableHoldsEndsTheProgram) {
  std::vector<TypeParam> many(static_cast<size_t>(this->table.capacity) + 1, this->records[0]);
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
  this->t.disk.SetFaultHook([](const std::string& op, const std::string& name) {
    return op == "write" && name == "SWFILES.TMP" ? ENOSPC : 0;
  });
  EXPECT_THROW(SaveTable(this->t.disk, this->table, Kind<TypeParam>::kName), Failure);
  EXPECT_EQ(this->File(), before);
}

}  // namespace
}  // namespace sw
