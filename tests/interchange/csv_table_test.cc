#include "data/csv_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A table cut where NextRowBoundary says, each part read by a reader of its
// own from the line the part starts on, gives the rows the whole text does;
// a fault is met in the first part that holds it, with the same words.
TEST(CsvTableTest, PartsCutWhereRowsStartReadAsTheWhole) {
  const std::vector<std::string> texts = {
      "a,b\r\n1,2\r\n3,4\r\n",
      "\xEF\xBB\xBFa,b\n\"x\ny\",2\n\n\n\"\"\"q\"\"\n\"\"\",3\r\n\"\n\",\"\n\n\"\nlast,row",
      "a\r\r\n\"1\r\n2\"\r\n,\r\n\"\"\n",
      "a,b\n1,2\nx\"y,3\n4,5\n",          // a quote inside a field
      "a,b\n1,2\n\"open,3\n4,5\n6,7\n",   // a quoted field never closed
      "a,b\n\"1\"x,2\n3,4\n",             // text after a closing quote
  };
  for (const std::string& text : texts) {
    const Table whole = Parse(text);
    for (size_t size = 1; size <= text.size(); ++size) {
      Table parts;
      int line = 1;
      for (size_t start = 0; start < text.size() && parts.error.empty();) {
        const size_t end = NextRowBoundary(text, start, start + size);
        ASSERT_GT(end, start);
        Reader reader([&](const RowView& row) {
          parts.rows.push_back({row.line, std::vector<std::string>(row.fields.begin(), row.fields.end())});
        }, line, start == 0);
        if (!reader.Feed(std::string_view(text).substr(start, end - start)) ||
            (end == text.size() && !reader.Finish()))
          parts.error = reader.Error();
        line = reader.NextRowLine();
        start = end;
      }
      ASSERT_EQ(parts.error, whole.error) << size << " " << text;
      ASSERT_EQ(parts.rows.size(), whole.rows.size()) << size << " " << text;
      for (size_t i = 0; i < whole.rows.size(); ++i) {
        EXPECT_EQ(parts.rows[i].line, whole.rows[i].line) << size << " " << text;
        EXPECT_EQ(parts.rows[i].fields, whole.rows[i].fields) << size << " " << text;
      }
    }
  }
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
