// stackwise import: a table's rows into the data files their names give.
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "text/convert.h"
#include "platform/file_door.h"
#include "interchange/collection.h"
#include "interchange/command_steps.h"
#include "interchange/commands.h"
#include "data/csv_table.h"
#include "interchange/history_record.h"
#include "interchange/rows.h"

namespace sw::interchange {

namespace {

struct FileTally {
  int added = 0, skipped = 0, refused = 0;
  int changed = 0, removed = 0;  // with --update and --replace
};

// One data file as the import builds it: the bytes it held and the bytes it
// will hold, records encoded as the file keeps them.
struct Target {
  std::string before;
  std::string after;
  std::string damage;  // why the file cannot take rows, if it cannot
  FileTally tally;
  std::vector<bool> updated;  // --update: the records of `after` a row has matched
};

// Text compared as the screens compare it: blanks around and letter case aside.
std::string Folded(std::string_view text) { return UpperCase(Trim(text)); }

template <typename Record>
struct Traits;
template <>
struct Traits<CardRecord> {
  static constexpr int kBytes = kCardRecordBytes;
  // Cards per file follow the collection's limits.
  static int Capacity(const Vocabulary& vocabulary) { return vocabulary.limits.cardsPerFile; }
  static constexpr const char* kWhat = "cards";
  static FileValues Values(std::string file, std::string type, std::string_view bytes) {
    size_t rest = 0;
    return CardFileValues(std::move(file), std::move(type), DecodeCards(bytes, &rest));
  }
  // The same card of a file: its number, maker and name, in any letter case.
  static bool SameOne(const CardRecord& a, const CardRecord& b) {
    return a.number == b.number && Folded(a.manufacturer) == Folded(b.manufacturer) &&
           Folded(a.initial) == Folded(b.initial) && Folded(a.lastName) == Folded(b.lastName);
  }
  // What a row of an update changes: the columns the table has of quantity,
  // prices and user fields.
  static CardRecord Updated(CardRecord card, const CardRecord& row, const CardColumns& at) {
    if (at.quantity) card.quantity = row.quantity;
    if (at.lowPrice) card.lowValue = row.lowValue;
    if (at.highPrice) card.highValue = row.highValue;
    for (size_t f = 0; f < card.userFields.size(); ++f)
      if (at.userFields[f]) card.userFields[f] = row.userFields[f];
    return card;
  }
};
template <>
struct Traits<SetRecord> {
  static constexpr int kBytes = kSetRecordBytes;
  static int Capacity(const Vocabulary&) { return kSetCapacity; }
  static constexpr const char* kWhat = "sets";
  static FileValues Values(std::string file, std::string type, std::string_view bytes) {
    size_t rest = 0;
    return SetFileValues(std::move(file), std::move(type), DecodeSets(bytes, &rest));
  }
  // The same set: its maker, year, note and range.
  static bool SameOne(const SetRecord& a, const SetRecord& b) {
    return Folded(a.manufacturer) == Folded(b.manufacturer) && Folded(a.year) == Folded(b.year) &&
           Folded(a.note) == Folded(b.note) && Folded(a.firstNumber) == Folded(b.firstNumber) &&
           Folded(a.lastNumber) == Folded(b.lastNumber);
  }
  static SetRecord Updated(SetRecord set, const SetRecord& row, const SetColumns& at) {
    if (at.quantity) set.quantity = row.quantity;
    if (at.lowPrice) set.lowValue = row.lowValue;
    if (at.highPrice) set.highValue = row.highValue;
    return set;
  }
};

template <typename Record>
class Import {
 public:
  Import(DiskServices& disk, const ImportOptions& options, const CommandIo& io,
         const Vocabulary& vocabulary)
      : disk_(disk), options_(options), io_(io), vocabulary_(vocabulary),
        capacity_(Traits<Record>::Capacity(vocabulary)) {
    // One look at the directory instead of one per file of the table.
    for (const std::string& name : disk.FindFiles("*.*")) existing_.insert(UpperCase(name));
  }

  // Takes one parsed row (or its refusal) of the given line; `at` are the
  // table's columns.
  template <typename Columns>
  void Take(int line, ParsedRow<Record> row, const Columns& at) {
    Target* target = row.file.empty() ? nullptr : &TargetOf(row.file);
    if (row.error.empty() && target && !target->damage.empty()) row.error = target->damage;
    if (row.error.empty() && target && options_.update && Update(*target, row.record, at)) return;
    if (row.error.empty() && target && Count(target->after) >= capacity_) {
      row.error = row.file + " would hold more than " + std::to_string(capacity_) +
                  " " + Traits<Record>::kWhat;
    }
    if (!row.error.empty()) {
      io_.err << "stackwise import: line " << line << ": " << row.error << "\n";
      ++(target ? target->tally : unplaced_).refused;
      ++refused_;
      return;
    }
    auto encoded = row.record.Encode();
    std::string_view record(reinterpret_cast<const char*>(encoded.data()), encoded.size());
    if (!options_.replace && !options_.update && Holds(target->before, record)) {
      ++target->tally.skipped;
      return;
    }
    target->after.append(record);
    if (options_.update) target->updated.push_back(true);  // no later row updates an added card
    ++target->tally.added;
  }

  // The summary, and the files written when that is allowed. The exit status.
  int Finish() {
    for (auto& [name, target] : targets_) {
      if (options_.replace) CountReplaced(target);
      Report(name, target.tally);
    }
    if (unplaced_.refused > 0) Report("(no data file)", unplaced_);
    if (targets_.empty() && unplaced_.refused == 0) io_.out << "The table has no rows.\n";
    bool write = MayWriteRows(options_.dryRun, options_.partial, refused_, io_.out);
    if (write && !WriteFiles()) return 1;
    return refused_ == 0 ? 0 : 1;
  }

 private:
  // Every changed file in one safe save: each is written whole under a
  // temporary name, all are flushed together, then each is renamed over
  // its file. The files' many waits for the disk become one.
  bool WriteFiles() {
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<FileValues> written;
    for (auto& [name, target] : targets_) {
      const bool exists = existing_.count(name) > 0;
      if (exists ? target.after == target.before : target.after.empty()) continue;
      auto file = ParseDataFileName(name);
      written.push_back(Traits<Record>::Values(name, file ? CardTypeText(vocabulary_, *file) : "",
                                               target.after));
      files.emplace_back(name, std::move(target.after));
    }
    return SaveDataFiles("import", disk_, files, written, io_);
  }

  // --update: the first record of the file that is the row's card and no
  // row has matched yet takes the row's values. False when none is.
  template <typename Columns>
  bool Update(Target& target, const Record& row, const Columns& at) {
    const size_t bytes = Traits<Record>::kBytes;
    target.updated.resize(target.after.size() / bytes);  // the file's own records, not matched yet
    for (size_t i = 0; i < target.updated.size(); ++i) {
      if (target.updated[i]) continue;
      Record held = Record::Decode(reinterpret_cast<const uint8_t*>(target.after.data() + i * bytes));
      if (!Traits<Record>::SameOne(held, row)) continue;
      target.updated[i] = true;
      Record updated = Traits<Record>::Updated(held, row, at);
      if (updated == held) {
        ++target.tally.skipped;
        return true;
      }
      auto encoded = updated.Encode();
      target.after.replace(i * bytes, bytes, reinterpret_cast<const char*>(encoded.data()), bytes);
      ++target.tally.changed;
      return true;
    }
    return false;
  }

  // --replace: what the file's new records are to its old ones. A record
  // there before is kept, one of the same card with other values changed;
  // the other new records are added and the other old ones removed.
  static void CountReplaced(Target& target) {
    const size_t bytes = Traits<Record>::kBytes;
    auto records = [bytes](const std::string& file) {
      std::vector<Record> list;
      for (size_t at = 0; at + bytes <= file.size(); at += bytes)
        list.push_back(Record::Decode(reinterpret_cast<const uint8_t*>(file.data() + at)));
      return list;
    };
    std::vector<Record> before = records(target.before), after = records(target.after);
    std::vector<bool> oldUsed(before.size()), newUsed(after.size());
    int kept = 0, changed = 0;
    auto pair = [&](auto same, int& count) {
      for (size_t n = 0; n < after.size(); ++n)
        for (size_t o = 0; o < before.size() && !newUsed[n]; ++o)
          if (!oldUsed[o] && same(before[o], after[n])) oldUsed[o] = newUsed[n] = true, ++count;
    };
    pair([](const Record& a, const Record& b) { return a == b; }, kept);
    pair([](const Record& a, const Record& b) { return Traits<Record>::SameOne(a, b); }, changed);
    target.tally.skipped = kept;
    target.tally.changed = changed;
    target.tally.added = static_cast<int>(after.size()) - kept - changed;
    target.tally.removed = static_cast<int>(before.size()) - kept - changed;
  }

  static int Count(const std::string& bytes) { return static_cast<int>(bytes.size() / Traits<Record>::kBytes); }

  // True when one of the file's whole records is this one.
  static bool Holds(const std::string& file, std::string_view record) {
    for (size_t at = 0; at + record.size() <= file.size(); at += record.size())
      if (file.compare(at, record.size(), record) == 0) return true;
    return false;
  }

  Target& TargetOf(const std::string& name) {
    // Rows mostly come file by file; the map's entries never move.
    if (last_ != nullptr && last_->first == name) return last_->second;
    auto found = targets_.find(name);
    if (found != targets_.end()) {
      last_ = &*found;
      return found->second;
    }
    last_ = &*targets_.try_emplace(name).first;
    Target& target = last_->second;
    if (existing_.count(name) > 0) {
      try {
        target.before = ReadFileBytes(disk_, name);
        size_t rest = target.before.size() % Traits<Record>::kBytes;
        // Rows added to a damaged file would keep the damage; --replace mends it.
        if (!options_.replace && rest != 0)
          target.damage = name + " ends in a partial record (see 'stackwise check')";
        if (!options_.replace && Count(target.before) > capacity_)
          target.damage = name + " holds more " + Traits<Record>::kWhat + " than it may (see 'stackwise check')";
      } catch (const Failure& failure) {
        target.damage = name + " cannot be read (" + FailureWords(failure.code()) + ")";
      }
    }
    target.after.reserve(static_cast<size_t>(capacity_ * Traits<Record>::kBytes));
    if (!options_.replace) target.after = target.before;
    return target;
  }

  void Report(const std::string& name, const FileTally& tally) {
    io_.out << FixedText(name, 14) << " " << tally.added << " added, ";
    if (options_.replace || options_.update)
      io_.out << tally.changed << " changed, " << tally.removed << " removed, " << tally.skipped << " unchanged, ";
    else
      io_.out << tally.skipped << " skipped, ";
    io_.out << tally.refused << " refused\n";
  }

  DiskServices& disk_;
  const ImportOptions& options_;
  const CommandIo& io_;
  const Vocabulary& vocabulary_;
  const int capacity_;
  std::map<std::string, Target> targets_;
  std::pair<const std::string, Target>* last_ = nullptr;  // the target of the row before
  std::set<std::string> existing_;  // the directory's names in capitals
  FileTally unplaced_;
  int refused_ = 0;
};

// The rows of a table after its header: each parsed by `parse` and taken by
// an import into the files of its kind of record.
template <typename Record, typename Columns, typename Parse>
class RowSink {
 public:
  RowSink(Columns at, Parse parse, DiskServices& disk, const ImportOptions& options, const CommandIo& io,
          const Vocabulary& vocabulary)
      : at_(std::move(at)), parse_(parse), import_(disk, options, io, vocabulary) {}
  void Take(const csv::Row& row) { import_.Take(row.line, parse_(row.fields, at_), at_); }
  int Finish() { return import_.Finish(); }

 private:
  Columns at_;
  Parse parse_;
  Import<Record> import_;
};

// What the header row says the table holds, and the columns it misses or
// has beyond what the files hold.
struct Header {
  bool sets = false;
  std::vector<std::string> missing, unclaimed;
};

Header ReadHeader(const csv::Columns& columns, const Vocabulary& vocabulary) {
  Header header;
  header.sets = IsSetHeader(columns);
  std::vector<size_t> claimed;
  if (header.sets) {
    header.missing = SetColumns::Of(columns).Missing();
    claimed = SetColumns::Of(columns).Claimed();
  } else {
    header.missing = CardColumns::Of(columns, vocabulary).Missing();
    claimed = CardColumns::Of(columns, vocabulary).Claimed();
  }
  header.unclaimed = columns.Unclaimed(claimed);
  return header;
}

}  // namespace

int ImportTable(const ImportOptions& options, const CommandIo& io, std::istream* input) {
  std::string text;
  if (!ReadTableFile("import", options.table, io, input, text)) return 1;
  // A dry run changes nothing, not even by leaving a lock file behind.
  std::optional<DirectoryLock> lock;
  if (!options.dryRun && !(lock = LockCollection(io.directory, io.err))) return 1;
  DiskServices disk(io.directory);
  Vocabulary vocabulary;
  if (!ReadVocabularyFor("import", disk, io, VocabularyHint::kInit, vocabulary)) return 1;
  auto parseCard = [&vocabulary](const std::vector<std::string>& f, const CardColumns& at) {
    return ParseCardRow(f, at, vocabulary);
  };
  auto parseSet = [&vocabulary](const std::vector<std::string>& f, const SetColumns& at) {
    return ParseSetRow(f, at, vocabulary);
  };
  std::optional<RowSink<CardRecord, CardColumns, decltype(parseCard)>> cards;
  std::optional<RowSink<SetRecord, SetColumns, decltype(parseSet)>> sets;
  bool headerRead = false, refused = false;
  // Rows are taken as they are parsed: a long table is never held whole.
  std::string error = csv::ForEachRow(text, [&](csv::Row& row) {
    if (refused) return;
    if (headerRead) {
      cards ? cards->Take(row) : sets->Take(row);
      return;
    }
    headerRead = true;
    csv::Columns columns(row.fields);
    Header header = ReadHeader(columns, vocabulary);
    if (!header.missing.empty()) {
      io.err << "stackwise import: " << options.table << ": the header has no column";
      for (const auto& name : header.missing) io.err << " " << name;
      io.err << "\n";
      refused = true;
      return;
    }
    for (const auto& name : header.unclaimed)
      io.err << "stackwise import: column '" << name << "' is not one the files hold; left out\n";
    if (header.sets) {
      sets.emplace(SetColumns::Of(columns), parseSet, disk, options, io, vocabulary);
    } else {
      cards.emplace(CardColumns::Of(columns, vocabulary), parseCard, disk, options, io, vocabulary);
    }
  });
  if (!error.empty()) {
    io.err << "stackwise import: " << options.table << ": " << error << "; nothing imported\n";
    return 1;
  }
  if (refused) {
    io.err << "stackwise import: nothing imported\n";
    return 1;
  }
  if (!headerRead) {
    io.err << "stackwise import: " << options.table << ": no header row\n";
    return 1;
  }
  return cards ? cards->Finish() : sets->Finish();
}

}  // namespace sw::interchange
