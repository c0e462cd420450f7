// stackwise import: a table's rows into the data files their names give.
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "console/convert.h"
#include "console/directory_lock.h"
#include "interchange/collection.h"
#include "interchange/commands.h"
#include "interchange/csv_table.h"
#include "interchange/history_record.h"
#include "interchange/rows.h"

namespace sw::interchange {

namespace {

struct FileTally {
  int added = 0, skipped = 0, refused = 0;
};

// One data file as the import builds it: what it held and what it will hold.
template <typename Record>
struct Target {
  std::vector<Record> before;
  std::vector<Record> after;
  std::string damage;  // why the file cannot take rows, if it cannot
  FileTally tally;
};

template <typename Record>
struct Traits;
template <>
struct Traits<CardRecord> {
  static constexpr int kBytes = kCardRecordBytes;
  static int Capacity(const Vocabulary& vocabulary) { return vocabulary.limits.cardsPerFile; }
  static constexpr const char* kWhat = "cards";
  static std::vector<CardRecord> Decode(std::string_view bytes, size_t* rest) { return DecodeCards(bytes, rest); }
  static FileValues Values(std::string file, std::string type, const std::vector<CardRecord>& records) {
    return CardFileValues(std::move(file), std::move(type), records);
  }
};
template <>
struct Traits<SetRecord> {
  static constexpr int kBytes = kSetRecordBytes;
  static int Capacity(const Vocabulary&) { return kSetCapacity; }
  static constexpr const char* kWhat = "sets";
  static std::vector<SetRecord> Decode(std::string_view bytes, size_t* rest) { return DecodeSets(bytes, rest); }
  static FileValues Values(std::string file, std::string type, const std::vector<SetRecord>& records) {
    return SetFileValues(std::move(file), std::move(type), records);
  }
};

template <typename Record>
class Import {
 public:
  Import(DiskServices& disk, const ImportOptions& options, const CommandIo& io, const Vocabulary& vocabulary)
      : disk_(disk), options_(options), io_(io), vocabulary_(vocabulary),
        capacity_(Traits<Record>::Capacity(vocabulary)) {
    // One look at the directory instead of one per file of the table.
    for (const std::string& name : disk.FindFiles("*.*")) existing_.insert(UpperCase(name));
  }

  // Takes one parsed row (or its refusal) of the given line.
  void Take(int line, ParsedRow<Record> row) {
    Target<Record>* target = row.file.empty() ? nullptr : &TargetOf(row.file);
    if (row.error.empty() && target && !target->damage.empty()) row.error = target->damage;
    if (row.error.empty() && target &&
        static_cast<int>(target->after.size()) >= capacity_) {
      row.error = row.file + " would hold more than " + std::to_string(capacity_) +
                  " " + Traits<Record>::kWhat;
    }
    if (!row.error.empty()) {
      io_.err << "stackwise import: line " << line << ": " << row.error << "\n";
      ++(target ? target->tally : unplaced_).refused;
      ++refused_;
      return;
    }
    if (!options_.replace &&
        std::find(target->before.begin(), target->before.end(), row.record) != target->before.end()) {
      ++target->tally.skipped;
      return;
    }
    target->after.push_back(row.record);
    ++target->tally.added;
  }

  // The summary, and the files written when that is allowed. The exit status.
  int Finish() {
    for (const auto& [name, target] : targets_) Report(name, target.tally);
    if (unplaced_.refused > 0) Report("(no data file)", unplaced_);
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
    for (auto& [name, target] : targets_) {
      const bool exists = existing_.count(name) > 0;
      if (exists ? target.after == target.before : target.after.empty()) continue;
      std::string bytes;
      bytes.reserve(target.after.size() * Traits<Record>::kBytes);
      for (const Record& record : target.after) {
        auto encoded = record.Encode();
        bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
      }
      files.emplace_back(name, std::move(bytes));
    }
    try {
      disk_.ReplaceFiles(files);
    } catch (const Failure& failure) {
      io_.err << "stackwise import: the files cannot be written (" << FailureWords(failure.code())
              << ")\n";
      return false;
    }
    std::vector<FileValues> written;
    for (const auto& [name, bytes] : files) {
      auto file = ParseDataFileName(name);
      written.push_back(Traits<Record>::Values(name, file ? CardTypeText(vocabulary_, *file) : "", targets_[name].after));
    }
    RecordWrittenFiles(io_.directory, written, "import", io_.err);
    return true;
  }

  Target<Record>& TargetOf(const std::string& name) {
    auto found = targets_.find(name);
    if (found != targets_.end()) return found->second;
    Target<Record>& target = targets_[name];
    if (existing_.count(name) > 0) {
      try {
        size_t rest = 0;
        target.before = Traits<Record>::Decode(ReadFileBytes(disk_, name), &rest);
        // Rows added to a damaged file would keep the damage; --replace mends it.
        if (!options_.replace && rest != 0)
          target.damage = name + " ends in a partial record (see 'stackwise check')";
        if (!options_.replace && static_cast<int>(target.before.size()) > capacity_)
          target.damage = name + " holds more " + Traits<Record>::kWhat + " than it may (see 'stackwise check')";
      } catch (const Failure& failure) {
        target.damage = name + " cannot be read (" + FailureWords(failure.code()) + ")";
      }
    }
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
  std::map<std::string, Target<Record>> targets_;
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
    io.err << "stackwise import: " << options.table << ": cannot be read\n";
    return false;
  }
  return true;
}

template <typename Record, typename Columns, typename Parse>
int ImportRows(const csv::Table& table, const Columns& at, Parse parse, DiskServices& disk,
               const ImportOptions& options, const CommandIo& io, const Vocabulary& vocabulary) {
  Import<Record> import(disk, options, io, vocabulary);
  for (size_t i = 1; i < table.rows.size(); ++i) import.Take(table.rows[i].line, parse(table.rows[i].fields, at));
  return import.Finish();
}

}  // namespace

int ImportTable(const ImportOptions& options, const CommandIo& io, std::istream* input) {
  std::string text;
  if (!ReadTableText(options, io, input, text)) return 1;
  csv::Table table = csv::Parse(text);
  if (!table.error.empty()) {
    io.err << "stackwise import: " << options.table << ": " << table.error << "; nothing imported\n";
    return 1;
  }
  if (table.rows.empty()) {
    io.err << "stackwise import: " << options.table << ": no header row\n";
    return 1;
  }
  // A dry run changes nothing, not even by leaving a lock file behind.
  std::optional<DirectoryLock> lock;
  if (!options.dryRun) {
    lock.emplace(DirectoryLock::Acquire(io.directory));
    if (!lock->MayProceed()) {
      io.err << lock->Message() << "\n";
      return 1;
    }
  }
  DiskServices disk(io.directory);
  Vocabulary vocabulary;
  try {
    vocabulary = ReadVocabulary(disk);
  } catch (const Failure& failure) {
    io.err << "stackwise import: the user-definables cannot be read (" << FailureWords(failure.code())
           << "); run 'stackwise --init' in a new collection\n";
    return 1;
  }
  csv::Columns columns(table.rows[0].fields);
  const bool sets = IsSetHeader(columns);
  std::vector<std::string> missing;
  std::vector<size_t> claimed;
  if (sets) {
    missing = SetColumns::Of(columns).Missing();
    claimed = SetColumns::Of(columns).Claimed();
  } else {
    missing = CardColumns::Of(columns, vocabulary).Missing();
    claimed = CardColumns::Of(columns, vocabulary).Claimed();
  }
  if (!missing.empty()) {
    io.err << "stackwise import: " << options.table << ": the header has no column";
    for (const auto& name : missing) io.err << " " << name;
    io.err << "; nothing imported\n";
    return 1;
  }
  for (const auto& name : columns.Unclaimed(claimed))
    io.err << "stackwise import: column '" << name << "' is not one the files hold; left out\n";
  auto vocabularyRef = std::cref(vocabulary);
  if (sets) {
    return ImportRows<SetRecord>(
        table, SetColumns::Of(columns),
        [&](const std::vector<std::string>& f, const SetColumns& at) { return ParseSetRow(f, at, vocabularyRef); },
        disk, options, io, vocabulary);
  }
  return ImportRows<CardRecord>(
      table, CardColumns::Of(columns, vocabulary),
      [&](const std::vector<std::string>& f, const CardColumns& at) { return ParseCardRow(f, at, vocabularyRef); },
      disk, options, io, vocabulary);
}

}  // namespace sw::interchange
