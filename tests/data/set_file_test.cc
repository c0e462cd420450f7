/*
 * Checks set files from the bytes of a record up to loading, changing and saving a whole table.
 * Opening fills the table and its total, and saving rewrites the file only if the table is marked
 * changed, while a single record can also be written in place at once. The fixture's Open and Save
 * work on one shared table and one file name, so a test can open, edit, save and compare bytes.
 */
#include "data/set_file.h"
#include "workspace/record_table.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "text/convert.h"
#include "records.h"
#include "test_program.h"

namespace sw {
namespace {

using test::TestProgram;

SetRecord SampleSet(int n, int quantity = 1) {
  SetRecord set;
  // The reserved bytes differ from set to set, so a save that lost or swapped them would show in a
  // byte comparison.
  set.reserved = {static_cast<uint8_t>(n), static_cast<uint8_t>(0xa0 + n % 16)};
  set.manufacturer = FixedText("TOPPS", 12);
  set.year = "1989";
  set.note = FixedText("Factory set", 13);
  set.firstNumber = "  1";
  set.lastNumber = "792";
  set.quantity = static_cast<int16_t>(quantity);
  set.lowValue = 10;
  // With quantity 1 and the value equal to n, sets 1 to n total n * (n + 1) / 2.
  set.highValue = n;
  return set;
}

using test::FileOf;

std::vector<SetRecord> Sets(int count) {
  std::vector<SetRecord> sets;
  for (int i = 1; i <= count; ++i) sets.push_back(SampleSet(i));
  return sets;
}

TEST(SetRecordTest, BytesAreTheFileLayout) {
  std::string bytes("\x7f\x80", 2);                   // 0: reserved, kept as read
  bytes += "UPPER DECK  ";                            // 2: manufacturer
  bytes += "1990";                                    // 14: year
  bytes += "Hi numbers   ";                           // 18: note
  // The card numbers are text of three characters aligned to the right, not binary integers like
  // the quantity.
  bytes += " 12";                                     // 31: first card number
  bytes += "800";                                     // 34: last card number
  bytes += std::string("\x03\x00", 2);                // 37: quantity 3
  // Doubles are stored low byte first, so the sign and exponent come at the end of the eight
  // bytes.
  bytes += std::string("\0\0\0\0\0\0\x04\x40", 8);    // 39: 2.5
  bytes += std::string("\0\0\0\0\0\x40\x5f\x40", 8);  // 47: 125.0
  ASSERT_EQ(bytes.size(), 55u);
  SetRecord set = SetRecord::Decode(reinterpret_cast<const uint8_t*>(bytes.data()));
  EXPECT_EQ(set.reserved[0], 0x7f);
  EXPECT_EQ(set.reserved[1], 0x80);
  EXPECT_EQ(set.manufacturer, "UPPER DECK  ");
  EXPECT_EQ(set.year, "1990");
  EXPECT_EQ(set.note, "Hi numbers   ");
  EXPECT_EQ(set.firstNumber, " 12");
  EXPECT_EQ(set.lastNumber, "800");
  EXPECT_EQ(set.quantity, 3);
  EXPECT_EQ(set.lowValue, 2.5);
  EXPECT_EQ(set.highValue, 125);
  // Encoding what was decoded must give back all 55 bytes, the reserved ones included.
  auto encoded = set.Encode();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(encoded.data()), 55), bytes);

  SetRecord fresh;  // a set made by the program
  auto freshBytes = fresh.Encode();
  EXPECT_EQ(freshBytes[0], 0);
  EXPECT_EQ(freshBytes[1], 0);
  // A fresh set starts at card 1 and has a blank last number, three characters each.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&freshBytes[31]), 6), "  1   ");
}

struct SetFileTest : ::testing::Test {
  TestProgram t;
  SetTable table;
  void Open() { OpenSetFile(t.program.ui, t.disk, table, "TOPSBSBL.SET"); }
  void Save() { SaveSetFile(t.disk, table, "TOPSBSBL.SET"); }
};

TEST_F(SetFileTest, ChangedTableRoundTripsThroughTheTemporaryFile) {
  for (int count : {0, 1, 999}) {
    SCOPED_TRACE(count);
    std::string bytes = FileOf(Sets(count));
    t.dir.Write("TOPSBSBL.SET", bytes);
    // A file of the old temporary name is not this program's to reuse.
    t.dir.Write("SWFILES.TMP", "left behind by an interrupted save");
    Open();
    // The total below is worked out from this count; 999 sets come to 499500. The current record
    // is 1 even when the table is empty.
    ASSERT_EQ(table.Count(), count);
    EXPECT_EQ(table.current, 1);
    EXPECT_DOUBLE_EQ(table.totalValue, count * (count + 1) / 2.0);
    EXPECT_FALSE(table.changed);
    // Nothing was edited, so without this mark Save would leave the file as it is and the rewrite
    // would not be tested.
    table.MarkChanged();
    Save();
    EXPECT_EQ(t.dir.Read("TOPSBSBL.SET"), bytes);  // reserved bytes included
    EXPECT_TRUE(t.dir.Temporaries().empty());
    EXPECT_EQ(t.dir.Read("SWFILES.TMP"), "left behind by an interrupted save");
    EXPECT_FALSE(table.changed);
    EXPECT_FALSE(t.disk.IsOpen(1));
    EXPECT_FALSE(t.disk.IsOpen(2));
  }
}

TEST_F(SetFileTest, MissingFileOpensEmptyWithTotalZero) {
  table.totalValue = 12;  // left from the previous file
  Open();
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(table.totalValue, 0);
  EXPECT_EQ(t.Text(13, 69, 8), "0.00    ");
  // Opening a name that does not exist creates the file.
  EXPECT_TRUE(t.dir.Exists("TOPSBSBL.SET"));
}

TEST_F(SetFileTest, PartialRecordIsDroppedOnlyByARewrite) {
  std::string whole = FileOf(Sets(3));
  t.dir.Write("TOPSBSBL.SET", whole + "partial");
  t.Keys("  ");  // for the notice at each open
  Open();
  EXPECT_EQ(table.Count(), 3);
  EXPECT_EQ(t.Text(13, 69, 8), "6.00    ");
  table.At(2).quantity = 5;  // a quantity change is written at once
  // WriteSet puts one record in its place and leaves the changed mark off. The Save that follows
  // therefore does not rewrite the file, and the partial bytes stay at its end with no backup
  // made.
  WriteSet(t.disk, table, 2);
  EXPECT_FALSE(table.changed);
  Save();
  std::vector<SetRecord> edited = Sets(3);
  edited[1].quantity = 5;
  EXPECT_EQ(t.dir.Read("TOPSBSBL.SET"), FileOf(edited) + "partial");
  EXPECT_FALSE(t.dir.Exists("TOPSBSBL.SET.BAK"));

  Open();
  table.records.erase(table.records.begin());  // delete the first set
  table.MarkChanged();
  Save();
  EXPECT_EQ(t.dir.Read("TOPSBSBL.SET"), FileOf({edited[1], edited[2]}));
  // The backup is the file as it stood just before the rewrite, so it holds the quantity of 5 and
  // the partial bytes.
  EXPECT_EQ(t.dir.Read("TOPSBSBL.SET.BAK"), FileOf(edited) + "partial");
}

TEST_F(SetFileTest, ReadingBarFillsOneBlockEveryStep) {
  // The bar is blanked when loading ends, so look at it at each read.
  std::vector<std::string> bars;
  // The hook looks at the screen on each read and returns 0, so that loading goes on undisturbed.
  t.disk.SetFaultHook([&](const std::string& op, const std::string&) {
    if (op == "read") bars.push_back(t.Text(24, 31, 20));
    return 0;
  });
  t.dir.Write("TOPSBSBL.SET", FileOf(Sets(20)));
  Open();
  EXPECT_EQ(t.Text(23, 25, 31), std::string(31, ' '));
  // Twenty sets are still too few for a bar, so its place stays blank at each read.
  for (const auto& bar : bars) EXPECT_EQ(bar, std::string(20, ' '));

  bars.clear();
  t.dir.Write("TOPSBSBL.SET", FileOf(Sets(999)));
  Open();
  // Each set takes one read. The loop below indexes by record number, so a wrong count must stop
  // the test here.
  ASSERT_EQ(bars.size(), 999u);
  for (int a = 1; a <= 999; ++a) {
    // A block is added after every 49 records: the first at record 49 and the twentieth at 980, so
    // the bar is already full for the last nineteen.
    int blocks = std::min(a / 49, 20);  // 999 div 20 is 49
    EXPECT_EQ(bars[a - 1], std::string(blocks, '\xdb') + std::string(20 - blocks, '\xb0')) << a;
  }
  EXPECT_EQ(t.Text(24, 25, 34), std::string(34, ' '));
}

}  // namespace
}  // namespace sw
