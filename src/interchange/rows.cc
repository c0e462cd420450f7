/*
 * Converts baseball-card style table rows to and from stored card and set records, in both
 * directions. On the way in, column positions are found once from the header, then each row is
 * read field by field through a reader that keeps the first refusal, and the row's card type,
 * manufacturer, year and file columns decide which data file it goes to. On the way out, the
 * header functions fix the column order, and the field lists and the row writer follow that same
 * order, so a change to one column has to be made in each of them. Card rows have a fast path
 * working directly on the 80 bytes of a stored record, whose offsets are shared by the reading and
 * the writing side. Parsing reports a refused row through its error text and still fills in a
 * record, so the error has to be checked before the record is used.
 */
#include "interchange/rows.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "text/convert.h"
#include "data/naming.h"
#include "data/record_file.h"

namespace sw::interchange {

namespace {

constexpr double kHighestPrice = 99999.99;

// Takes f counted from 0, while the fallback counts from 1: with an empty name, f = 0 gives
// "field1". Both the header writer and the column lookup call this, which lets a written table be
// matched again when it is read.
std::string UserFieldColumn(const Vocabulary& vocabulary, int f) {
  const std::string& name = vocabulary.FieldNames()[static_cast<size_t>(f)];
  std::string shown = TableText(name);
  return shown.empty() ? "field" + std::to_string(f + 1) : shown;
}

void Claim(std::vector<size_t>& claimed, std::optional<size_t> column) {
  if (column) claimed.push_back(*column);
}

void Require(std::vector<std::string>& missing, std::optional<size_t> column, const char* name) {
  if (!column) missing.push_back(name);
}

// Reads the fields of a row one by one, keeping the first refusal.
class RowReader {
 public:
  // Keeps a reference to the caller's fields, so the vector must outlive the reader.
  explicit RowReader(const std::vector<std::string_view>& fields) : fields_(fields) {}

  // A field as the table's writer meant it (without the apostrophe that
  // keeps a spreadsheet from reading it as a formula); a missing column
  // reads as empty.
  std::string_view RawRef(std::optional<size_t> column) const {
    // The bounds check covers rows with fewer fields than the header: a column found at position
    // 12 reads as empty in a row of only 10 fields.
    return column && *column < fields_.size() ? csv::RestoredCell(fields_[*column]) : std::string_view();
  }
  std::string Raw(std::optional<size_t> column) const { return std::string(RawRef(column)); }

  // A text field in code page 437 without its trailing blanks, padded to
  // its width; a text too long, or with a character code page 437 lacks,
  // refuses the row.
  std::string Text(std::optional<size_t> column, const char* what, size_t width) {
    // The result has exactly `width` characters even for a refused row, because TextInto fills its
    // whole target on each path.
    std::string fixed(width, ' ');
    TextInto(reinterpret_cast<uint8_t*>(fixed.data()), column, [what] { return std::string(what); }, width);
    return fixed;
  }
  // The same written into the `width` bytes at `out`, the field's name
  // made only when the row is refused.
  template <typename What>
  void TextInto(uint8_t* out, std::optional<size_t> column, const What& what, size_t width) {
    std::string_view raw = RawRef(column);
    std::string_view kept;
    // Declared outside the branch that fills it because `kept` may point into it until the copy at
    // the end.
    std::optional<std::string> converted;
    // Printable ASCII is its own code page 437 text.
    if (std::all_of(raw.begin(), raw.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
      // For an empty or all-blank field the search gives npos, and npos + 1 wraps to 0, so nothing
      // is kept. "AB  " gives position 1 and keeps 2 characters.
      kept = raw.substr(0, raw.find_last_not_of(' ') + 1);
    } else {
      // Taken when some character lies outside 0x20 to 0x7E. The width is then checked on the
      // converted text, not on the UTF-8 bytes, so an accented letter that is two bytes in UTF-8
      // counts as one character.
      converted = FileText(raw);
      if (!converted) {
        if (error_.empty()) Refuse(what() + " " + QuotedValue(raw) + " has a character that code page 437 lacks");
        // Blanks are written even on refusal, so the caller's record holds no uninitialised bytes.
        std::memset(out, ' ', width);
        return;
      }
      kept = *converted;
      while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
    }
    // Width is measured after trailing blanks are dropped, so a 12-character name followed by
    // blanks still fits a width of 12. A text that is too long is refused, yet its first `width`
    // characters are written. Testing error_ here only saves building a message that Refuse would
    // drop.
    if (kept.size() > width && error_.empty())
      Refuse(what() + " " + QuotedValue(raw) + " is longer than " + std::to_string(width) + " characters");
    const size_t size = std::min(kept.size(), width);
    // A missing column gives a view with a null pointer, which memcpy must not be given even for a
    // length of zero.
    if (size > 0) std::memcpy(out, kept.data(), size);
    std::memset(out + size, ' ', width - size);
  }

  // A missing or blank field counts as 0 without a refusal, and a refused one also returns 0, so
  // the two are told apart only by Error(). The callers pass limits of 99 and 999, which keeps
  // their later cast to 16 bits from losing anything.
  int Whole(std::optional<size_t> column, const char* what, int highest) {
    std::string_view raw = RawRef(column);
    if (raw.find_first_not_of(' ') == std::string::npos) return 0;
    auto value = ParseWhole(raw, 5);
    if (!value || *value > highest) {
      if (error_.empty())
        Refuse(std::string(what) + " " + QuotedValue(raw) + " is not a whole number from 0 to " +
               std::to_string(highest));
      return 0;
    }
    return *value;
  }

  // Follows the same rule as Whole: blank or missing gives 0 silently, and an unreadable or too
  // large amount gives 0 with a refusal. An amount of exactly 99999.99 is accepted.
  double Price(std::optional<size_t> column, const char* what) {
    std::string_view raw = RawRef(column);
    if (raw.find_first_not_of(' ') == std::string::npos) return 0;
    auto value = ParseMoney(raw);
    if (!value || *value > kHighestPrice) {
      if (error_.empty()) Refuse(std::string(what) + " " + QuotedValue(raw) + " is not an amount from 0 to 99999.99");
      return 0;
    }
    return *value;
  }

  // Only the first reason is kept, so the order in which a parser reads its fields decides which
  // message the user sees when several fields are bad.
  void Refuse(std::string reason) {
    if (error_.empty()) error_ = std::move(reason);
  }
  const std::string& Error() const { return error_; }
  // The modifiable form lets ReadCardRow swap the message out instead of copying it.
  std::string& Error() { return error_; }

 private:
  const std::vector<std::string_view>& fields_;
  std::string error_;
};

// The list entries the row's card type and manufacturer stand for.
struct RowNames {
  std::string cardType, manufacturer;
};

// Looks up both names even if the first is refused. Text that cannot be converted to the code page
// is treated like a name that is not in the list: the entry stays empty and the row is refused.
RowNames ReadNames(RowReader& row, std::optional<size_t> typeAt, std::optional<size_t> makerAt,
                   const Vocabulary& vocabulary) {
  RowNames names;
  std::string_view type = row.RawRef(typeAt);
  auto typeText = FileText(type);
  names.cardType = typeText ? vocabulary.FindCardType(*typeText) : "";
  if (names.cardType.empty()) row.Refuse("card type " + QuotedValue(type) + " is not in the card-type list");
  std::string_view maker = row.RawRef(makerAt);
  auto makerText = FileText(maker);
  names.manufacturer = makerText ? vocabulary.FindManufacturer(*makerText) : "";
  if (names.manufacturer.empty())
    row.Refuse("manufacturer " + QuotedValue(maker) + " is not in the manufacturer list");
  return names;
}

// The data file a row goes into: its manufacturer's, or the one its file
// column names, which must be that same file or the Mixed one.
std::string TargetFile(RowReader& row, std::optional<size_t> fileAt, const RowNames& names,
                       const std::string& yearColumn) {
  // The year shapes the file name for cards; ParseSetRow passes an empty one.
  std::string own = DataFileFor(names.cardType, names.manufacturer, yearColumn);
  std::string named = UpperCase(Trim(row.RawRef(fileAt)));
  if (named.empty() || named == own) return own;
  // An empty manufacturer asks for the Mixed file of the same card type and year, so a row can
  // move only between these two files.
  std::string mixed = DataFileFor(names.cardType, "", yearColumn);
  if (named != own && named != mixed) {
    row.Refuse("file " + QuotedValue(row.RawRef(fileAt)) + " is neither " + own + " nor " + mixed);
    // A refused file column still yields the manufacturer's own file, so the caller has a file to
    // count the refusal against.
    return own;
  }
  return named;
}

}  // namespace

CardColumns CardColumns::Of(const csv::Columns& columns, const Vocabulary& vocabulary) {
  CardColumns at;
  at.cardType = columns.Find({"card_type"});
  at.manufacturer = columns.Find({"manufacturer"});
  at.year = columns.Find({"year"});
  at.number = columns.Find({"card_number"});
  at.initial = columns.Find({"first_initial"});
  at.lastName = columns.Find({"last_name"});
  at.quantity = columns.Find({"quantity"});
  at.lowPrice = columns.Find({"low_price"});
  at.highPrice = columns.Find({"high_price"});
  at.file = columns.Find({"file"});
  for (int f = 0; f < 3; ++f) {
    // Each user field can be found under the name the vocabulary gives it or under its plain
    // numbered name, so a table with "field2" in its header still fills the second user field.
    at.userFields[static_cast<size_t>(f)] =
        columns.Find(std::vector<std::string>{UserFieldColumn(vocabulary, f), "field" + std::to_string(f + 1)});
  }
  return at;
}

// Without these four columns a card row cannot be placed or identified. The others may be absent,
// and their fields then read as blank or 0.
std::vector<std::string> CardColumns::Missing() const {
  std::vector<std::string> missing;
  Require(missing, cardType, "card_type");
  Require(missing, manufacturer, "manufacturer");
  Require(missing, year, "year");
  Require(missing, number, "card_number");
  return missing;
}

// Gives the positions of the columns that were found, so absent ones leave no entry. A column
// added to Of has to be added here too, or it will not be reported as claimed.
std::vector<size_t> CardColumns::Claimed() const {
  std::vector<size_t> claimed;
  for (auto column : {cardType, manufacturer, year, number, initial, lastName, quantity, lowPrice,
                      highPrice, file})
    Claim(claimed, column);
  for (auto column : userFields) Claim(claimed, column);
  return claimed;
}

SetColumns SetColumns::Of(const csv::Columns& columns) {
  SetColumns at;
  at.cardType = columns.Find({"card_type"});
  at.manufacturer = columns.Find({"manufacturer"});
  at.year = columns.Find({"year"});
  at.firstNumber = columns.Find({"first_number"});
  at.lastNumber = columns.Find({"last_number"});
  at.note = columns.Find({"note"});
  at.quantity = columns.Find({"quantity"});
  at.lowPrice = columns.Find({"low_price"});
  at.highPrice = columns.Find({"high_price"});
  at.file = columns.Find({"file"});
  return at;
}

// Sets need less than cards: year and both numbers may be missing, and ParseSetRow then fills in
// blanks or the form's start values.
std::vector<std::string> SetColumns::Missing() const {
  std::vector<std::string> missing;
  Require(missing, cardType, "card_type");
  Require(missing, manufacturer, "manufacturer");
  return missing;
}

std::vector<size_t> SetColumns::Claimed() const {
  std::vector<size_t> claimed;
  for (auto column : {cardType, manufacturer, year, firstNumber, lastNumber, note, quantity,
                      lowPrice, highPrice, file})
    Claim(claimed, column);
  return claimed;
}

// One of these columns is enough to mark a set table, because none of them is among the fixed card
// columns.
bool IsSetHeader(const csv::Columns& columns) {
  return columns.Has("first_number") || columns.Has("last_number") || columns.Has("note");
}

// Gives thirteen columns. CardFields, AddCard and the card form of Add must produce their cells in
// this order.
std::vector<std::string> CardHeader(const Vocabulary& vocabulary) {
  std::vector<std::string> header{"card_type",     "manufacturer", "year",     "card_number",
                                  "first_initial", "last_name",    "quantity", "low_price",
                                  "high_price"};
  for (int f = 0; f < 3; ++f) header.push_back(UserFieldColumn(vocabulary, f));
  header.push_back("file");
  return header;
}

std::vector<std::string> SetHeader() {
  return {"card_type", "manufacturer", "year",      "first_number", "last_number",
          "note",      "quantity",     "low_price", "high_price",   "file"};
}

// The year and file cells come from the data file's name, not from the record. Cells are returned
// as plain text, without the quoting that the row writer's fast path applies itself.
std::vector<std::string> CardFields(const CardRecord& card, const std::string& cardType,
                                    const DataFileName& file) {
  return {TableText(cardType),
          TableText(card.manufacturer),
          file.YearColumn(),
          std::to_string(card.number),
          TableText(card.initial),
          TableText(card.lastName),
          std::to_string(card.quantity),
          MoneyText(card.lowValue),
          MoneyText(card.highValue),
          TableText(card.userFields[0]),
          TableText(card.userFields[1]),
          TableText(card.userFields[2]),
          UpperCase(file.name)};
}

// Unlike a card, a set supplies its year from its own record. The two numbers are stored
// right-justified, so "  7" has to be trimmed on the left as well to give "7".
std::vector<std::string> SetFields(const SetRecord& set, const std::string& cardType,
                                   const DataFileName& file) {
  return {TableText(cardType),
          TableText(set.manufacturer),
          TableText(set.year),
          Trim(TableText(set.firstNumber)),
          Trim(TableText(set.lastNumber)),
          TableText(set.note),
          std::to_string(set.quantity),
          MoneyText(set.lowValue),
          MoneyText(set.highValue),
          UpperCase(file.name)};
}

namespace {

// The most a card row's own fields take as cells: its nine texts as UTF-8
// (up to three bytes a code), quoted, and its four numbers.
constexpr size_t kCardCellsRoom = (12 + 2 + 16 + 3 * 10) * 3 * 2 + 9 * 4 + 4 * (2 * 64 + 4) + 16;

// What a byte makes of a card field's cell: a code beyond printable ASCII
// (for the code page), one that puts the cell in quotes, one that, leading,
// takes the cell writer (a blank, an apostrophe, a formula's sign).
constexpr unsigned kBeyondAscii = 1, kQuotes = 2, kLeadsOtherwise = 4;
// A zero entry means the byte can be copied as it stands in any position. Line breaks fall under
// the codes below 0x20, so they too are kept off the direct copy.
constexpr std::array<unsigned, 256> kByteKinds = [] {
  std::array<unsigned, 256> kinds{};
  for (size_t c = 0; c < 256; ++c)
    if (c < 0x20 || c > 0x7E) kinds[c] = kBeyondAscii;
  kinds[','] = kinds['"'] = kQuotes;
  for (unsigned char c : {' ', '\'', '=', '+', '-', '@'}) kinds[c] = kLeadsOtherwise;
  return kinds;
}();

std::string Cell(std::string_view field, bool guardFormulas) {
  // Leaves room for each byte to be doubled, as quotes are in CSV, plus four more, then cuts the
  // string to the end that WriteCell returns.
  std::string cell(2 * field.size() + 4, '\0');
  cell.resize(static_cast<size_t>(csv::WriteCell(cell.data(), field, guardFormulas) - cell.data()));
  return cell;
}

}  // namespace

// The three cells that repeat in each row are made once here, under the table's guard setting at
// this moment; that setting must not change between construction and the calls to AddCard. The row
// buffer is also sized here for the largest row, since AddCard writes into it without checking
// bounds.
RecordRows::RecordRows(csv::Writer& table, const std::string& cardType, const DataFileName& file)
    : table_(table), cardType_(TableText(cardType)), yearColumn_(file.YearColumn()),
      fileName_(UpperCase(file.name)) {
  const bool guard = table.GuardsFormulas();
  typeCell_ = Cell(cardType_, guard);
  yearCell_ = Cell(yearColumn_, guard);
  fileCell_ = Cell(fileName_, guard);
  row_.resize(typeCell_.size() + yearCell_.size() + fileCell_.size() + kCardCellsRoom);
}

// Builds the whole line in row_ straight from the 80 stored bytes and hands it to the table in one
// piece. The result is false when a price is infinite or not a number, but the row has been added
// by then, so the caller must decide what to do about it.
bool RecordRows::AddCard(const uint8_t* record) {
  const bool guard = table_.GuardsFormulas();
  char* at = row_.data();
  auto put = [&at](const std::string& cell) {
    std::memcpy(at, cell.data(), cell.size());
    at += cell.size();
  };
  // A text field without its trailing blanks. Printable ASCII is its own
  // UTF-8, and a field of it that neither leads with a blank, an
  // apostrophe or a formula's sign nor holds a comma or a quote is its own
  // cell: copied whole (the width is fixed, so the copy is too), the blanks
  // after it written over. Any other field goes through the code page and
  // the cell writer.
  auto text = [&]<size_t kWidth>(size_t offset, std::integral_constant<size_t, kWidth>) {
    const char* from = reinterpret_cast<const char*>(record) + offset;
    size_t size = kWidth;
    while (size > 0 && from[size - 1] == ' ') --size;
    unsigned kinds = 0;
    for (size_t i = 0; i < size; ++i) kinds |= kByteKinds[static_cast<unsigned char>(from[i])];
    // An empty field goes to the cell writer as well, which is why the size is tested before the
    // first byte is looked at.
    if ((kinds & (kBeyondAscii | kQuotes)) == 0 && size > 0 && (kByteKinds[static_cast<unsigned char>(from[0])] & kLeadsOtherwise) == 0) {
      // With "ABC" in a 16-byte field, 16 bytes are copied but the position moves on by 3, so the
      // comma lands on the first copied blank. The buffer allows six bytes per stored byte, so the
      // overshoot stays inside it.
      std::memcpy(at, from, kWidth);
      at += size;
    } else {
      std::string_view field(from, size);
      if (kinds & kBeyondAscii) {
        // The converted text has to stay alive until WriteCell has read it, so it is held in a
        // member and not in a temporary.
        scratch_ = TableText(field);
        field = scratch_;
      }
      at = csv::WriteCell(at, field, guard);
    }
    *at++ = ',';
  };
  using W2 = std::integral_constant<size_t, 2>;
  using W10 = std::integral_constant<size_t, 10>;
  using W12 = std::integral_constant<size_t, 12>;
  using W16 = std::integral_constant<size_t, 16>;
  // Sixteen characters are ample: the longest int, -2147483648, takes 11. Negative numbers go
  // through the cell writer, where the formula guard applies to their leading sign.
  auto whole = [&](int value) {
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    at = csv::WriteCell(at, std::string_view(digits, static_cast<size_t>(end - digits)), guard);
    *at++ = ',';
  };
  auto money = [&](double amount) {
    char buffer[64];
    at = csv::WriteCell(at, MoneyText(amount, buffer), guard);
    *at++ = ',';
  };
  put(typeCell_);
  *at++ = ',';
  // The offsets from here on are the stored layout: maker at 0, number at 12, initial at 14, last
  // name at 16, quantity at 32, prices at 34 and 42, user fields at 50, 60 and 70. ReadCardRow
  // writes the same ones, so both must change together.
  text(0, W12{});
  put(yearCell_);
  *at++ = ',';
  whole(bytes::GetInt16(record + 12));
  text(14, W2{});
  text(16, W16{});
  whole(bytes::GetInt16(record + 32));
  const double low = bytes::GetDouble(record + 34), high = bytes::GetDouble(record + 42);
  money(low);
  money(high);
  text(50, W10{});
  text(60, W10{});
  text(70, W10{});
  put(fileCell_);
  *at++ = '\r';
  *at++ = '\n';
  // The text already has its quoting, commas and line end, so it goes in as a finished row and not
  // through AddField and EndRow.
  table_.AddRows(std::string_view(row_.data(), static_cast<size_t>(at - row_.data())));
  return std::isfinite(low) && std::isfinite(high);
}

// Does the same job as AddCard for a decoded record, one field at a time. The calls must follow
// the order of CardHeader.
void RecordRows::Add(const CardRecord& card) {
  table_.AddField(cardType_);
  AddText(card.manufacturer);
  table_.AddField(yearColumn_);
  AddWhole(card.number);
  AddText(card.initial);
  AddText(card.lastName);
  AddWhole(card.quantity);
  AddMoney(card.lowValue);
  AddMoney(card.highValue);
  for (const std::string& field : card.userFields) AddText(field);
  table_.AddField(fileName_);
  table_.EndRow();
}

void RecordRows::Add(const SetRecord& set) {
  table_.AddField(cardType_);
  AddText(set.manufacturer);
  AddText(set.year);
  // The card numbers are right-justified, so their leading blanks are dropped too.
  AddText(set.firstNumber, true);
  AddText(set.lastNumber, true);
  AddText(set.note);
  AddWhole(set.quantity);
  AddMoney(set.lowValue);
  AddMoney(set.highValue);
  table_.AddField(fileName_);
  table_.EndRow();
}

// Drops trailing blanks, and leading ones if asked: "  7" becomes "7" with trimLeft. A field of
// blanks ends up empty.
void RecordRows::AddText(std::string_view field, bool trimLeft) {
  size_t end = field.size();
  while (end > 0 && field[end - 1] == ' ') --end;
  field = field.substr(0, end);
  // Printable ASCII is its own UTF-8; any other code (the glyphs of the
  // control codes included) goes through the code page.
  bool plain = true;
  // Bytes from 0x80 up fail this test whether char is signed or not: as signed values they are
  // below the blank, as unsigned ones above the tilde.
  for (char c : field) plain &= c >= ' ' && c <= '~';
  if (!plain) {
    scratch_ = trimLeft ? Trim(TableText(field)) : TableText(field);
    table_.AddField(scratch_);
    return;
  }
  if (trimLeft) {
    size_t start = 0;
    while (start < field.size() && field[start] == ' ') ++start;
    field.remove_prefix(start);
  }
  table_.AddField(field);
}

void RecordRows::AddWhole(int value) {
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  table_.AddField(std::string_view(digits, static_cast<size_t>(end - digits)));
}

void RecordRows::AddMoney(double amount) {
  char buffer[64];
  table_.AddField(MoneyText(amount, buffer));
}

namespace {

// The manufacturer as the screens store it: capitals in a manufacturer's
// own file, the name as given in a Mixed one.
std::string StoredManufacturer(const std::string& given, bool mixed) {
  return FixedText(mixed ? given : UpperCase(given), 12);
}

}  // namespace

// Starts with an empty memo each time, so the lookups are repeated for each row. For many rows,
// use the form below with one memo kept between calls.
ParsedRow<CardRecord> ParseCardRow(const std::vector<std::string_view>& fields, const CardColumns& at,
                                   const Vocabulary& vocabulary) {
  CardRowMemo memo;
  return ParseCardRow(fields, at, vocabulary, memo);
}

ParsedRow<CardRecord> ParseCardRow(const std::vector<std::string_view>& fields, const CardColumns& at,
                                   const Vocabulary& vocabulary, CardRowMemo& memo) {
  ParsedRow<CardRecord> parsed;
  uint8_t record[kCardRecordBytes];
  parsed.file = ReadCardRow(fields, at, vocabulary, memo, record, parsed.error);
  // The record is decoded even when parsed.error is set; a refused row then holds zeros, blanks or
  // shortened text in the fields that failed.
  parsed.record = CardRecord::Decode(record);
  return parsed;
}

// Writes bytes 0 to 79 of the record and returns the target file. The result refers to the memo,
// so it lasts only until the memo is refilled or destroyed. The memo is matched on four raw texts
// and not on the vocabulary, so one memo must serve only one vocabulary in one state; otherwise
// old lookups would be reused.
const std::string& ReadCardRow(const std::vector<std::string_view>& fields, const CardColumns& at,
                               const Vocabulary& vocabulary, CardRowMemo& memo, uint8_t* record,
                               std::string& error) {
  RowReader row(fields);
  const std::string_view type = row.RawRef(at.cardType), makerText = row.RawRef(at.manufacturer),
                         yearText = row.RawRef(at.year), fileText = row.RawRef(at.file);
  // Neighbouring rows with the same type, maker, year and file skip the lookups. Only the latest
  // combination is kept, so rows sorted by these columns gain the most.
  if (!memo.valid || memo.type != type || memo.maker != makerText || memo.year != yearText || memo.file != fileText) {
    // Clearing the memo also empties its target, so a row refused for its names or year does not
    // carry the previous row's file.
    memo = CardRowMemo{};
    memo.type = type;
    memo.maker = makerText;
    memo.year = yearText;
    memo.file = fileText;
    // A second reader keeps the remembered refusal limited to the four memo columns. A bad
    // quantity in one row therefore cannot be repeated against the next row.
    RowReader first(fields);
    RowNames names = ReadNames(first, at.cardType, at.manufacturer, vocabulary);
    std::string year = UpperCase(Trim(yearText));
    auto yearNumber = ParseWhole(year, 4);
    const CollectionLimits& limits = vocabulary.limits;
    // "rare" in small letters or with blanks around it passes, as it was trimmed and put in
    // capitals above.
    if (year != "RARE" && (!yearNumber || !limits.HoldsYear(*yearNumber))) {
      first.Refuse("year " + QuotedValue(yearText) + " is not " + std::to_string(limits.firstYear) + " to " +
                   std::to_string(limits.lastYear) + " or RARE");
    }
    // Known as soon as the names and the year are, so that a row refused for
    // another field still counts against its file.
    if (first.Error().empty()) memo.target = TargetFile(first, at.file, names, year);
    // Must come after the target is known, because the file decides whether the name is put in
    // capitals. A manufacturer that does not fit 12 characters is refused here.
    memo.storedMaker = StoredManufacturer(first.Text(at.manufacturer, "manufacturer", 12), IsMixedFileName(memo.target));
    memo.error = first.Error();
    // Set last, so a memo left half filled by an exception is not taken for a usable one.
    memo.valid = true;
  }
  // Entered before the other fields are read, so a remembered refusal takes precedence over
  // theirs. Reading continues regardless, which leaves each byte of the record written.
  if (!memo.error.empty()) row.Refuse(memo.error);
  // The fields go where the record keeps them, in the order they are checked.
  std::memcpy(record, memo.storedMaker.data(), 12);
  bytes::PutInt16(record + 12, static_cast<int16_t>(row.Whole(at.number, "card number", 999)));
  row.TextInto(record + 14, at.initial, [] { return std::string("first initial"); }, 2);
  row.TextInto(record + 16, at.lastName, [] { return std::string("last name"); }, 16);
  bytes::PutInt16(record + 32, static_cast<int16_t>(row.Whole(at.quantity, "quantity", 99)));
  bytes::PutDouble(record + 34, row.Price(at.lowPrice, "low price"));
  bytes::PutDouble(record + 42, row.Price(at.highPrice, "high price"));
  for (size_t f = 0; f < 3; ++f) {
    // Passed as a function so that the name is converted only when a message needs it, not for
    // each accepted row.
    auto what = [&vocabulary, f] {
      std::string name = TableText(vocabulary.FieldNames()[f]);
      return name.empty() ? "field" + std::to_string(f + 1) : name;
    };
    row.TextInto(record + 50 + 10 * f, at.userFields[f], what, 10);
  }
  // Replaces whatever the caller's string held, so an accepted row clears the message left by the
  // previous one.
  error.swap(row.Error());
  return memo.target;
}

// Works like the card form but without a memo, and fills the record directly. The year is stored
// as text of up to four characters and is not checked against the collection's limits.
ParsedRow<SetRecord> ParseSetRow(const std::vector<std::string_view>& fields, const SetColumns& at,
                                 const Vocabulary& vocabulary) {
  ParsedRow<SetRecord> parsed;
  RowReader row(fields);
  RowNames names = ReadNames(row, at.cardType, at.manufacturer, vocabulary);
  // Skipped when a name was refused, since the file name is built from both names; parsed.file
  // then stays as it was created.
  if (row.Error().empty()) parsed.file = TargetFile(row, at.file, names, "");
  SetRecord& set = parsed.record;
  std::string maker = row.Text(at.manufacturer, "manufacturer", 12);
  set.year = row.Text(at.year, "year", 4);
  set.note = row.Text(at.note, "note", 13);
  // Card numbers stand right-justified, as the set form stores them.
  // A missing column gives the form's start; an empty field stays blank.
  auto number = [&](std::optional<size_t> column, const char* what, const char* start) {
    std::string raw = Trim(row.RawRef(column));
    // Has to come before the test for an empty text, because a missing column reads as empty too
    // and would otherwise lose its start value.
    if (!column) return std::string(start);
    if (raw.empty()) return std::string(3, ' ');
    auto value = ParseWhole(raw, 3);
    if (!value) row.Refuse(std::string(what) + " " + QuotedValue(raw) + " is not a whole number from 0 to 999");
    std::string text = value ? std::to_string(*value) : "";
    // Pads to three characters: 7 becomes "  7" and 42 becomes " 42". A refused number gives three
    // blanks. The min keeps the unsigned subtraction from wrapping below zero.
    return std::string(3 - std::min<size_t>(3, text.size()), ' ') + text;
  };
  set.firstNumber = number(at.firstNumber, "first card number", "  1");
  set.lastNumber = number(at.lastNumber, "last card number", "   ");
  set.quantity = static_cast<int16_t>(row.Whole(at.quantity, "quantity", 99));
  set.lowValue = row.Price(at.lowPrice, "low price");
  set.highValue = row.Price(at.highPrice, "high price");
  // Done once the target file is settled: "Abc" is stored as "ABC" in a manufacturer's own file
  // and stays "Abc" in a Mixed one, padded to 12 in both cases.
  set.manufacturer = StoredManufacturer(maker, IsMixedFileName(parsed.file));
  parsed.error = row.Error();
  return parsed;
}

}  // namespace sw::interchange
