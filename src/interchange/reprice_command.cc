// stackwise reprice: the low and high prices of the cards (or sets) of the
// collection from a price list, matched by card type, the record's own
// manufacturer, year and number.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "text/convert.h"
#include "platform/file_door.h"
#include "data/columns.h"
#include "interchange/command_steps.h"
#include "interchange/commands.h"
#include "data/csv_table.h"
#include "interchange/history_record.h"

namespace sw::interchange {

namespace {

constexpr double kHighestPrice = 99999.99;

// One row of the price list as read.
struct PriceRow {
  int line = 0;
  const std::vector<std::string>* fields = nullptr;
  double low = 0, high = 0;
  std::string initial, lastName;  // code page 437, capitals, trimmed; empty when not given
  std::string shownName;          // the name as the list writes it
  bool refused = false;
  bool used = false;  // it matched a record
};

// The part of a key the record's number or range gives: numbers without
// their padding, other text in capitals.
std::string NumberKey(std::string_view text) {
  auto number = ParseWhole(text, 3);
  return number ? std::to_string(*number) : UpperCase(Trim(text));
}

// Writes a key into `key`, reusing its room.
void KeyInto(std::string& key, std::string_view typeCode, std::string_view maker, std::string_view year,
             std::string_view number) {
  key.clear();
  key.append(typeCode).append(1, '\x1f').append(maker).append(1, '\x1f').append(year);
  key.append(1, '\x1f').append(number);
}

std::string Key(std::string_view typeCode, std::string_view maker, std::string_view year,
                std::string_view number) {
  std::string key;
  key.reserve(typeCode.size() + maker.size() + year.size() + number.size() + 3);
  KeyInto(key, typeCode, maker, year, number);
  return key;
}

// The columns of the two kinds of list.
struct ListColumns {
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

// Numbers stored by key in one flat table of small slots, probed one after
// another. The keys lie one after another in the order they were added,
// which is mostly the order the files are read in: a lookup tries the key
// after the one found last before it hashes.
class KeyIndex {
 public:
  void Reserve(size_t keys) {
    size_t size = 16;
    while (size < keys * 2) size *= 2;
    if (size > slots_.size()) Rehash(size);
    ends_.reserve(keys + 1);
    numbers_.reserve(keys);
  }

  // The number stored under `key`, storing `number` there first when none
  // is; true when it was stored now.
  std::pair<size_t, bool> TryAdd(std::string_view key, size_t number) {
    if ((numbers_.size() + 1) * 2 > slots_.size()) Rehash(std::max<size_t>(16, slots_.size() * 2));
    const uint32_t hash = Hash(key);
    size_t at = hash & (slots_.size() - 1);
    for (; slots_[at].entry != kEmpty; at = (at + 1) & (slots_.size() - 1))
      if (slots_[at].hash == hash && Key(slots_[at].entry) == key) return {numbers_[slots_[at].entry], false};
    slots_[at] = {hash, static_cast<uint32_t>(numbers_.size())};
    bytes_.append(key);
    ends_.push_back(bytes_.size());
    numbers_.push_back(number);
    return {number, true};
  }

  std::optional<size_t> Find(std::string_view key) const {
    if (next_ < numbers_.size() && Key(next_) == key) return numbers_[next_++];
    if (slots_.empty()) return std::nullopt;
    const uint32_t hash = Hash(key);
    for (size_t at = hash & (slots_.size() - 1); slots_[at].entry != kEmpty; at = (at + 1) & (slots_.size() - 1)) {
      if (slots_[at].hash == hash && Key(slots_[at].entry) == key) {
        next_ = slots_[at].entry + 1;
        return numbers_[slots_[at].entry];
      }
    }
    return std::nullopt;
  }

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;
  struct Slot {
    uint32_t hash = 0;
    uint32_t entry = kEmpty;  // the key's place in the order added
  };
  static uint32_t Hash(std::string_view key) { return static_cast<uint32_t>(std::hash<std::string_view>{}(key)); }
  std::string_view Key(size_t entry) const {
    const size_t start = entry == 0 ? 0 : ends_[entry - 1];
    return std::string_view(bytes_).substr(start, ends_[entry] - start);
  }

  void Rehash(size_t size) {
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(size));
    for (const Slot& slot : old) {
      if (slot.entry == kEmpty) continue;
      size_t at = slot.hash & (size - 1);
      while (slots_[at].entry != kEmpty) at = (at + 1) & (size - 1);
      slots_[at] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::string bytes_;            // every key, one after another
  std::vector<size_t> ends_;     // where each key ends in `bytes_`
  std::vector<size_t> numbers_;  // the number stored under each key
  mutable size_t next_ = 0;      // the key after the one found last
};

// Reads the rows of the list into keys, refusing those that break a rule.
class PriceList {
 public:
  PriceList(const Vocabulary& vocabulary, bool sets, size_t rows, std::ostream& err)
      : vocabulary_(vocabulary), sets_(sets), err_(err) {
    rows_.reserve(rows);
    byKey_.Reserve(rows);
  }

  void Take(const csv::Row& source, const ListColumns& at) {
    PriceRow row;
    row.line = source.line;
    row.fields = &source.fields;
    std::string reason;
    std::string key = ReadRow(source.fields, at, row, reason);
    if (!reason.empty()) {
      Refuse(row, reason);
      rows_.push_back(std::move(row));
      return;
    }
    auto [found, added] = byKey_.TryAdd(key, rows_.size());
    if (!added) {
      PriceRow& first = rows_[found];
      if (first.low == row.low && first.high == row.high) return;  // the same price twice
      if (!first.refused) Refuse(first, "priced again differently on line " + std::to_string(row.line));
      Refuse(row, "gives other prices than line " + std::to_string(first.line) + " for the same " +
                      (sets_ ? "set" : "card"));
    }
    rows_.push_back(std::move(row));
  }

  // The row of a record's key, or nullptr when none prices it.
  PriceRow* Find(const std::string& key) {
    auto found = byKey_.Find(key);
    return found ? &rows_[*found] : nullptr;
  }
  std::vector<PriceRow>& Rows() { return rows_; }
  int Refused() const { return refused_; }

 private:
  std::string ReadRow(const std::vector<std::string>& fields, const ListColumns& at, PriceRow& row,
                      std::string& reason) {
    auto refuse = [&](std::string why) {
      if (reason.empty()) reason = std::move(why);
    };
    static const std::string kMissing;
    auto field = [&](std::optional<size_t> column) -> const std::string& {
      return column && *column < fields.size() ? fields[*column] : kMissing;
    };
    std::string typeCode = vocabulary_.CodeOfCardType(field(at.cardType));
    if (typeCode.empty()) refuse("card type '" + field(at.cardType) + "' is not in the card-type list");
    auto makerText = FileText(field(at.manufacturer));
    std::string maker = makerText ? vocabulary_.FindManufacturer(*makerText) : "";
    if (maker.empty()) refuse("manufacturer '" + field(at.manufacturer) + "' is not in the manufacturer list");
    std::string year = UpperCase(Trim(field(at.year)));
    if (!sets_) {
      auto number = ParseWhole(year, 4);
      const CollectionLimits& limits = vocabulary_.limits;
      if (year != "RARE" && (!number || !limits.HoldsYear(*number)))
        refuse("year '" + field(at.year) + "' is not " + std::to_string(limits.firstYear) + " to " +
               std::to_string(limits.lastYear) + " or RARE");
      else if (year != "RARE")
        year = std::to_string(*number);
    } else {
      auto text = FileText(year);
      if (!text || text->size() > 4) refuse("year '" + field(at.year) + "' is not one a set record holds");
      year = text ? *text : "";
    }
    std::string number;
    if (sets_) {
      number = NumberKey(field(at.first)) + "-" + NumberKey(field(at.last));
    } else {
      auto card = ParseWhole(field(at.number), 3);
      if (!card) refuse("card number '" + field(at.number) + "' is not a whole number from 0 to 999");
      number = card ? std::to_string(*card) : "";
      auto initial = FileText(field(at.initial));
      auto last = FileText(field(at.lastName));
      if (!initial || !last) refuse("the name has a character that code page 437 lacks");
      row.initial = initial ? UpperCase(Trim(*initial)) : "";
      row.lastName = last ? UpperCase(Trim(*last)) : "";
      row.shownName = Trim(Trim(field(at.initial)) + " " + Trim(field(at.lastName)));
    }
    auto price = [&](std::optional<size_t> column, const char* what) {
      auto value = ParseMoney(field(column));
      if (!value || *value > kHighestPrice)
        refuse(std::string(what) + " '" + field(column) + "' is not an amount from 0 to 99999.99");
      return value.value_or(0);
    };
    row.low = price(at.low, "low price");
    row.high = price(at.high, "high price");
    return Key(typeCode, UpperCase(Trim(maker)), year, number);
  }

  void Refuse(PriceRow& row, const std::string& reason) {
    err_ << "stackwise reprice: line " << row.line << ": " << reason << "\n";
    row.refused = true;
    ++refused_;
  }

  const Vocabulary& vocabulary_;
  bool sets_;
  std::ostream& err_;
  std::vector<PriceRow> rows_;
  KeyIndex byKey_;
  int refused_ = 0;
};

// What the list did to one data file.
struct FileOutcome {
  std::string name;
  int matched = 0, changed = 0, unpriced = 0, conflicts = 0;
  double before = 0, after = 0;
};

template <typename Record>
double ValueOf(const std::vector<Record>& records) {
  double value = 0;
  for (const Record& record : records) value += record.quantity * CountedPrice(record.highValue);
  return value;
}

// A record's key in `key`; `year` is the file's year column.
void KeyOf(const CardRecord& card, const DataFileName& file, const std::string& year, std::string& key) {
  KeyInto(key, file.typeCode, UpperCase(Trim(card.manufacturer)), year, std::to_string(card.number));
}

void KeyOf(const SetRecord& set, const DataFileName& file, const std::string&, std::string& key) {
  KeyInto(key, file.typeCode, UpperCase(Trim(set.manufacturer)), UpperCase(Trim(set.year)),
          NumberKey(set.firstNumber) + "-" + NumberKey(set.lastNumber));
}

// A row naming a card must name it as the file does; "" when it does (or
// names nobody), else the two names for the message.
std::string NameConflict(const PriceRow& row, const CardRecord& card) {
  if (row.lastName.empty() && row.initial.empty()) return {};
  std::string initial = UpperCase(Trim(card.initial));
  std::string last = UpperCase(Trim(card.lastName));
  bool agrees = (row.lastName.empty() || row.lastName == last) && (row.initial.empty() || row.initial == initial);
  if (agrees) return {};
  return "the list names '" + row.shownName + "', the card is '" +
         TableText(Trim(Trim(card.initial) + " " + Trim(card.lastName))) + "'";
}
std::string NameConflict(const PriceRow&, const SetRecord&) { return {}; }

FileValues ValuesOf(const std::string& name, const std::string& type, const std::vector<CardRecord>& cards) {
  return CardFileValues(name, type, cards);
}
FileValues ValuesOf(const std::string& name, const std::string& type, const std::vector<SetRecord>& sets) {
  return SetFileValues(name, type, sets);
}

template <typename Record>
class Reprice {
 public:
  Reprice(PriceList& list, const Vocabulary& vocabulary, const CommandIo& io)
      : list_(list), vocabulary_(vocabulary), io_(io) {}

  void Take(const FileRecords<Record>& read) {
    if (!read.problem.empty() || !Misfit(read).empty()) {
      Skip(read);
      return;
    }
    FileOutcome outcome{UpperCase(read.file.name)};
    std::vector<Record> records = read.records;
    outcome.before = ValueOf(records);
    long number = 0;
    const std::string year = read.file.YearColumn();
    for (Record& record : records) {
      ++number;
      KeyOf(record, read.file, year, key_);
      PriceRow* row = list_.Find(key_);
      if (row == nullptr || row->refused) {
        ++outcome.unpriced;
        continue;
      }
      row->used = true;
      std::string conflict = NameConflict(*row, record);
      if (!conflict.empty()) {
        io_.err << "stackwise reprice: line " << row->line << ": " << outcome.name << " record " << number
                << ": " << conflict << "; not applied\n";
        ++outcome.conflicts;
        ++outcome.unpriced;
        continue;
      }
      ++outcome.matched;
      if (record.lowValue == row->low && record.highValue == row->high) continue;
      record.lowValue = row->low;
      record.highValue = row->high;
      ++outcome.changed;
    }
    outcome.after = ValueOf(records);
    if (outcome.matched == 0 && outcome.conflicts == 0) return;
    if (outcome.changed > 0) changed_.push_back({outcome.name, std::move(records)});
    outcomes_.push_back(std::move(outcome));
  }

  // The report, and the files written when that is allowed. The exit status.
  int Finish(const RepriceOptions& options) {
    int conflicts = 0, unpriced = 0;
    for (const FileOutcome& file : outcomes_) {
      io_.out << FixedText(file.name, 14) << " " << file.matched << " matched, " << file.changed
              << " changed, value " << MoneyText(file.before) << " -> " << MoneyText(file.after) << "\n";
      conflicts += file.conflicts;
      unpriced += file.unpriced;
    }
    std::vector<const PriceRow*> unmatched;
    for (const PriceRow& row : list_.Rows())
      if (!row.refused && !row.used) unmatched.push_back(&row);
    io_.out << unmatched.size() << (unmatched.size() == 1 ? " row" : " rows") << " matched no "
            << (options.sets ? "set" : "card") << "; " << unpriced << (unpriced == 1 ? " record" : " records")
            << " in the files above priced by no row\n";
    bool ok = options.dryRun || WriteUnmatched(options, unmatched);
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

  void SetHeader(const std::vector<std::string>* header) { header_ = header; }

 private:
  void Skip(const FileRecords<Record>& read) {
    // A file that cannot be read may hold cards the list prices: it is
    // always named. Of the others, only files the list names are worth a
    // word.
    bool named = !read.problem.empty();
    const std::string year = read.file.YearColumn();
    for (const Record& record : read.records) {
      KeyOf(record, read.file, year, key_);
      named = named || list_.Find(key_) != nullptr;
    }
    if (!named) return;
    std::string why = read.problem.empty() ? Misfit(read) : read.problem + " (see 'stackwise check')";
    io_.err << "stackwise reprice: " << UpperCase(read.file.name) << ": " << why << "; left as it is\n";
    whole_ = false;
  }

  // Why a card file lies outside the collection's limits: its year, or
  // more cards than a file may hold. "" for a file that fits.
  std::string Misfit(const FileRecords<Record>& read) const {
    if constexpr (!std::is_same_v<Record, CardRecord>) return {};
    std::string outside = OutsideLimits(read.file, vocabulary_.limits);
    if (!outside.empty()) return outside;
    const int capacity = vocabulary_.limits.cardsPerFile;
    if (static_cast<int>(read.records.size()) <= capacity) return {};
    return "holds " + std::to_string(read.records.size()) + " cards, more than the collection's " +
           std::to_string(capacity) + " (see 'stackwise check')";
  }

  bool WriteFiles() {
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<FileValues> written;
    for (const auto& [name, records] : changed_) {
      std::string bytes;
      for (const Record& record : records) {
        auto encoded = record.Encode();
        bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
      }
      files.emplace_back(name, std::move(bytes));
      auto file = ParseDataFileName(name);
      written.push_back(ValuesOf(name, file ? CardTypeText(vocabulary_, *file) : "", records));
    }
    if (files.empty()) return true;
    DiskServices disk(io_.directory);
    return SaveDataFiles("reprice", disk, files, written, io_);
  }

  // The rows that matched nothing, as a table with the list's own header;
  // written whole through a temporary name.
  bool WriteUnmatched(const RepriceOptions& options, const std::vector<const PriceRow*>& rows) {
    if (options.unmatched.empty()) return true;
    csv::Writer table;
    if (header_) table.AddRow(*header_);
    for (const PriceRow* row : rows) table.AddRow(*row->fields);
    return WriteWholeFile("reprice", options.unmatched, table.Text(), io_);
  }

  PriceList& list_;
  const Vocabulary& vocabulary_;
  const CommandIo& io_;
  const std::vector<std::string>* header_ = nullptr;
  std::vector<FileOutcome> outcomes_;
  std::vector<std::pair<std::string, std::vector<Record>>> changed_;
  bool whole_ = true;
  std::string key_;  // the key of the record being matched
};

// A pipe or a device in place of the list is refused without waiting on it.
bool ReadListText(const std::string& path, std::string& text, std::string& reason) {
  reason = ReadNamedFile(path, text).reason;
  return reason.empty();
}

}  // namespace

int RepriceCollection(const RepriceOptions& options, const CommandIo& io) {
  // Refused before anything is read or changed.
  if (!options.unmatched.empty() && !MayWriteOutput("reprice", options.unmatched, io)) return 1;
  std::string text, reason;
  if (!ReadListText(options.table, text, reason)) {
    io.err << "stackwise reprice: " << options.table << ": cannot be read (" << reason << ")\n";
    return 1;
  }
  csv::Table table = csv::Parse(text);
  if (!table.error.empty()) {
    io.err << "stackwise reprice: " << options.table << ": " << table.error << "; nothing repriced\n";
    return 1;
  }
  if (table.rows.empty()) {
    io.err << "stackwise reprice: " << options.table << ": no header row\n";
    return 1;
  }
  csv::Columns columns(table.rows[0].fields);
  ListColumns at = ListColumns::Of(columns, options.sets);
  std::vector<std::string> missing = at.Missing(options.sets);
  if (!missing.empty()) {
    io.err << "stackwise reprice: " << options.table << ": the header has no column";
    for (const auto& name : missing) io.err << " " << name;
    io.err << "; nothing repriced\n";
    return 1;
  }
  // A dry run changes nothing, not even by leaving a lock file behind.
  std::optional<DirectoryLock> lock;
  if (!options.dryRun && !(lock = LockCollection(io.directory, io.err))) return 1;
  DiskServices disk(io.directory);
  Vocabulary vocabulary;
  if (!ReadVocabularyFor("reprice", disk, io, VocabularyHint::kInit, vocabulary)) return 1;
  PriceList list(vocabulary, options.sets, table.rows.size(), io.err);
  for (size_t i = 1; i < table.rows.size(); ++i) list.Take(table.rows[i], at);
  auto run = [&](auto& reprice, auto forEach) {
    reprice.SetHeader(&table.rows[0].fields);
    forEach(disk, "", [&](const auto& read) { reprice.Take(read); });
    return reprice.Finish(options);
  };
  if (options.sets) {
    Reprice<SetRecord> reprice(list, vocabulary, io);
    return run(reprice, ForEachSetFile);
  }
  Reprice<CardRecord> reprice(list, vocabulary, io);
  return run(reprice, ForEachCardFile);
}

}  // namespace sw::interchange
