// stackwise import: a table's rows into the data files their names give.
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>

#include "text/convert.h"
#include "interchange/collection.h"
#include "interchange/command_steps.h"
#include "interchange/commands.h"
#include "data/csv_table.h"
#include "interchange/history_record.h"
#include "interchange/rows.h"
#include "data/record_file.h"

namespace sw::interchange {

namespace {

struct FileTally {
  int added = 0, skipped = 0, refused = 0;
};

// One data file as the import builds it: the bytes it held and the bytes it
// will hold, records encoded as the file keeps them.
struct Target {
  std::string before;
  std::string after;
  std::string damage;  // why the file cannot take rows, if it cannot
  FileTally tally;
  // The records of `before` as a table shows them (prices to the cent),
  // made when a row is first checked against them.
  std::string shown;
  std::unordered_set<std::string_view> held;
  bool heldKnown = false;
};

template <typename Record>
struct Traits;
template <>
struct Traits<CardRecord> {
  static constexpr int kBytes = kCardRecordBytes;
  static constexpr int kLowAt = 34, kHighAt = 42;  // where the prices stand in a record
  // Cards per file follow the collection's limits.
  static int Capacity(const Vocabulary& vocabulary) { return vocabulary.limits.cardsPerFile; }
  static constexpr const char* kWhat = "cards";
  static FileValues Values(std::string file, std::string type, std::string_view bytes) {
    return CardBytesValues(std::move(file), std::move(type), bytes);
  }
};
template <>
struct Traits<SetRecord> {
  static constexpr int kBytes = kSetRecordBytes;
  static constexpr int kLowAt = 39, kHighAt = 47;
  static int Capacity(const Vocabulary&) { return kSetCapacity; }
  static constexpr const char* kWhat = "sets";
  static FileValues Values(std::string file, std::string type, std::string_view bytes) {
    return SetBytesValues(std::move(file), std::move(type), bytes);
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

  // Takes one parsed row (or its refusal) of the given line.
  void Take(int line, ParsedRow<Record> row) {
    Target* target = row.file.empty() ? nullptr : &TargetOf(row.file);
    if (row.error.empty() && target && !target->damage.empty()) row.error = target->damage;
    if (!row.error.empty()) {
      Refuse(line, row.error, target);
      return;
    }
    auto encoded = row.record.Encode();
    std::string_view record(reinterpret_cast<const char*>(encoded.data()), encoded.size());
    // A row equal to a card already there is a duplicate before it is one
    // card too many: an export read back into its own files skips them all.
    if (!options_.replace && Holds(*target, record)) {
      ++target->tally.skipped;
      return;
    }
    if (Count(target->after) >= capacity_) {
      Refuse(line, row.file + " would hold more than " + std::to_string(capacity_) + " " + Traits<Record>::kWhat,
             target);
      return;
    }
    target->after.append(record);
    ++target->tally.added;
  }

  // Refuses the row of a line, counted against its file when it has one.
  void Refuse(int line, const std::string& why, Target* target) {
    io_.err << "stackwise import: line " << line << ": " << why << "\n";
    ++(target ? target->tally : unplaced_).refused;
    ++refused_;
  }

  // The summary, and the files written when that is allowed. The exit status.
  int Finish() {
    for (const auto& [name, target] : targets_) Report(name, target.tally);
    if (unplaced_.refused > 0) Report("(no data file)", unplaced_);
    if (targets_.empty() && unplaced_.refused == 0) io_.out << "The table has no rows.\n";
    bool write = !options_.dryRun && (refused_ == 0 || options_.partial);
    if (options_.dryRun) {
      io_.out << "Nothing written (--dry-run).\n";
    } else if (!write) {
      io_.out << "Nothing written: " << refused_ << (refused_ == 1 ? " row" : " rows")
              << " refused (--partial imports the others).\n";
    }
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

  static int Count(const std::string& bytes) { return static_cast<int>(bytes.size() / Traits<Record>::kBytes); }

  // True when one of the file's whole records (as it was before the
  // import) is the one a row gives: the same bytes, its prices as the
  // table shows them.
  static bool Holds(Target& target, std::string_view record) {
    if (target.before.empty()) return false;
    if (!target.heldKnown) {
      target.heldKnown = true;
      target.shown.assign(target.before, 0, target.before.size() / record.size() * record.size());
      auto* bytes = reinterpret_cast<uint8_t*>(target.shown.data());
      for (size_t at = 0; at < target.shown.size(); at += record.size()) {
        ShowPrice(bytes + at + Traits<Record>::kLowAt);
        ShowPrice(bytes + at + Traits<Record>::kHighAt);
        target.held.insert(std::string_view(target.shown).substr(at, record.size()));
      }
    }
    return target.held.count(record) > 0;
  }

  // A stored price replaced by the amount the table shows for it.
  static void ShowPrice(uint8_t* at) {
    char buffer[64];
    bytes::PutDouble(at, ParseMoney(MoneyText(bytes::GetDouble(at), buffer)).value_or(0));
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
    io_.out << FixedText(name, 14) << " " << tally.added << " added, " << tally.skipped
            << " skipped, " << tally.refused << " refused\n";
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

bool ReadTableText(const ImportOptions& options, const CommandIo& io, std::istream* input,
                   std::string& text) {
  if (options.table == "-") {
    std::istream& in = input ? *input : std::cin;
    text.assign(std::istreambuf_iterator<char>(in), {});
    return true;
  }
  std::ifstream file(options.table, std::ios::binary | std::ios::ate);
  if (file) {
    text.resize(static_cast<size_t>(file.tellg()));
    file.seekg(0);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
  }
  if (!file) {
    io.err << "stackwise import: " << EscapedText(options.table) << ": cannot be read\n";
    return false;
  }
  return true;
}

// The rows of a table after its header: each parsed by `parse` and taken by
// an import into the files of its kind of record.
template <typename Record, typename Columns, typename Parse>
class RowSink {
 public:
  RowSink(Columns at, Parse parse, DiskServices& disk, const ImportOptions& options, const CommandIo& io,
          const Vocabulary& vocabulary)
      : at_(std::move(at)), parse_(parse), import_(disk, options, io, vocabulary) {}
  // `columns`: the header's number of fields, which every row must have.
  void Take(const csv::RowView& row, size_t columns) {
    ParsedRow<Record> parsed = parse_(row.fields, at_);
    // A row cut short (or run on) is refused whole, never read with blanks.
    if (row.fields.size() != columns) parsed.error = csv::FieldCountError(row.fields.size(), columns);
    import_.Take(row.line, std::move(parsed));
  }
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
  if (!ReadTableText(options, io, input, text)) return 1;
  // A dry run changes nothing, not even by leaving a lock file behind.
  std::optional<DirectoryLock> lock;
  if (!options.dryRun && !(lock = LockCollection(io.directory, io.err))) return 1;
  DiskServices disk(io.directory);
  Vocabulary vocabulary;
  if (!ReadVocabularyFor("import", disk, io, VocabularyHint::kInit, vocabulary)) return 1;
  CardRowMemo memo;
  auto parseCard = [&vocabulary, &memo](const std::vector<std::string_view>& f, const CardColumns& at) {
    return ParseCardRow(f, at, vocabulary, memo);
  };
  auto parseSet = [&vocabulary](const std::vector<std::string_view>& f, const SetColumns& at) {
    return ParseSetRow(f, at, vocabulary);
  };
  std::optional<RowSink<CardRecord, CardColumns, decltype(parseCard)>> cards;
  std::optional<RowSink<SetRecord, SetColumns, decltype(parseSet)>> sets;
  bool headerRead = false, refused = false;
  size_t headerFields = 0;
  // Rows are taken as they are parsed: a long table is never held whole.
  std::string error = csv::ForEachRow(text, [&](const csv::RowView& row) {
    if (refused) return;
    if (headerRead) {
      cards ? cards->Take(row, headerFields) : sets->Take(row, headerFields);
      return;
    }
    headerRead = true;
    headerFields = row.fields.size();
    std::vector<std::string> names;
    names.reserve(row.fields.size());
    for (std::string_view field : row.fields) names.emplace_back(csv::RestoredCell(field));
    csv::Columns columns(names);
    Header header = ReadHeader(columns, vocabulary);
    if (!header.missing.empty()) {
      io.err << "stackwise import: " << EscapedText(options.table) << ": the header has no column";
      for (const auto& name : header.missing) io.err << " " << name;
      io.err << "\n";
      refused = true;
      return;
    }
    for (const auto& name : header.unclaimed)
      io.err << "stackwise import: column " << QuotedValue(name) << " is not one the files hold; left out\n";
    if (header.sets) {
      sets.emplace(SetColumns::Of(columns), parseSet, disk, options, io, vocabulary);
    } else {
      cards.emplace(CardColumns::Of(columns, vocabulary), parseCard, disk, options, io, vocabulary);
    }
  });
  if (!error.empty()) {
    io.err << "stackwise import: " << EscapedText(options.table) << ": " << error << "; nothing imported\n";
    return 1;
  }
  if (refused) {
    io.err << "stackwise import: nothing imported\n";
    return 1;
  }
  if (!headerRead) {
    io.err << "stackwise import: " << EscapedText(options.table) << ": no header row\n";
    return 1;
  }
  return cards ? cards->Finish() : sets->Finish();
}

}  // namespace sw::interchange
