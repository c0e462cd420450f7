// stackwise reprice: the low and high prices of the cards (or sets) of the
// collection from a price list, matched by card type, the record's own
// manufacturer, year and number.
#include <iterator>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <optional>
#include <utility>
#include <vector>

#include "text/convert.h"
#include "platform/file_door.h"
#include "platform/memory_use.h"
#include "platform/parallel.h"
#include "data/columns.h"
#include "data/record_file.h"
#include "interchange/command_steps.h"
#include "interchange/commands.h"
#include "data/csv_table.h"
#include "interchange/history_record.h"
#include "interchange/table_parts.h"

namespace sw::interchange {

namespace {

// The bound is inclusive: 99999.99 passes and 100000 refuses the row. ReadRow's message spells the
// amount out, so the two must change together.
constexpr double kHighestPrice = 99999.99;

// A price row's or a record's key, packed: the card-type code, the
// manufacturer's place in the list, the year and the number (a set's year
// and its first and last numbers), compared as two words.
struct PriceKey {
  uint64_t high = 0, low = 0;
  bool operator==(const PriceKey&) const = default;
};

constexpr uint32_t kNoMaker = UINT32_MAX;

uint64_t PackedText(std::string_view text) {  // at most 4 bytes, NUL-free
  uint64_t packed = 0;
  for (char c : text) packed = packed << 8 | static_cast<unsigned char>(c);
  return packed;
}

// The part of a key the record's number or range gives: numbers without
// their padding, other text in capitals.
std::string NumberKey(std::string_view text) {
  // Both the list's numbers and the set records' pass through here, so "007" and "7" give the same
  // key part.
  auto number = ParseWhole(text, 3);
  return number ? std::to_string(*number) : UpperCase(Trim(text));
}

// Text a packed key can hold without confusion: at most `width` bytes, no NUL.
bool Packable(std::string_view text, size_t width) {
  return text.size() <= width && text.find('\0') == std::string_view::npos;
}

// What a card's key takes from its card-type code and year, found once for
// the rows or records that share them; none when no key can hold the code.
std::optional<uint64_t> CardKeyHead(std::string_view typeCode, std::string_view year) {
  if (!Packable(typeCode, 4)) return std::nullopt;
  const uint64_t yearCode = year == "RARE" ? 0xFFF : static_cast<uint64_t>(ParseWhole(year, 4).value_or(0xFFE));
  return PackedText(typeCode) << 32 | yearCode << 12;
}

std::optional<PriceKey> CardKey(const std::optional<uint64_t>& head, uint32_t maker, int number) {
  if (maker == kNoMaker || !head) return std::nullopt;
  return PriceKey{*head | uint64_t{maker} << 24 | static_cast<uint16_t>(number), 0};
}

std::optional<PriceKey> SetKey(std::string_view typeCode, uint32_t maker, std::string_view year, std::string_view first,
                               std::string_view last) {
  if (maker == kNoMaker || !Packable(typeCode, 4) || !Packable(year, 4) || !Packable(first, 3) || !Packable(last, 3))
    return std::nullopt;
  // Lengths keep "1" and "1 " apart where the texts are packed side by side.
  return PriceKey{PackedText(typeCode) << 32 | uint64_t{maker} << 24 | PackedText(first),
                  PackedText(year) << 32 | PackedText(last) << 8 | (year.size() << 4 | first.size() << 2 | last.size())};
}

// The columns of the two kinds of list.
struct ListColumns {
  // Columns that belong to the other kind of list stay empty, and so do those the header lacks.
  // ReadRow reads an empty one as an empty field.
  std::optional<size_t> cardType, manufacturer, year, number, first, last, initial, lastName, low, high;

  static ListColumns Of(const csv::Columns& columns, bool sets) {
    ListColumns at;
    at.cardType = columns.Find({"card_type"});
    at.manufacturer = columns.Find({"manufacturer"});
    at.year = columns.Find({"year"});
    if (sets) {
      at.first = columns.Find({"first_number"});
      at.last = columns.Find({"last_number"});
    } else {
      at.number = columns.Find({"card_number"});
      at.initial = columns.Find({"first_initial"});
      at.lastName = columns.Find({"last_name"});
    }
    at.low = columns.Find({"low_price"});
    at.high = columns.Find({"high_price"});
    return at;
  }

  // Names the required columns the header lacks, in the order the message shows them. The two name
  // columns of a card list aren't required: without them no row names a card and NameConflict has
  // nothing to compare.
  std::vector<std::string> Missing(bool sets) const {
    std::vector<std::string> missing;
    auto need = [&](std::optional<size_t> column, const char* name) {
      if (!column) missing.push_back(name);
    };
    need(cardType, "card_type");
    need(manufacturer, "manufacturer");
    need(year, "year");
    if (sets) {
      need(first, "first_number");
      need(last, "last_number");
    } else {
      need(number, "card_number");
    }
    need(low, "low_price");
    need(high, "high_price");
    return missing;
  }
};

// The place of each manufacturer in the list, by its name in capitals
// without blanks around: the first entry of a name, as a row's name finds it.
class MakerPlaces {
 public:
  explicit MakerPlaces(const Vocabulary& vocabulary) {
    const auto& list = vocabulary.defs.manufacturers;
    for (size_t i = 0; i < list.size(); ++i) {
      std::string name = UpperCase(Trim(list[i]));
      if (!name.empty()) places_.emplace(std::move(name), static_cast<uint32_t>(i));
    }
  }
  // The place of a name as a record or a row holds it.
  uint32_t Of(std::string_view name) const {
    if (name != lastName_) {
      lastName_.assign(name);
      auto found = places_.find(UpperCase(Trim(name)));
      lastPlace_ = found == places_.end() ? kNoMaker : found->second;
    }
    return lastPlace_;
  }

 private:
  std::map<std::string, uint32_t, std::less<>> places_;
  mutable std::string lastName_ = std::string(1, '\0');
  mutable uint32_t lastPlace_ = kNoMaker;
};

// One row of the price list: only what a match needs, in 24 bytes. Its
// key is kept by the table of rows (a card's in one word, a set's in two).
// Its line tells it from the other rows when the list is read again.
struct PriceRow {
  int line = 0;
  uint32_t name = UINT32_MAX;  // where the row's name is kept, when it gives one
  uint32_t lowCents : 24 = 0;  // an amount a row may give: at most 9999999
  uint32_t refused : 1 = 0;
  uint32_t used : 1 = 0;     // it matched a record
  uint32_t indexed : 1 = 0;  // a record can find it by its key
  uint32_t highCents = 0;
  uint32_t keyWords[2] = {};  // the key's first word, in two halves

  double Low() const { return lowCents / 100.0; }
  double High() const { return highCents / 100.0; }
};
static_assert(sizeof(PriceRow) == 24);

// The kept rows and their keys, in blocks that never move: the table grows
// without the copy a doubling array makes at its largest. A set's key has a
// second word, kept beside in blocks of its own.
class PriceRows {
 public:
  explicit PriceRows(bool wide) : wide_(wide) {}

  size_t size() const { return size_; }
  PriceRow& operator[](size_t i) { return rows_[i >> kShift][i & kMask]; }
  const PriceRow& operator[](size_t i) const { return rows_[i >> kShift][i & kMask]; }
  PriceKey Key(size_t i) const {
    const PriceRow& row = (*this)[i];
    return {uint64_t{row.keyWords[0]} << 32 | row.keyWords[1], wide_ ? lows_[i >> kShift][i & kMask] : 0};
  }

  void Add(PriceRow row, const PriceKey& key) {
    if ((size_ & kMask) == 0) {
      rows_.push_back(std::make_unique_for_overwrite<PriceRow[]>(kBlock));
      if (wide_) lows_.push_back(std::make_unique_for_overwrite<uint64_t[]>(kBlock));
    }
    row.keyWords[0] = static_cast<uint32_t>(key.high >> 32);
    row.keyWords[1] = static_cast<uint32_t>(key.high);
    rows_.back()[size_ & kMask] = row;
    if (wide_) lows_.back()[size_ & kMask] = key.low;
    ++size_;
  }

 private:
  static constexpr size_t kShift = 12, kBlock = size_t{1} << kShift, kMask = kBlock - 1;
  bool wide_;
  size_t size_ = 0;
  std::vector<std::unique_ptr<PriceRow[]>> rows_;
  std::vector<std::unique_ptr<uint64_t[]>> lows_;
};

int32_t CentsOf(double amount) { return static_cast<int32_t>(std::llround(amount * 100)); }

// The rows of a price list by their keys, in one flat table of entries
// probed one after another. Most lookups come in the order the rows were
// added: a lookup tries the row after the one found last before it hashes.
// An entry is a row's number in its low bits and, in the bits the numbers
// do not need yet, a few bits of its key's hash: a probe reads a row only
// when those agree, not once for every entry it passes.
class RowIndex {
 public:
  // The row stored under the key, storing `row` there first when none is.
  std::pair<uint32_t, bool> TryAdd(const PriceRows& rows, const PriceKey& key, uint32_t row) {
    if ((count_ + 1) * 2 > slots_.size()) Rehash(rows, std::max<size_t>(1024, slots_.size() * 2), row);
    if (row >= rowMask_) Rehash(rows, slots_.size(), row);
    const size_t hash = Hash(key);
    const uint32_t tag = TagOf(hash);
    size_t at = hash & (slots_.size() - 1);
    for (; slots_[at] != kEmpty; at = (at + 1) & (slots_.size() - 1)) {
      const uint32_t found = slots_[at] & rowMask_;
      if ((slots_[at] & ~rowMask_) == tag && rows.Key(found) == key) return {found, false};
    }
    slots_[at] = tag | row;
    ++count_;
    return {row, true};
  }

  const PriceRow* Find(const PriceRows& rows, const PriceKey& key) const {
    if (next_ < rows.size() && rows[next_].indexed && rows.Key(next_) == key) return &rows[next_++];
    if (slots_.empty()) return nullptr;
    const size_t hash = Hash(key);
    const uint32_t tag = TagOf(hash);
    for (size_t at = hash & (slots_.size() - 1); slots_[at] != kEmpty; at = (at + 1) & (slots_.size() - 1)) {
      const uint32_t found = slots_[at] & rowMask_;
      if ((slots_[at] & ~rowMask_) == tag && rows.Key(found) == key) {
        next_ = found + 1;
        return &rows[found];
      }
    }
    return nullptr;
  }

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;
  static size_t Hash(const PriceKey& key) {
    uint64_t h = (key.high ^ (key.low * 0x9E3779B97F4A7C15ULL)) * 0xFF51AFD7ED558CCDULL;
    return static_cast<size_t>(h ^ (h >> 29));
  }
  // The hash's top bits, in the bits of an entry above the row's number.
  uint32_t TagOf(size_t hash) const {
    return static_cast<uint32_t>(static_cast<uint64_t>(hash) >> 32) & ~rowMask_;
  }
  // The stored rows are the ones marked indexed, taken in the order they
  // were added: their keys are read one after another, not in the
  // scattered order of the old slots, which go before the new are made.
  // The numbers get room for as many rows as there are entries, and for
  // twice the row being added: below the mask, which an entry's number
  // never equals, so no entry is kEmpty.
  void Rehash(const PriceRows& rows, size_t size, uint32_t adding) {
    uint32_t bits = 1;
    while (bits < 32 && (uint64_t{1} << bits) <= std::max<uint64_t>(size, uint64_t{adding} * 2 + 1)) ++bits;
    rowMask_ = static_cast<uint32_t>((uint64_t{1} << bits) - 1);
    slots_ = std::vector<uint32_t>();
    slots_.assign(size, kEmpty);
    for (uint32_t row = 0; row < rows.size(); ++row) {
      if (!rows[row].indexed) continue;
      const size_t hash = Hash(rows.Key(row));
      size_t at = hash & (size - 1);
      while (slots_[at] != kEmpty) at = (at + 1) & (size - 1);
      slots_[at] = TagOf(hash) | row;
    }
  }

  std::vector<uint32_t> slots_;
  uint32_t rowMask_ = 0;  // the bits of an entry that hold its row's number
  size_t count_ = 0;
  mutable size_t next_ = 0;  // the row after the one found last
};

std::string_view TrimmedView(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

// The names the rows give, each kept once however many rows give it (a
// list names a player on many cards): the initial and the last name one
// after the other, each after its length (one byte below 255, else 255 and
// the length in four), in blocks of 64 kB that never move, found again by
// a table of their places. Where a name is kept is its block and its place
// in the block.
class NameStore {
 public:
  uint32_t Keep(std::string_view initial, std::string_view last) {
    entry_.clear();
    for (std::string_view part : {initial, last}) {
      const uint32_t length = static_cast<uint32_t>(part.size());
      if (length < 255) {
        entry_ += static_cast<char>(length);
      } else {
        entry_ += '\xff';
        entry_.append(reinterpret_cast<const char*>(&length), sizeof length);
      }
      entry_.append(part);
    }
    if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
    const size_t mask = slots_.size() - 1;
    size_t at = std::hash<std::string_view>{}(entry_) & mask;
    for (; slots_[at] != kNone; at = (at + 1) & mask)
      if (Entry(slots_[at]) == entry_) return slots_[at];
    if (blocks_.empty() || blocks_.back().size() + entry_.size() > kBlock)
      blocks_.emplace_back().reserve(std::max(kBlock, entry_.size()));
    std::string& block = blocks_.back();
    const uint32_t kept = static_cast<uint32_t>((blocks_.size() - 1) << 16 | block.size());
    block += entry_;
    slots_[at] = kept;
    ++count_;
    return kept;
  }

  // The initial (part 0) or the last name (part 1) of a kept name.
  std::string_view Part(uint32_t kept, int part) const {
    if (kept == kNone) return {};
    std::string_view rest = std::string_view(blocks_[kept >> 16]).substr(kept & 0xFFFF);
    for (int i = 0;; ++i) {
      const std::string_view text = NextPart(rest);
      if (i == part) return text;
    }
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  static constexpr size_t kBlock = size_t{1} << 16;

  // The part at the start of `rest`, taken off it.
  static std::string_view NextPart(std::string_view& rest) {
    uint32_t length = static_cast<unsigned char>(rest[0]);
    size_t head = 1;
    if (length == 255) {
      std::memcpy(&length, rest.data() + 1, sizeof length);
      head += sizeof length;
    }
    const std::string_view text = rest.substr(head, length);
    rest.remove_prefix(head + length);
    return text;
  }
  // A kept name's bytes, both parts with their lengths.
  std::string_view Entry(uint32_t kept) const {
    const std::string_view start = std::string_view(blocks_[kept >> 16]).substr(kept & 0xFFFF);
    std::string_view rest = start;
    NextPart(rest);
    NextPart(rest);
    return start.substr(0, start.size() - rest.size());
  }
  void Grow() {
    std::vector<uint32_t> old = std::exchange(slots_, std::vector<uint32_t>(std::max<size_t>(256, slots_.size() * 2), kNone));
    const size_t mask = slots_.size() - 1;
    for (uint32_t kept : old) {
      if (kept == kNone) continue;
      size_t at = std::hash<std::string_view>{}(Entry(kept)) & mask;
      while (slots_[at] != kNone) at = (at + 1) & mask;
      slots_[at] = kept;
    }
  }

  std::vector<std::string> blocks_;
  std::vector<uint32_t> slots_;
  size_t count_ = 0;
  std::string entry_;  // the name being kept, its parts after their lengths
};

// A span of a batch's text.
struct TextSpan {
  uint32_t at = 0, size = 0;
};

// A row of the list as read, before it meets the rows before it: what a
// match needs, its refusal ("" when none), and its texts in its batch.
struct ReadRow {
  int line = 0;
  uint32_t lowCents = 0, highCents = 0;
  std::optional<PriceKey> key;
  TextSpan reason, initial, last;  // the initial and last name, when `named`
  TextSpan unfit;  // a set's key no record can have, written out
  bool named = false;
};

// The rows read from a piece of the list, in order, and their texts.
struct alignas(kThreadApart) RowBatch {
  std::vector<ReadRow> rows;
  std::string text;

  TextSpan Add(std::string_view part) {
    TextSpan span{static_cast<uint32_t>(text.size()), static_cast<uint32_t>(part.size())};
    text.append(part);
    return span;
  }
  std::string_view Text(TextSpan span) const { return std::string_view(text).substr(span.at, span.size); }
  void Clear() {
    rows.clear();
    text.clear();
  }
};

// Reads a row of the list into what a match needs, and the first rule it
// breaks. Each thread that reads rows has one of its own: it keeps its own
// copy of the vocabulary and the answers it found last.
class alignas(kThreadApart) RowReader {
 public:
  RowReader(const Vocabulary& vocabulary, bool sets, const ListColumns& at, size_t columns)
      : vocabulary_(vocabulary), makers_(vocabulary_), sets_(sets), at_(at), columns_(columns) {}

  // Reads a row into `batch`.
  void Read(const csv::RowView& source, RowBatch& batch) {
    const std::vector<std::string_view>& fields = source.fields;
    const ListColumns& at = at_;
    ReadRow row;
    row.line = source.line;
    std::string reason;
    auto refuse = [&](std::string why) {
      if (reason.empty()) reason = std::move(why);
    };
    auto field = [&](std::optional<size_t> column) -> std::string_view {
      return column && *column < fields.size() ? csv::RestoredCell(fields[*column]) : std::string_view();
    };
    const RowNames& names = NamesOf(field(at.cardType), field(at.manufacturer), field(at.year));
    if (!names.reason.empty()) refuse(names.reason);
    const std::string& typeCode = names.typeCode;
    const std::string& maker = names.maker;
    const uint32_t makerPlace = names.makerPlace;
    const std::string& year = names.year;
    std::optional<PriceKey> key;
    if (sets_) {
      std::string first = NumberKey(field(at.first)), last = NumberKey(field(at.last));
      key = SetKey(typeCode, makerPlace, year, first, last);
      if (!key)
        row.unfit = batch.Add(typeCode + '\x1f' + UpperCase(Trim(maker)) + '\x1f' + year + '\x1f' + first + "-" + last);
    } else {
      auto card = ParseWhole(field(at.number), 3);
      if (!card) refuse("card number " + QuotedValue(field(at.number)) + " is not a whole number from 0 to 999");
      key = CardKey(names.keyHead, makerPlace, card.value_or(0));
      const std::string_view initialText = field(at.initial), lastText = field(at.lastName);
      if (!initialText.empty() || !lastText.empty()) {
        if (!FileText(initialText) || !FileText(lastText)) {
          refuse("the name has a character that code page 437 lacks");
        } else {
          // Blanks are the same in UTF-8 and in the file's text: the name
          // is kept as given, its keys made from it when a record is matched.
          const std::string_view initial = TrimmedView(initialText), last = TrimmedView(lastText);
          if (!initial.empty() || !last.empty()) {
            row.named = true;
            row.initial = batch.Add(initial);
            row.last = batch.Add(last);
          }
        }
      }
    }
    auto price = [&](std::optional<size_t> column, const char* what) {
      std::string_view text = field(column);
      if (auto cents = PlainMoneyCents(text); cents && *cents <= 9999999) return static_cast<int32_t>(*cents);
      auto value = ParseMoney(text);
      if (!value || *value > kHighestPrice)
        refuse(std::string(what) + " " + QuotedValue(text) + " is not an amount from 0 to 99999.99");
      return CentsOf(value.value_or(0));
    };
    row.lowCents = static_cast<uint32_t>(price(at.low, "low price"));
    row.highCents = static_cast<uint32_t>(price(at.high, "high price"));
    row.key = key;
    if (reason.empty() && fields.size() != columns_) reason = csv::FieldCountError(fields.size(), columns_);
    row.reason = batch.Add(reason);
    batch.rows.push_back(row);
  }

 private:
  // What a row's card type, manufacturer and year stand for, and the first
  // refusal they give. Rows mostly repeat the row before's: the answer
  // for the last three texts is kept.
  struct RowNames {
    std::string typeText, makerText, yearText;  // as the row gives them
    std::string typeCode, maker, year, reason;
    uint32_t makerPlace = kNoMaker;
    std::optional<uint64_t> keyHead;  // a card's, from the code and the year
    bool known = false;
  };
  const RowNames& NamesOf(std::string_view typeText, std::string_view makerText, std::string_view yearText) {
    RowNames& names = lastNames_;
    if (names.known && names.typeText == typeText && names.makerText == makerText && names.yearText == yearText)
      return names;
    names = RowNames{};
    names.typeText = typeText;
    names.makerText = makerText;
    names.yearText = yearText;
    names.known = true;
    auto refuse = [&](std::string why) {
      if (names.reason.empty()) names.reason = std::move(why);
    };
    names.typeCode = vocabulary_.CodeOfCardType(typeText);
    if (names.typeCode.empty()) refuse("card type " + QuotedValue(typeText) + " is not in the card-type list");
    auto maker = FileText(makerText);
    names.maker = maker ? vocabulary_.FindManufacturer(*maker) : "";
    if (names.maker.empty()) refuse("manufacturer " + QuotedValue(makerText) + " is not in the manufacturer list");
    names.makerPlace = names.maker.empty() ? kNoMaker : makers_.Of(names.maker);
    std::string year = UpperCase(Trim(yearText));
    if (!sets_) {
      auto number = ParseWhole(year, 4);
      const CollectionLimits& limits = vocabulary_.limits;
      if (year != "RARE" && (!number || !limits.HoldsYear(*number)))
        refuse("year " + QuotedValue(yearText) + " is not " + std::to_string(limits.firstYear) + " to " +
               std::to_string(limits.lastYear) + " or RARE");
      else if (year != "RARE")
        year = std::to_string(*number);
    } else {
      auto text = FileText(year);
      if (!text || text->size() > 4) refuse("year " + QuotedValue(yearText) + " is not one a set record holds");
      year = text ? *text : "";
    }
    names.year = std::move(year);
    if (!sets_) names.keyHead = CardKeyHead(names.typeCode, names.year);
    return names;
  }

  Vocabulary vocabulary_;
  MakerPlaces makers_;
  bool sets_;
  ListColumns at_;
  size_t columns_;
  RowNames lastNames_;
};

// The rows of the list that a record may match, taken in the list's order.
// Its refusals wait in `said` until the whole list has been read.
class PriceList {
 public:
  PriceList(const Vocabulary& vocabulary, bool sets, std::string& said)
      : makers_(vocabulary), sets_(sets), said_(said), rows_(sets) {}

  void Take(const ReadRow& read, const RowBatch& batch, int lines) {
    // Only a row a record may match is kept: one refused, or the same
    // price again for a key priced before, is only counted.
    PriceRow row;
    row.line = read.line + lines;
    if (read.reason.size > 0) {
      Refuse(row, batch.Text(read.reason));
      return;
    }
    row.lowCents = read.lowCents;
    row.highCents = read.highCents;
    const uint32_t number = static_cast<uint32_t>(rows_.size());
    // A key no record can have (a set number too long to be one) is still
    // compared with the other rows.
    uint32_t found = number;
    bool added = true;
    if (read.key) {
      std::tie(found, added) = index_.TryAdd(rows_, *read.key, number);
      row.indexed = added;
    } else {
      auto [place, fresh] = unfit_.try_emplace(std::string(batch.Text(read.unfit)), number);
      found = place->second;
      added = fresh;
    }
    if (!added) {
      PriceRow& first = rows_[found];
      if (first.lowCents == row.lowCents && first.highCents == row.highCents) return;  // the same price twice
      if (!first.refused) Refuse(first, "priced again differently on line " + std::to_string(row.line));
      Refuse(row, "gives other prices than line " + std::to_string(first.line) + " for the same " +
                      (sets_ ? "set" : "card"));
      return;
    }
    if (read.named) row.name = names_.Keep(batch.Text(read.initial), batch.Text(read.last));
    rows_.Add(row, read.key.value_or(PriceKey{}));
  }
  // The rows of a part of the list, their lines `lines` past the part's own.
  void Take(RowBatch& batch, int lines) {
    for (const ReadRow& row : batch.rows) Take(row, batch, lines);
    batch.Clear();
  }

  // The row of a record's key, or nullptr when none prices it.
  PriceRow* Find(const std::optional<PriceKey>& key) {
    return key ? const_cast<PriceRow*>(index_.Find(rows_, *key)) : nullptr;
  }
  const PriceRow* Find(const std::optional<PriceKey>& key) const {
    return key ? index_.Find(rows_, *key) : nullptr;
  }
  const PriceRows& Rows() const { return rows_; }
  int Refused() const { return refused_; }
  const MakerPlaces& Makers() const { return makers_; }

  // The name a row gives: initial and last name as the file's text in
  // capitals, and as shown.
  std::string InitialKey(const PriceRow& row) const { return NameKey(names_.Part(row.name, 0)); }
  std::string LastNameKey(const PriceRow& row) const { return NameKey(names_.Part(row.name, 1)); }
  std::string ShownName(const PriceRow& row) const {
    return Trim(std::string(names_.Part(row.name, 0)) + " " + std::string(names_.Part(row.name, 1)));
  }

 private:
  static std::string NameKey(std::string_view given) {
    auto text = FileText(given);
    return text ? UpperCase(*text) : "";
  }

  void Refuse(PriceRow& row, std::string_view reason) {
    said_.append("stackwise reprice: line ").append(std::to_string(row.line)).append(": ").append(reason).append("\n");
    row.refused = true;
    ++refused_;
  }

  MakerPlaces makers_;
  bool sets_;
  std::string& said_;
  PriceRows rows_;
  RowIndex index_;
  std::map<std::string, uint32_t> unfit_;  // rows whose keys no record can have
  NameStore names_;  // the names the rows give
  int refused_ = 0;
};

// What the list did to one data file.
struct FileOutcome {
  std::string name;
  int matched = 0, changed = 0, unpriced = 0, conflicts = 0;
  double before = 0, after = 0;
};

// Where a record keeps what a match and the values read, and its two
// prices: a card's and a set's fields by their places in the record's bytes.
struct CardPlaces {
  static constexpr size_t kBytes = kCardRecordBytes, kMaker = 0, kQuantity = 32, kLow = 34, kHigh = 42;
  static constexpr size_t kNumber = 12, kInitial = 14, kLastName = 16;
};
struct SetPlaces {
  static constexpr size_t kBytes = kSetRecordBytes, kMaker = 2, kQuantity = 37, kLow = 39, kHigh = 47;
  static constexpr size_t kYear = 14, kFirst = 31, kLast = 34;
};

std::string_view TextAt(const uint8_t* record, size_t at, size_t width) {
  return {reinterpret_cast<const char*>(record) + at, width};
}

// A record's key, read from its bytes; none when no row can have it.
// `year` is the file's year column.
// What a file's records share in their keys: a card file's card type and
// year.
struct FileKeys {
  const DataFileName& file;
  std::optional<uint64_t> cardHead;
  FileKeys(CardPlaces, const DataFileName& named) : file(named), cardHead(CardKeyHead(named.typeCode, named.YearColumn())) {}
  FileKeys(SetPlaces, const DataFileName& named) : file(named) {}
};

std::optional<PriceKey> KeyOf(CardPlaces, const uint8_t* record, const FileKeys& keys, const MakerPlaces& makers) {
  const int number = bytes::GetInt16(record + CardPlaces::kNumber);
  if (number < 0 || number > 999) return std::nullopt;
  return CardKey(keys.cardHead, makers.Of(TextAt(record, CardPlaces::kMaker, 12)), number);
}

std::optional<PriceKey> KeyOf(SetPlaces, const uint8_t* record, const FileKeys& keys, const MakerPlaces& makers) {
  return SetKey(keys.file.typeCode, makers.Of(TextAt(record, SetPlaces::kMaker, 12)),
                UpperCase(Trim(TextAt(record, SetPlaces::kYear, 4))), NumberKey(TextAt(record, SetPlaces::kFirst, 3)),
                NumberKey(TextAt(record, SetPlaces::kLast, 3)));
}

// A row naming a card must name it as the file does: the last name and
// the first initial each, where the row gives them, in any letter case and
// without the blanks around. "" when it does (or names nobody), else the
// two names for the message.
std::string NameConflict(const PriceList& list, const PriceRow& row, CardPlaces, const uint8_t* record) {
  if (row.name == UINT32_MAX) return {};
  const std::string rowInitial = list.InitialKey(row), rowLast = list.LastNameKey(row);
  const std::string_view cardInitial = TextAt(record, CardPlaces::kInitial, 2);
  const std::string_view cardLast = TextAt(record, CardPlaces::kLastName, 16);
  std::string initial = UpperCase(Trim(cardInitial));
  std::string last = UpperCase(Trim(cardLast));
  bool agrees = (rowLast.empty() || rowLast == last) && (rowInitial.empty() || rowInitial == initial);
  if (agrees) return {};
  return "the list names " + QuotedValue(list.ShownName(row)) + ", the card is '" +
         EscapedText(TableText(Trim(Trim(cardInitial) + " " + Trim(cardLast)))) + "'";
}
std::string NameConflict(const PriceList&, const PriceRow&, SetPlaces, const uint8_t*) { return {}; }

FileValues ValuesOf(CardPlaces, const std::string& name, const std::string& type, std::string_view bytes) {
  return CardBytesValues(name, type, bytes);
}
FileValues ValuesOf(SetPlaces, const std::string& name, const std::string& type, std::string_view bytes) {
  return SetBytesValues(name, type, bytes);
}

// Reprices the files of one kind (CardPlaces or SetPlaces) as they are
// read, from their bytes: a record is never decoded whole, and a changed
// file's new bytes are its old ones with the changed records' two prices
// written over.
template <typename Places>
class Reprice {
 public:
  Reprice(PriceList& list, const Vocabulary& vocabulary, DiskServices& disk, const CommandIo& io,
          const RepriceOptions& options)
      : list_(list), vocabulary_(vocabulary), disk_(disk), io_(io), dryRun_(options.dryRun),
        writesAhead_(!options.dryRun && (list.Refused() == 0 || options.partial)) {}

  void Take(const FileBytes& read) {
    if (!read.problem.empty() || !Misfit(read).empty()) {
      Skip(read);
      return;
    }
    FileOutcome outcome{UpperCase(read.file.name)};
    std::string bytes;  // the new bytes, copied from the old at the first change
    const FileKeys keys(Places{}, read.file);
    const size_t count = read.Count();
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* record = read.Record(i);
      const int16_t quantity = bytes::GetInt16(record + Places::kQuantity);
      const double oldLow = bytes::GetDouble(record + Places::kLow), oldHigh = bytes::GetDouble(record + Places::kHigh);
      outcome.before += quantity * CountedPrice(oldHigh);
      double newHigh = oldHigh;
      [&] {
        PriceRow* row = list_.Find(KeyOf(Places{}, record, keys, list_.Makers()));
        if (row == nullptr || row->refused) {
          ++outcome.unpriced;
          return;
        }
        row->used = true;
        std::string conflict = NameConflict(list_, *row, Places{}, record);
        if (!conflict.empty()) {
          io_.err << "stackwise reprice: line " << row->line << ": " << EscapedText(outcome.name) << " record "
                  << i + 1 << ": " << conflict << "; not applied\n";
          ++outcome.conflicts;
          ++outcome.unpriced;
          return;
        }
        ++outcome.matched;
        const double low = row->Low(), high = row->High();
        if (oldLow == low && oldHigh == high) return;
        newHigh = high;
        ++outcome.changed;
        if (dryRun_) return;
        if (bytes.empty()) bytes = read.bytes;
        uint8_t* patched = reinterpret_cast<uint8_t*>(bytes.data()) + i * Places::kBytes;
        bytes::PutDouble(patched + Places::kLow, low);
        bytes::PutDouble(patched + Places::kHigh, high);
      }();
      outcome.after += quantity * CountedPrice(newHigh);
    }
    if (outcome.matched == 0 && outcome.conflicts == 0) return;
    if (outcome.changed > 0 && !dryRun_) Keep(outcome.name, std::move(bytes));
    outcomes_.push_back(std::move(outcome));
  }

  // The report, and the files written when that is allowed. The exit status.
  int Finish(const RepriceOptions& options, const std::function<bool(const std::vector<uint32_t>&)>& writeUnmatched) {
    int conflicts = 0, unpriced = 0;
    for (const FileOutcome& file : outcomes_) {
      io_.out << FixedText(EscapedText(file.name), 14) << " " << file.matched << " matched, " << file.changed
              << " changed, value " << MoneyText(file.before) << " -> " << MoneyText(file.after) << "\n";
      conflicts += file.conflicts;
      unpriced += file.unpriced;
    }
    // The unmatched rows by the lines they start on, kept only
    // when they are to be written.
    std::vector<uint32_t> unmatched;
    size_t unmatchedRows = 0;
    const PriceRows& rows = list_.Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].refused || rows[i].used) continue;
      ++unmatchedRows;
      if (!options.unmatched.empty()) unmatched.push_back(static_cast<uint32_t>(rows[i].line));
    }
    io_.out << unmatchedRows << (unmatchedRows == 1 ? " row" : " rows") << " matched no "
            << (options.sets ? "set" : "card") << "; " << unpriced << (unpriced == 1 ? " record" : " records")
            << " in the files above priced by no row\n";
    bool ok = options.dryRun || options.unmatched.empty() || writeUnmatched(unmatched);
    const int refused = list_.Refused();
    if (options.dryRun) {
      io_.out << "Nothing written (--dry-run).\n";
    } else if (refused > 0 && !options.partial) {
      io_.out << "Nothing written: " << refused << (refused == 1 ? " row" : " rows")
              << " refused (--partial applies the others).\n";
    } else if (!WriteFiles()) {
      return 1;
    }
    return ok && refused == 0 && conflicts == 0 && whole_ ? 0 : 1;
  }

 private:
  // A changed file's new bytes and values, kept for the one save at the end.
  // When the save is sure to be tried, its copy of the file is written
  // ahead while the next files are read and matched.
  void Keep(const std::string& name, std::string bytes) {
    auto file = ParseDataFileName(name);
    written_.push_back(ValuesOf(Places{}, name, file ? CardTypeText(vocabulary_, *file) : "", bytes));
    if (writesAhead_) {
      // Held no longer than its copy takes to write: the next file's new
      // bytes go into the memory these leave.
      disk_.GiveAhead(name, std::move(bytes));
      given_.push_back(name);
    } else {
      files_.emplace_back(name, std::move(bytes));
    }
  }

  void Skip(const FileBytes& read) {
    // A file that cannot be read may hold cards the list prices: it is
    // always named. Of the others, only files the list names are worth a
    // word.
    bool named = !read.problem.empty();
    const FileKeys keys(Places{}, read.file);
    for (size_t i = 0; i < read.Count() && !named; ++i)
      named = list_.Find(KeyOf(Places{}, read.Record(i), keys, list_.Makers())) != nullptr;
    if (!named) return;
    std::string why = read.problem.empty() ? Misfit(read) : read.problem + " (see 'stackwise check')";
    io_.err << "stackwise reprice: " << EscapedText(UpperCase(read.file.name)) << ": " << why << "; left as it is\n";
    whole_ = false;
  }

  // Why a card file lies outside the collection's limits: its year, or
  // more cards than a file may hold. "" for a file that fits.
  std::string Misfit(const FileBytes& read) const {
    if constexpr (!std::is_same_v<Places, CardPlaces>) return {};
    std::string outside = OutsideLimits(read.file, vocabulary_.limits);
    if (!outside.empty()) return outside;
    const int capacity = vocabulary_.limits.cardsPerFile;
    if (read.Count() <= static_cast<size_t>(capacity)) return {};
    return "holds " + std::to_string(read.Count()) + " cards, more than the collection's " +
           std::to_string(capacity) + " (see 'stackwise check')";
  }

  bool WriteFiles() {
    if (files_.empty() && given_.empty()) return true;
    return SaveDataFiles("reprice", disk_, files_, written_, io_, given_);
  }

  PriceList& list_;
  const Vocabulary& vocabulary_;
  DiskServices& disk_;
  const CommandIo& io_;
  const bool dryRun_;  // nothing is written: no file's new bytes are made
  const bool writesAhead_;
  std::vector<FileOutcome> outcomes_;
  std::vector<std::pair<std::string, std::string>> files_;  // the changed files' new bytes
  std::vector<std::string> given_;  // the changed files whose new bytes went with their copies
  std::vector<FileValues> written_;                           // and their values
  bool whole_ = true;
};

// The price list read a block at a time into `reader`: "" once it is
// read (or found to be no CSV: the reader says so), else why it cannot be
// read. A pipe or a device in place of the list is refused without
// waiting on it.
std::string FeedList(const std::string& path, csv::Reader& reader) {
  bool csv = true;
  std::string reason = ReadNamedFileBlocks(path, [&](std::string_view block) { return csv = reader.Feed(block); }).reason;
  if (reason.empty() && csv) reader.Finish();
  return reason;
}

// Reads the price list into its rows: the header a row at a time, then
// the rest in parts cut where rows start (by the quotes before the cut),
// each read by a reader of its own on one of a few threads while the list
// takes the rows of the parts before it, in the list's order. A part's
// rows count their lines from the part's start; the list is told the
// lines before it.
class ListFeed {
 public:
  explicit ListFeed(csv::RowVisitor header) : header_(std::move(header)) {}

  // From the header on, the rows go to `list`.
  void Start(PriceList& list, const Vocabulary& vocabulary, bool sets, const ListColumns& at, size_t columns) {
    list_ = &list;
    readers_.emplace_back(vocabulary, sets, at, columns);
  }

  // "" once the whole list is read (or found to be no CSV: Error says so),
  // else why it cannot be read.
  std::string Read(const std::string& path) {
    NamedFileStream file;
    if (std::string reason = file.Open(path).reason; !reason.empty()) return reason;
    std::string fault;
    const TableSource source{[&](std::string& into, size_t most) {
                               if (fault.empty()) fault = file.ReadOn(into, most).reason;
                               return fault.empty();
                             },
                             [&] { return file.AtEnd(); }};
    // The header, and with no list to take rows (the header or the
    // vocabulary refused) the rest read only to see that it is CSV. A row
    // may share the header's piece (after a bare CR): it is read with the
    // header, and taken before the parts' rows.
    bool headerRead = false;
    RowBatch headRows;
    csv::Reader head([&](const csv::RowView& row) {
      if (!std::exchange(headerRead, true)) {
        header_(row);
      } else if (list_ != nullptr) {
        readers_.front().Read(row, headRows);
      }
    });
    TablePart first;
    size_t headBytes = 0;
    TableRead read = ReadHead(source, head, [&] { return headerRead; }, kPartBytes, first, headBytes);
    if (read == TableRead::kRead && (list_ == nullptr || first.bytes.empty()))
      read = ReadRest(source, head, first, kPartBytes);
    if (read == TableRead::kFaulted) return fault;
    if (read == TableRead::kNoCsv) return Failed(head);
    if (list_ == nullptr) return "";
    list_->Take(headRows, 0);
    if (first.bytes.empty()) return "";

    // A thread for every so many parts: a shorter list is read here sooner
    // than threads would start.
    const size_t length = std::max(file.OpenedLength(), headBytes + first.bytes.size()) - headBytes;
    const size_t threads = std::min({SpareProcessors(), kMostThreads, (length / kPartBytes + 1) / kPartsAThread});
    // A reader for each thread, the first's made with the header: each copies the vocabulary.
    while (readers_.size() <= threads) readers_.push_back(readers_.front());
    const PartsRead parts = ReadTableParts<RowBatch>(
        source, first, length, kPartBytes, threads, threads + 2, head.NextRowLine(),
        {[&](const csv::RowView& row, size_t slot, RowBatch& into) { readers_[slot].Read(row, into); },
         [](size_t, RowBatch&) {}, [&](RowBatch& batch, int lines) { list_->Take(batch, lines); }});
    if (parts.faulted) return fault;
    error_ = parts.error;
    return "";
  }
  const std::string& Error() const { return error_; }

 private:
  // The list is read in parts of about this many bytes: each holds the rows
  // of several hundred cards, and the parts being read and taken are all
  // that is held of the list's text.
  static constexpr size_t kPartBytes = size_t{1} << 15, kMostThreads = 4, kPartsAThread = 64;

  std::string Failed(const csv::Reader& reader) {
    error_ = reader.Error();
    return "";
  }

  csv::RowVisitor header_;
  PriceList* list_ = nullptr;
  std::vector<RowReader> readers_;  // one a thread that reads parts, this one's last
  std::string error_;               // why the text is no CSV, and where
};

// What the list's first row says, and why reading the list stops.
struct ListRead {
  bool header = false;
  std::vector<std::string> headerFields;
  std::vector<std::string> missing;
  bool vocabularyRead = false;
};

// The rows of the list that matched nothing, as a table with the list's own
// header, written whole through a temporary name. The list is read once
// more for them: its rows are not kept, only the lines they start on.
bool WriteUnmatched(const RepriceOptions& options, const ListRead& read, const std::vector<uint32_t>& unmatched,
                    const CommandIo& io) {
  csv::Writer table(true);
  auto addRow = [&table](const auto& fields) {
    for (const auto& field : fields) table.AddField(csv::RestoredCell(field));
    table.EndRow();
  };
  addRow(read.headerFields);
  size_t next = 0;
  bool header = true;
  csv::Reader reader([&](const csv::RowView& view) {
    if (std::exchange(header, false)) return;
    if (next < unmatched.size() && unmatched[next] == static_cast<uint32_t>(view.line)) {
      addRow(view.fields);
      ++next;
    }
  });
  const std::string reason = FeedList(options.table, reader);
  if (!reason.empty() || !reader.Error().empty()) {
    io.err << "stackwise reprice: " << EscapedText(options.table) << ": cannot be read"
           << (reason.empty() ? "" : " (" + reason + ")") << "\n";
    return false;
  }
  return WriteWholeFile("reprice", options.unmatched, table.Text(), io);
}

}  // namespace

int RepriceCollection(const RepriceOptions& options, const CommandIo& io) {
  KeepFreedMemory();
  // Refused before anything is read or changed.
  if (!options.unmatched.empty() && !MayWriteOutput("reprice", options.unmatched, io)) return 1;
  DiskServices disk(io.directory);
  Vocabulary vocabulary;
  std::string said;  // the rows' refusals, said once the whole list is known to be a table
  std::optional<PriceList> list;
  ListRead read;
  ListColumns at;
  // The list is read as it streams in: only what a match needs is kept.
  ListFeed feed([&](const csv::RowView& row) {
    read.header = true;
    for (std::string_view field : row.fields) read.headerFields.emplace_back(field);
    std::vector<std::string> names;
    for (std::string_view field : row.fields) names.emplace_back(csv::RestoredCell(field));
    csv::Columns columns(names);
    at = ListColumns::Of(columns, options.sets);
    read.missing = at.Missing(options.sets);
    if (!read.missing.empty()) return;
    try {
      vocabulary = ReadVocabulary(disk);
      read.vocabularyRead = true;
      list.emplace(vocabulary, options.sets, said);
      feed.Start(*list, vocabulary, options.sets, at, read.headerFields.size());
    } catch (const Failure&) {
    }
  });
  if (const std::string reason = feed.Read(options.table); !reason.empty()) {
    io.err << "stackwise reprice: " << EscapedText(options.table) << ": cannot be read (" << reason << ")\n";
    return 1;
  }
  if (!feed.Error().empty()) {
    io.err << "stackwise reprice: " << EscapedText(options.table) << ": " << feed.Error() << "; nothing repriced\n";
    return 1;
  }
  if (!read.header) {
    io.err << "stackwise reprice: " << EscapedText(options.table) << ": no header row\n";
    return 1;
  }
  if (!read.missing.empty()) {
    io.err << "stackwise reprice: " << EscapedText(options.table) << ": the header has no column";
    for (const auto& name : read.missing) io.err << " " << name;
    io.err << "; nothing repriced\n";
    return 1;
  }
  // A dry run changes nothing, not even by leaving a lock file behind.
  std::optional<DirectoryLock> lock;
  if (!options.dryRun && !(lock = LockCollection(io.directory, io.err))) return 1;
  // Said in its own words when the user-definables could not be read.
  if (!read.vocabularyRead) {
    if (!ReadVocabularyFor("reprice", disk, io, VocabularyHint::kInit, vocabulary)) return 1;
    lock.reset();  // readable only now: the whole command once more
    return RepriceCollection(options, io);
  }
  io.err << said;
  std::string().swap(said);
  auto writeUnmatched = [&](const std::vector<uint32_t>& unmatched) {
    return WriteUnmatched(options, read, unmatched, io);
  };
  auto run = [&](auto& reprice, auto forEach) {
    forEach(disk, "", [&](auto& file) { reprice.Take(file); });
    return reprice.Finish(options, writeUnmatched);
  };
  if (options.sets) {
    Reprice<SetPlaces> reprice(*list, vocabulary, disk, io, options);
    return run(reprice, ForEachSetFileBytes);
  }
  Reprice<CardPlaces> reprice(*list, vocabulary, disk, io, options);
  return run(reprice, ForEachCardFileBytes);
}

}  // namespace sw::interchange
