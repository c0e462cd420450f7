// CSV tables as spreadsheets write them (RFC 4180): the reader turns UTF-8
// text into rows that know the line they started on, the writer quotes only
// the fields that need it and ends every row with CR LF. The reader keeps
// libcsv's strict rules and messages at about three times its speed (a
// fuzz target holds it to libcsv, whole and in pieces) and adds line
// numbers and the byte-order mark. It knows nothing of cards: every
// command that takes or gives a table (export, import, price lists, want
// lists) builds on it.
#pragma once

#include <cstdint>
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

// A row as the reader hands it over: its fields are views of the reader's
// own buffer, good until the visitor returns.
struct RowView {
  int line = 0;
  std::vector<std::string_view> fields;
};
using RowVisitor = std::function<void(const RowView& row)>;

// Reads a table given in pieces of any size (the whole text at once, or a
// file a block at a time) and hands each row to the visitor as soon as it
// is complete, so a long table is never held whole. Rules as for Parse.
// A field is a view of the text itself wherever it can be (it lies in one
// piece and holds no doubled quote); only the rest is copied.
class Reader {
 public:
  explicit Reader(RowVisitor visit);
  // A reader of the rest of a text from where a row starts, on line
  // `firstLine`: no byte-order mark is looked for.
  Reader(RowVisitor visit, int firstLine);
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // The next piece of the text; false once the text is no CSV (Error says
  // why and where; the rows before the fault were visited).
  bool Feed(std::string_view piece);
  // The end of the text: the last row, or the error of a quoted field
  // never closed. False on an error.
  bool Finish();
  const std::string& Error() const { return error_; }
  // Whether the text so far ends where a row ends: no field is open, so a
  // reader of the rest from here reads the same rows.
  bool AtRowStart() const;
  // The line the next row starts on: once the text is read, its line feeds
  // and the first line.
  int NextRowLine() const { return nextRowLine_; }

 private:
  enum class State : uint8_t {
    kRowNotBegun,    // at the start of a row, or between rows
    kFieldNotBegun,  // just past a comma
    kUnquoted,       // in a field that did not start with a quote
    kQuoted,         // in a quoted field
    kQuoteInQuoted,  // a quote in a quoted field: its end, or the first of two
  };
  // A finished field of the row being read that lies in owned_ (its
  // piece is gone, or it held a doubled quote): row_.fields[index] is made
  // to point there when the row ends, since owned_ may move until then.
  struct OwnedField {
    size_t index;
    size_t offset;
    size_t size;
  };

  bool StartText();
  bool Parse(std::string_view piece);
  const char* PlainRows(const char* at, const char* end);
  bool Fail(const char* what);
  void StartField(const char* at, bool quoted);
  void EndField(const char* end);
  void EndRow(int terminator);
  void KeepUnfinishedRow(const char* pieceEnd);
  void OwnField(const char* end);

  RowVisitor visit_;
  std::string error_;
  State state_ = State::kRowNotBegun;
  RowView row_;                   // the row's finished fields, views of the piece
  std::vector<OwnedField> ownedFields_;  // ... but for these
  std::string owned_;             // the bytes of fields that could not stay views
  const char* fieldStart_ = nullptr;  // the field being read, while it is a view
  bool fieldOwned_ = false;           // ... else its bytes so far are in fieldBytes_
  std::string fieldBytes_;
  int rowLineFeeds_ = 0;          // line feeds inside the row's quoted fields so far
  int nextRowLine_ = 1;        // the line the next row starts on
  bool started_ = false;       // past a byte-order mark, if there was one
  std::string markSoFar_;      // the start of the text while it could still be a mark
};

// The same over a whole text: "" or the error.
std::string ForEachRow(std::string_view text, const RowVisitor& visit);

// The line feeds in a part of a table: how many lines a reader of the
// part moves on, quoted line breaks included.
int LineFeeds(std::string_view text);

// Where a table that has a row start at `start` may be cut after `from`:
// past the first line feed at `from` or later that stands outside quoted
// fields (an even number of quotes since `start`), or the text's end. The
// parts between such places read as their share of the whole text does;
// where a part holds a fault, the parts before it read as the whole does.
size_t NextRowBoundary(std::string_view text, size_t start, size_t from);

// A text cell as a table for spreadsheets writes it: one that would start
// a formula (=, +, -, @, tab or carriage return first), or that starts
// with the apostrophe that marks such a cell, gets an apostrophe before it.
// RestoredCell takes exactly that apostrophe away again, so every text
// comes back as it was.
std::string_view RestoredCell(std::string_view cell);
bool NeedsFormulaGuard(std::string_view cell);

// Builds a table's text row by row.
// A field as Writer::AddField writes it (guarded when `guardFormulas` and
// it would read as a formula, quoted when it needs to be), at `out`, which
// has room for twice the field and four bytes more; returns its end.
char* WriteCell(char* out, std::string_view field, bool guardFormulas);

class Writer {
 public:
  // `guardFormulas`: every cell passes through the formula guard above.
  explicit Writer(bool guardFormulas = false) : guardFormulas_(guardFormulas) {}
  // Appends one row: a field holding a comma, a quote, a line break, a
  // blank at either end or a leading byte-order mark is quoted (its quotes
  // doubled); the row ends in CR LF. Parse gives the same rows back.
  void AddRow(const std::vector<std::string>& fields);
  // The same a field at a time, for rows built without a vector: fields
  // under the same quoting rule, then EndRow.
  void AddField(std::string_view field);
  void EndRow();
  // Whole rows already written as cells by WriteCell, each ending in CR LF.
  void AddRows(std::string_view rows) { text_.append(rows); }
  // Room for about `bytes` more of text, so a long table grows once.
  void Reserve(size_t bytes) { text_.reserve(text_.size() + bytes); }
  const std::string& Text() const { return text_; }
  // The text so far, the writer left empty with room for `bytes`.
  std::string TakeText(size_t bytes) {
    std::string taken = std::move(text_);
    text_ = std::string();
    text_.reserve(bytes);
    return taken;
  }
  size_t Room() const { return text_.capacity() - text_.size(); }
  bool GuardsFormulas() const { return guardFormulas_; }

 private:
  std::string text_;
  bool guardFormulas_ = false;
  size_t fieldsInRow_ = 0;
  bool rowHasText_ = false;
};

}  // namespace sw::csv
