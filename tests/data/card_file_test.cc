#include "data/card_file.h"
#include "workspace/record_table.h"
#include "cards/sort.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "text/convert.h"
#include "records.h"
#include "test_program.h"

namespace sw {
namespace {

using test::TestProgram;

CardRecord SampleCard(int number, int quantity = 1, double high = 1.5) {
  CardRecord card;
  card.manufacturer = FixedText("TOPPS", 12);
  card.number = static_cast<int16_t>(number);
  card.initial = "R.";
  card.lastName = FixedText("Jackson", 16);
  card.quantity = static_cast<int16_t>(quantity);
  card.lowValue = 0.5;
  card.highValue = high;
  card.userFields = {FixedText("Mint", 10), FixedText("OF", 10), FixedText("", 10)};
  return card;
}

using test::FileOf;

TEST(CardRecordTest, BytesAreTheFileLayout) {
  CardRecord card = SampleCard(300, 2, 1.5);
  card.lowValue = -2;
  auto bytes = card.Encode();
  std::string expected = "TOPPS       ";                 // 0: manufacturer
  expected += std::string("\x2c\x01", 2);                // 12: 300 little-endian
  expected += "R.";                                      // 14: initial
  expected += "Jackson         ";                        // 16: last name
  expected += std::string("\x02\x00", 2);                // 32: quantity
  expected += std::string("\0\0\0\0\0\0\0\xc0", 8);      // 34: -2.0
  expected += std::string("\0\0\0\0\0\0\xf8\x3f", 8);    // 42: 1.5
  expected += "Mint      " "OF        " "          ";  // 50..79: user fields
  ASSERT_EQ(expected.size(), 80u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 80), expected);
  EXPECT_EQ(CardRecord::Decode(bytes.data()), card);
  card.number = -1;
  EXPECT_EQ(CardRecord::Decode(card.Encode().data()).number, -1);
}

struct CardFileTest : ::testing::Test {
  TestProgram t;
  void WriteCards(int count, const std::string& extra = "") {
    std::vector<CardRecord> cards;
    for (int i = 1; i <= count; ++i) cards.push_back(SampleCard(i, 1, i));
    t.dir.Write("TOPSBSBL.D87", FileOf(cards) + extra);
  }
  void Open() { OpenCardFile(t.program.ui, t.disk, t.program.cards, "TOPSBSBL.D87"); }
};

TEST_F(CardFileTest, LoadsWholeRecordsAndTheirTotal) {
  for (int count : {0, 20, 21, 50}) {
    WriteCards(count, "partial");  // a partial record at the end is ignored
    t.Keys(" ");                   // for the notice
    Open();
    EXPECT_EQ(t.program.cards.Count(), count);
    EXPECT_EQ(t.program.cards.current, 1);
    EXPECT_DOUBLE_EQ(t.program.cards.totalValue, count * (count + 1) / 2.0);
    EXPECT_FALSE(t.program.cards.changed);
    t.disk.CloseAll();
  }
}

TEST_F(CardFileTest, ReadingBarAppearsAboveTwentyCards) {
  // The bar is blanked when loading ends, so watch a save of the screen at
  // each record read.
  std::vector<std::string> bars;
  t.disk.SetFaultHook([&](const std::string& op, const std::string&) {
    if (op == "read") bars.push_back(t.Text(24, 25, 31));
    return 0;
  });
  WriteCards(20);
  Open();
  EXPECT_EQ(bars.back(), std::string(31, ' '));
  bars.clear();
  t.disk.CloseAll();
  WriteCards(21);
  Open();
  std::string blocks20 = "   0% " + std::string(20, '\xdb') + " 100%";
  EXPECT_EQ(bars.front(), "   0% \xdb" + std::string(19, '\xb0') + " 100%");
  EXPECT_EQ(bars.back(), blocks20);  // all twenty blocks by record 20, before record 21 is read
  EXPECT_EQ(t.Text(24, 25, 34), std::string(34, ' '));  // blanked at the end
}

TEST_F(CardFileTest, UnchangedSaveLeavesTheFileAlone) {
  WriteCards(3, "xy");
  std::string before = t.dir.Read("TOPSBSBL.D87");
  t.Keys(" ");
  Open();
  SaveCardFile(t.disk, t.program.cards, "TOPSBSBL.D87");
  EXPECT_EQ(t.dir.Read("TOPSBSBL.D87"), before);  // even the partial record stays
  EXPECT_FALSE(t.dir.Exists("TOPSBSBL.D87.BAK"));
  EXPECT_FALSE(t.disk.IsOpen(1));
}

TEST_F(CardFileTest, ChangedSaveReplacesTheFileThroughTheTemporaryFile) {
  WriteCards(2, "xy");
  // A file of the old temporary name is not this program's to reuse.
  t.dir.Write("SWFILES.TMP", "left behind by an interrupted save");
  const std::string original = t.dir.Read("TOPSBSBL.D87");
  t.Keys(" ");
  Open();
  CardTable& table = t.program.cards;
  table.records.erase(table.records.begin() + 1);  // delete the last card
  table.MarkChanged();
  SaveCardFile(t.disk, table, "TOPSBSBL.D87");
  EXPECT_EQ(t.dir.Read("TOPSBSBL.D87"), FileOf({SampleCard(1, 1, 1)}));
  EXPECT_TRUE(t.dir.Temporaries().empty());
  EXPECT_EQ(t.dir.Read("SWFILES.TMP"), "left behind by an interrupted save");
  EXPECT_EQ(t.dir.Read("TOPSBSBL.D87.BAK"), original);  // the part record is kept there
  EXPECT_FALSE(table.changed);
}

// A file that ends in part of a record says so when it opens, and the save
// that drops those bytes first keeps the file as a backup beside it, never
// over an older backup.
TEST_F(CardFileTest, APartRecordIsToldAndKeptAsABackupBeforeTheSaveDropsIt) {
  WriteCards(2, "xyz");
  const std::string original = t.dir.Read("TOPSBSBL.D87");
  t.dir.Write("TOPSBSBL.D87.BAK", "an older backup");
  EXPECT_THROW(Open(), KeyScriptEnded);  // waiting at the notice
  EXPECT_EQ(Trim(t.Row(24)),
            "TOPSBSBL.D87 ends in 3 bytes that are no whole record!  Press any key...");
  t.disk.CloseAll();
  t.Keys(" ");
  Open();
  EXPECT_EQ(TrimRight(t.Row(24)), "");
  CardTable& table = t.program.cards;
  table.MarkChanged();
  SaveCardFile(t.disk, table, "TOPSBSBL.D87");
  EXPECT_EQ(t.dir.Read("TOPSBSBL.D87"), FileOf({SampleCard(1, 1, 1), SampleCard(2, 1, 2)}));
  EXPECT_EQ(t.dir.Read("TOPSBSBL.D87.BAK"), "an older backup");
  EXPECT_EQ(t.dir.Read("TOPSBSBL.D87.2.BAK"), original);
  EXPECT_TRUE(table.partialOriginal.empty());
}

TEST_F(CardFileTest, WriteCardGoesStraightToItsRecord) {
  WriteCards(2);
  Open();
  CardTable& table = t.program.cards;
  table.records.push_back(SampleCard(9, 4, 2));
  WriteCard(t.disk, table, 3);
  table.At(1).quantity = 7;
  WriteCard(t.disk, table, 1);
  t.disk.CloseAll();
  CardRecord first = SampleCard(1, 7, 1);
  EXPECT_EQ(t.dir.Read("TOPSBSBL.D87"), FileOf({first, SampleCard(2, 1, 2), SampleCard(9, 4, 2)}));
}

TEST_F(CardFileTest, IndexingSortsByCardNumberAndMarksChanged) {
  CardTable& table = t.program.cards;
  for (int n : {500, 3, 77, 3, 0, 999, 12}) table.records.push_back(SampleCard(n));
  IndexCards(t.program.ui, table);
  std::vector<int> numbers;
  for (const auto& card : table.records) numbers.push_back(card.number);
  EXPECT_EQ(numbers, (std::vector<int>{0, 3, 3, 12, 77, 500, 999}));
  EXPECT_TRUE(table.changed);
  EXPECT_EQ(t.Row(24), std::string(80, ' '));
}

}  // namespace
}  // namespace sw
