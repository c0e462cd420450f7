// Cards and sets as rows of a table: the columns, a record written as the
// fields of a row, and a row read back into a record with every rule of the
// screens checked (lists, years, ranges, widths, code page 437) and the
// data file it belongs in named by the selection screens' naming rule.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/card_file.h"
#include "data/csv_table.h"
#include "data/set_file.h"
#include "interchange/collection.h"
#include "data/columns.h"

namespace sw::interchange {

// Where each field of a card row stands in a table; a missing column is
// empty. A user field is found under its current name or as field1..field3.
struct CardColumns {
  std::optional<size_t> cardType, manufacturer, year, number, initial, lastName, quantity,
      lowPrice, highPrice, file;
  std::array<std::optional<size_t>, 3> userFields;

  static CardColumns Of(const csv::Columns& columns, const Vocabulary& vocabulary);
  // The names of the columns a row cannot do without, when missing.
  std::vector<std::string> Missing() const;
  std::vector<size_t> Claimed() const;
};

struct SetColumns {
  std::optional<size_t> cardType, manufacturer, year, firstNumber, lastNumber, note, quantity,
      lowPrice, highPrice, file;

  static SetColumns Of(const csv::Columns& columns);
  std::vector<std::string> Missing() const;
  std::vector<size_t> Claimed() const;
};

// True when a header is that of a set table (it names a first or last
// card number or a note).
bool IsSetHeader(const csv::Columns& columns);

// The header rows export writes.
std::vector<std::string> CardHeader(const Vocabulary& vocabulary);
std::vector<std::string> SetHeader();

// A record as a row: `cardType` is the name the row shows, `file` the data
// file it came from.
std::vector<std::string> CardFields(const CardRecord& card, const std::string& cardType,
                                    const DataFileName& file);
std::vector<std::string> SetFields(const SetRecord& set, const std::string& cardType,
                                   const DataFileName& file);

// Records written as rows straight into a table, without a row of strings
// each: the same fields as CardFields and SetFields, byte for byte. The
// card type's and the file's text are made once for the file.
class RecordRows {
 public:
  RecordRows(csv::Writer& table, const std::string& cardType, const DataFileName& file);
  void Add(const CardRecord& card);
  void Add(const SetRecord& set);
  // The same row as Add(CardRecord::Decode(record)), taken from the 80
  // bytes of the file where its fields stand and written with one append;
  // false when a price is not a number (written as 0.00).
  bool AddCard(const uint8_t* record);

 private:
  // A text field as TableText gives it; `trimLeft` drops leading blanks too.
  void AddText(std::string_view field, bool trimLeft = false);
  void AddWhole(int value);
  void AddMoney(double amount);

  csv::Writer& table_;
  std::string cardType_, yearColumn_, fileName_;
  std::string scratch_;  // the UTF-8 of a field with codes beyond ASCII
  // The cells of the three texts a file's rows share, written once, and
  // the room a card row is written into.
  std::string typeCell_, yearCell_, fileCell_;
  std::vector<char> row_;
};

// A row read back: the record and the data file it goes into, or the reason
// it is refused.
template <typename Record>
struct ParsedRow {
  Record record;
  std::string file;   // in capitals; may be set even when refused
  std::string error;  // empty when the row is good
};

// What a card row's card type, manufacturer, year and file columns gave the
// row before: rows mostly come file by file, and these four are read once
// per run of rows that repeat them.
struct CardRowMemo {
  std::string type, maker, year, file;  // the four texts as the row gave them
  std::string target, error;
  std::string storedMaker;  // the manufacturer's 12 bytes as the record keeps them
  bool valid = false;
};

ParsedRow<CardRecord> ParseCardRow(const std::vector<std::string_view>& fields, const CardColumns& at,
                                   const Vocabulary& vocabulary);
ParsedRow<CardRecord> ParseCardRow(const std::vector<std::string_view>& fields, const CardColumns& at,
                                   const Vocabulary& vocabulary, CardRowMemo& memo);
// The same read straight into the 80 bytes of the card's record at
// `record`, with no CardRecord made: the data file the row goes into (as
// ParsedRow::file, good until the memo changes) and, in `error`, the reason
// the row is refused ("" for a good row).
const std::string& ReadCardRow(const std::vector<std::string_view>& fields, const CardColumns& at,
                               const Vocabulary& vocabulary, CardRowMemo& memo, uint8_t* record,
                               std::string& error);
ParsedRow<SetRecord> ParseSetRow(const std::vector<std::string_view>& fields, const SetColumns& at,
                                 const Vocabulary& vocabulary);

}  // namespace sw::interchange
