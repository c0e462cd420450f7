#include "data/csv_table.h"

#include <gtest/gtest.h>

#include <memory>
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
  // The open quote runs to the end of the text, but the error has to give the line where it began.
  EXPECT_NE(Parse("a,b\n\"open,b\n").error.find("line 2"), std::string::npos);
}

// What a reader hands over, copied, so that texts read in different
// pieces can be compared.
struct ReadBack {
  std::vector<std::pair<int, Fields>> rows;
  std::string error;
  bool operator==(const ReadBack&) const = default;
};

ReadBack ReadInPiecesOf(std::string_view text, size_t size) {
  ReadBack back;
  Reader reader([&](const RowView& row) { back.rows.emplace_back(row.line, Fields(row.fields.begin(), row.fields.end())); });
  bool ok = true;
  while (ok && !text.empty()) {
    // A copy that dies after Feed, as a block reader's buffer is reused.
    const std::string piece(text.substr(0, size));
    text.remove_prefix(piece.size());
    ok = reader.Feed(piece);
  }
  if (ok) reader.Finish();
  back.error = reader.Error();
  return back;
}

// A row may end in any piece, a field may hold a doubled quote whose two
// halves come in two pieces, a closing quote may be a piece's last byte:
// whatever the pieces, the rows, lines and errors are those of the whole.
TEST(CsvTableTest, ReadsTheSameRowsWhereverThePiecesAreCut) {
  const std::vector<std::pair<std::string, ReadBack>> cases = {
      {"\xEF\xBB\xBF" "a,\"b\"\"c\",d\r\n,\r\n\"x\ny\",\"\"\r\nlast,\"q\"\"\"",
       {{{1, {"a", "b\"c", "d"}}, {2, {"", ""}}, {3, {"x\ny", ""}}, {5, {"last", "q\""}}}, ""}},
      {"one,two,\n\n\"\"", {{{1, {"one", "two", ""}}, {3, {""}}}, ""}},
      {"a,b\rc\r\nd,", {{{1, {"a", "b"}}, {1, {"c"}}, {2, {"d", ""}}}, ""}},
      {"a,b\n\"two\nlines\",c\"d\n", {{{1, {"a", "b"}}}, "line 3: error parsing data while strict checking enabled"}},
      {"ok\n\"x\"y\n", {{{1, {"ok"}}}, "line 2: error parsing data while strict checking enabled"}},
      {"ok\n\"open,\nstill", {{{1, {"ok"}}}, "line 2: a quoted field is never closed"}},
  };
  for (const auto& [text, expected] : cases) {
    for (size_t size = 1; size <= text.size(); ++size)
      EXPECT_EQ(ReadInPiecesOf(text, size), expected) << "pieces of " << size << " of: " << text;
  }
}

// Unquoted rows are read 64 bytes at a time: a quoted field, a blank line,
// an empty field or a stray quote on either side of such a block's edge
// reads as it does byte by byte.
TEST(CsvTableTest, ReadsAcrossTheEdgesOfWhatIsReadAtOnce) {
  const std::string plain = "Baseball,TOPPS,1987,12,A.,Smith,1,0.10,0.20,Mint,3B,,TOPSBSBL.D87\r\n";
  const std::vector<std::string> odd = {"\"q,\"\"x\"\"\",2\r\n", "\r\n", ",,\n", "a\"b\n", "\"open"};
  for (const std::string& tail : odd) {
    for (size_t lead = 0; lead < 70; ++lead) {
      const std::string text = plain.substr(0, lead) + "\n" + plain + tail + plain;
      const ReadBack byteByByte = ReadInPiecesOf(text, 1);
      EXPECT_EQ(ReadInPiecesOf(text, text.size()), byteByByte) << text;
      EXPECT_EQ(ReadInPiecesOf(text, 100), byteByByte) << text;
    }
  }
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
      "\xEF\xBB\xBF" "a,b\n\"x\ny\",2\n\n\n\"\"\"q\"\"\n\"\"\",3\r\n\"\n\",\"\n\n\"\nlast,row",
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
        auto keep = [&](const RowView& row) {
          parts.rows.push_back({row.line, std::vector<std::string>(row.fields.begin(), row.fields.end())});
        };
        // Only the text's own start may hold a byte-order mark.
        std::unique_ptr<Reader> reader = start == 0 ? std::make_unique<Reader>(keep) : std::make_unique<Reader>(keep, line);
        if (!reader->Feed(std::string_view(text).substr(start, end - start)) ||
            (end == text.size() && !reader->Finish()))
          parts.error = reader->Error();
        line = reader->NextRowLine();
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
  // No header matches Condition, so the second name decides.
  EXPECT_EQ(columns.Find({"Condition", "FIELD1"}), 2u);
  EXPECT_FALSE(columns.Find({"quantity"}).has_value());
  EXPECT_EQ(columns.Unclaimed({0, 2}), (Fields{"CARD_NUMBER"}));
}

}  // namespace
}  // namespace sw::csv
