// CSV tables as spreadsheets write them (RFC 4180): the reader turns UTF-8
// text into rows that know the line they started on, the writer quotes only
// the fields that need it and ends every row with CR LF. Parsing is done by
// libcsv; this layer adds line numbers, the byte-order mark and the writing
// rules. It knows nothing of cards: every command that takes or gives a
// table (export, import, price lists, want lists) builds on it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sw::csv {

// One row of a table: its fields as written, unquoted, and the line of the
// text it starts on (counted from 1, a field's embedded line breaks
// included), so a message can point the user at it.
struct Row {
  int line = 0;
  std::vector<std::string> fields;
};

struct Table {
  std::vector<Row> rows;  // the header row, if any, is rows[0]
  // Empty when the whole text parsed; else what is wrong and where, and
  // `rows` holds the rows before the fault.
  std::string error;
};

// Parses a whole text. A UTF-8 byte-order mark at the start is dropped;
// rows end with CR LF, LF or CR; blank lines are skipped; blanks around a
// field are kept. A quote inside an unquoted field or a quoted field left
// open is an error, never guessed around.
Table Parse(std::string_view text);

// The same, handing each row to `visit` as soon as it is complete (the row
// is the visitor's to change; it is cleared afterwards), so a long table is
// never held whole. Returns "" or the error; the rows before it were visited.
std::string ForEachRow(std::string_view text, const std::function<void(Row& row)>& visit);

// Builds a table's text row by row.
class Writer {
 public:
  // Appends one row: a field holding a comma, a quote, a line break, a
  // blank at either end or a leading byte-order mark is quoted (its quotes
  // doubled); the row ends in CR LF. Parse gives the same rows back.
  void AddRow(const std::vector<std::string>& fields);
  // The same a field at a time, for rows built without a vector: fields
  // under the same quoting rule, then EndRow.
  void AddField(std::string_view field);
  void EndRow();
  // Room for about `bytes` more of text, so a long table grows once.
  void Reserve(size_t bytes) { text_.reserve(text_.size() + bytes); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  size_t fieldsInRow_ = 0;
  bool rowHasText_ = false;
};

}  // namespace sw::csv
