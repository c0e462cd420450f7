#include "data/csv_table.h"

#include <gtest/gtest.h>

#include "data/columns.h"

namespace sw::csv {
namespace {

using Fields = std::vector<std::string>;

TEST(CsvTableTest, ReadsQuotedCommasDoubledQuotesLineBreaksAndAByteOrderMark) {
  Table table = Parse(
      "\xEF\xBB\xBF" "name,note\r\n"
      "\"Smith, J.\",\"say \"\"hi\"\"\"\r\n"
      "\"two\r\nlines\",x\r\n"
      "\r\n"
      " blank ,last");  // no line end at the end
  ASSERT_TRUE(table.error.empty()) << table.error;
  ASSERT_EQ(table.rows.size(), 4u);
  EXPECT_EQ(table.rows[0].fields, (Fields{"name", "note"}));
  EXPECT_EQ(table.rows[1].fields, (Fields{"Smith, J.", "say \"hi\""}));
  EXPECT_EQ(table.rows[2].fields, (Fields{"two\r\nlines", "x"}));
  EXPECT_EQ(table.rows[3].fields, (Fields{" blank ", "last"}));
  // Each row knows its first line: the line break inside a field and the
  // blank line count.
  EXPECT_EQ(table.rows[1].line, 2);
  EXPECT_EQ(table.rows[2].line, 3);
  EXPECT_EQ(table.rows[3].line, 6);
}

TEST(CsvTableTest, RefusesWhatIsNoCsvAndSaysWhere) {
  EXPECT_NE(Parse("a,b\nc,d\"e\n").error.find("line 2"), std::string::npos);
  EXPECT_NE(Parse("a,b\n\"open,b\n").error.find("line 2"), std::string::npos);
}

TEST(CsvTableTest, WritesQuotesOnlyWhereNeededAndReadsBackTheSame) {
  std::vector<Fields> rows = {{"plain", "Smith, J.", "say \"hi\"", "two\nlines", " lead", "", "Peña"}};
  Writer writer;
  for (const auto& row : rows) writer.AddRow(row);
  EXPECT_EQ(writer.Text(),
            "plain,\"Smith, J.\",\"say \"\"hi\"\"\",\"two\nlines\",\" lead\",,Peña\r\n");
  Table back = Parse(writer.Text());
  ASSERT_EQ(back.rows.size(), 1u);
  EXPECT_EQ(back.rows[0].fields, rows[0]);
}

// A cell a spreadsheet would run as a formula gets one apostrophe before
// it, and taking the guard away gives every cell back as it was.
TEST(CsvTableTest, FormulaCellsAreGuardedAndComeBackAsTheyWere) {
  const Fields cells = {"=1+1", "+1", "-", "@SUM(A1)", "\tlead", "\rcr", "'=x", "''", "'", "'Tis", "plain", ""};
  const Fields guarded = {"'=1+1", "'+1", "'-", "'@SUM(A1)", "'\tlead", "'\rcr", "''=x", "'''", "'", "'Tis",
                          "plain", ""};
  Writer writer(true);
  writer.AddRow(cells);
  Table back = Parse(writer.Text());
  ASSERT_EQ(back.rows.size(), 1u);
  EXPECT_EQ(back.rows[0].fields, guarded);
  Fields restored;
  for (const std::string& cell : back.rows[0].fields) restored.emplace_back(RestoredCell(cell));
  EXPECT_EQ(restored, cells);
}

TEST(CsvTableTest, HeaderNamesInAnyCaseWithBlanksOrUnderscores) {
  Columns columns({"Last Name", "CARD_NUMBER", " field1 "});
  EXPECT_EQ(columns.Find({"last_name"}), 0u);
  EXPECT_EQ(columns.Find({"card number"}), 1u);
  EXPECT_EQ(columns.Find({"Condition", "FIELD1"}), 2u);
  EXPECT_FALSE(columns.Find({"quantity"}).has_value());
  EXPECT_EQ(columns.Unclaimed({0, 2}), (Fields{"CARD_NUMBER"}));
}

}  // namespace
}  // namespace sw::csv
