// stackwise import: a table's rows into the data files their names give.
#include <algorithm>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "text/convert.h"
#include "platform/file_door.h"
#include "interchange/collection.h"
#include "interchange/command_steps.h"
#include "interchange/commands.h"
#include "data/csv_table.h"
#include "interchange/history_record.h"
#include "interchange/rows.h"
#include "interchange/table_parts.h"
#include "data/record_file.h"
#include "platform/memory_use.h"
#include "platform/parallel.h"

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
  // The records of `before` as a table shows them (prices to the cent),
  // made when a row is first checked against them.
  std::string shown;
  std::unordered_set<std::string_view> held;
  bool heldKnown = false;
  std::vector<bool> updated;  // --update: the records of `after` a row has matched
  // --update: each of the file's own records by the card it is (its Key),
  // made when a row first looks for its card.
  std::unordered_map<std::string, std::vector<size_t>> byKey;
  bool keyed = false;
  bool aheadGiven = false;  // `after` is being written ahead, and stays as it is
};

// Text compared as the screens compare it: blanks around and letter case aside.
std::string Folded(std::string_view text) { return UpperCase(Trim(text)); }

// One text of the parts that tell a record (each after its length), equal
// for two records exactly when every part is.
std::string KeyOf(std::initializer_list<std::string> parts) {
  std::string key;
  for (const std::string& part : parts) key.append(std::to_string(part.size())).append(1, ':').append(part);
  return key;
}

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
  // The same card of a file: its number, maker and name, in any letter case.
  static std::string Key(const CardRecord& card) {
    return KeyOf({std::to_string(card.number), Folded(card.manufacturer), Folded(card.initial),
                  Folded(card.lastName)});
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
  static constexpr int kLowAt = 39, kHighAt = 47;
  static int Capacity(const Vocabulary&) { return kSetCapacity; }
  static constexpr const char* kWhat = "sets";
  static FileValues Values(std::string file, std::string type, std::string_view bytes) {
    return SetBytesValues(std::move(file), std::move(type), bytes);
  }
  // The same set: its maker, year, note and range.
  static std::string Key(const SetRecord& set) {
    return KeyOf({Folded(set.manufacturer), Folded(set.year), Folded(set.note), Folded(set.firstNumber),
                  Folded(set.lastNumber)});
  }
  static SetRecord Updated(SetRecord set, const SetRecord& row, const SetColumns& at) {
    if (at.quantity) set.quantity = row.quantity;
    if (at.lowPrice) set.lowValue = row.lowValue;
    if (at.highPrice) set.highValue = row.highValue;
    return set;
  }
};

// The threads that read parts of a table, or count files' values, beside
// the one that takes the rows.
constexpr size_t kMostThreads = 8;
// The files whose values one job counts, and the records worth a thread.
constexpr size_t kValuesAJob = 64, kRecordsAThread = 32 * 1024;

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
  // The copies written ahead are of bytes held here.
  ~Import() { disk_.DiscardAhead(); }
  Import(const Import&) = delete;
  Import& operator=(const Import&) = delete;

  // Takes one row of the given line: its record's bytes, the data file it
  // goes into ("" when it names none) and why it is refused ("" when it is
  // not); `at` are the table's columns.
  template <typename Columns>
  void Take(int line, std::string_view file, const uint8_t* bytes, std::string_view error, const Columns& at) {
    Target* target = file.empty() ? nullptr : &TargetOf(file);
    if (error.empty() && target && !target->damage.empty()) error = target->damage;
    if (error.empty() && target && options_.update && Update(*target, Record::Decode(bytes), at)) return;
    if (!error.empty()) {
      Refuse(line, error, target);
      return;
    }
    std::string_view record(reinterpret_cast<const char*>(bytes), Traits<Record>::kBytes);
    // A row equal to a card already there is a duplicate before it is one
    // card too many: an export read back into its own files skips them all.
    if (!options_.replace && !options_.update && Holds(*target, record)) {
      ++target->tally.skipped;
      return;
    }
    if (Count(target->after) >= capacity_) {
      RefuseFull(line, file, *target);
      return;
    }
    target->after.append(record);
    if (options_.update) target->updated.push_back(true);  // no later row updates an added card
    ++target->tally.added;
  }

  // Takes `count` good rows of one file at once when none can be a
  // duplicate or an update: as many as the file has room for are added
  // whole, the rest each taken (and refused) as Take does. `lines` gives
  // the line of each row, `bytes` their records one after another.
  // `whole`, when given, holds those bytes and no others and may become
  // the file's own.
  template <typename Columns, typename Lines>
  void TakeRun(std::string_view file, const uint8_t* bytes, size_t count, const Lines& lines, const Columns& at,
               std::string* whole) {
    Target& target = TargetOf(file);
    const bool plain = target.damage.empty() && !options_.update && (options_.replace || target.before.empty());
    size_t added = 0;
    if (plain) {
      added = std::min(count, static_cast<size_t>(std::max(0, capacity_ - Count(target.after))));
      if (target.after.empty() && whole != nullptr && whole->capacity() >= target.after.capacity()) {
        target.after = std::move(*whole);
        target.after.resize(added * Traits<Record>::kBytes);
      } else {
        target.after.append(reinterpret_cast<const char*>(bytes), added * Traits<Record>::kBytes);
      }
      target.tally.added += static_cast<int>(added);
      for (size_t i = added; i < count; ++i) RefuseFull(lines(i), file, target);
      return;
    }
    for (size_t i = 0; i < count; ++i) Take(lines(i), file, bytes + i * Traits<Record>::kBytes, {}, at);
  }

  // Refuses a row for a file that has no room for it.
  void RefuseFull(int line, std::string_view file, Target& target) {
    Refuse(line,
           std::string(file) + " would hold more than " + std::to_string(capacity_) + " " + Traits<Record>::kWhat,
           &target);
  }

  // Refuses the row of a line, counted against its file when it has one.
  void Refuse(int line, std::string_view why, Target* target) {
    io_.err << "stackwise import: line " << line << ": " << why << "\n";
    ++(target ? target->tally : unplaced_).refused;
    ++refused_;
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
    if (!write) disk_.DiscardAhead();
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
    std::vector<std::string_view> bytes;  // of each file written, for its values
    std::vector<std::pair<const std::string, Target>*> changed;
    for (auto& entry : targets_)
      if (Changed(entry)) changed.push_back(&entry);
    for (const auto* entry : changed) {
      const auto& [name, target] = *entry;
      auto file = ParseDataFileName(name);
      written.push_back(FileValues{name, file ? CardTypeText(vocabulary_, *file) : ""});
      bytes.push_back(target.after);
    }
    // The values of many long files are counted side by side: a thread
    // for every so many records, fewer are counted here sooner.
    const size_t jobs = (bytes.size() + kValuesAJob - 1) / kValuesAJob;
    size_t records = 0;
    for (std::string_view file : bytes) records += file.size() / Traits<Record>::kBytes;
    auto count = [&](size_t job, size_t) {
      for (size_t i = job * kValuesAJob; i < bytes.size() && i < (job + 1) * kValuesAJob; ++i)
        written[i] = Traits<Record>::Values(std::move(written[i].file), std::move(written[i].cardType), bytes[i]);
    };
    {
      Workers counting(jobs, std::min({SpareProcessors(), kMostThreads, records / kRecordsAThread}), jobs,
                       [](size_t, size_t) {}, count);
      for (size_t job = 0; job < jobs; ++job) counting.Wait(job);
    }
    for (auto* entry : changed) files.emplace_back(entry->first, std::move(entry->second.after));
    const bool saved = SaveDataFiles("import", disk_, files, written, io_);
    disk_.DiscardAhead();  // a save refused (a read-only file) leaves no copy behind
    return saved;
  }

  // --update: the first record of the file that is the row's card and no
  // row has matched yet takes the row's values. False when none is. A
  // price the table shows as the record's own (to the cent) leaves the
  // record's as it is: an export read back changes nothing.
  template <typename Columns>
  bool Update(Target& target, const Record& row, const Columns& at) {
    const size_t bytes = Traits<Record>::kBytes;
    if (!target.keyed) {
      target.keyed = true;
      target.updated.assign(target.after.size() / bytes, false);  // the file's own records, not matched yet
      for (size_t i = 0; i < target.updated.size(); ++i)
        target.byKey[Traits<Record>::Key(RecordAt(target.after, i))].push_back(i);
    }
    auto found = target.byKey.find(Traits<Record>::Key(row));
    if (found == target.byKey.end()) return false;
    for (size_t i : found->second) {
      if (target.updated[i]) continue;
      target.updated[i] = true;
      Record held = RecordAt(target.after, i);
      Record updated = Traits<Record>::Updated(held, row, at);
      if (Shown(held.lowValue) == updated.lowValue) updated.lowValue = held.lowValue;
      if (Shown(held.highValue) == updated.highValue) updated.highValue = held.highValue;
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

  static Record RecordAt(const std::string& file, size_t i) {
    return Record::Decode(reinterpret_cast<const uint8_t*>(file.data() + i * Traits<Record>::kBytes));
  }

  // --replace: what the file's new records are to its old ones. A record
  // there before is kept, one of the same card with other values changed;
  // the other new records are added and the other old ones removed.
  static void CountReplaced(Target& target) {
    const size_t bytes = Traits<Record>::kBytes;
    const size_t oldCount = target.before.size() / bytes, newCount = target.after.size() / bytes;
    // Equal records first, then records of the same card: each pairs an old
    // record with a new one at most once.
    std::unordered_map<std::string_view, int> oldSame;
    for (size_t o = 0; o < oldCount; ++o) ++oldSame[std::string_view(target.before).substr(o * bytes, bytes)];
    std::vector<bool> newUsed(newCount);
    int kept = 0, changed = 0;
    for (size_t n = 0; n < newCount; ++n) {
      auto found = oldSame.find(std::string_view(target.after).substr(n * bytes, bytes));
      if (found == oldSame.end() || found->second == 0) continue;
      --found->second;
      newUsed[n] = true;
      ++kept;
    }
    std::unordered_map<std::string, int> oldCards;
    for (const auto& [record, unused] : oldSame)
      if (unused > 0)
        oldCards[Traits<Record>::Key(Record::Decode(reinterpret_cast<const uint8_t*>(record.data())))] += unused;
    for (size_t n = 0; n < newCount; ++n) {
      if (newUsed[n]) continue;
      auto found = oldCards.find(Traits<Record>::Key(RecordAt(target.after, n)));
      if (found == oldCards.end() || found->second == 0) continue;
      --found->second;
      ++changed;
    }
    target.tally.skipped = kept;
    target.tally.changed = changed;
    target.tally.added = static_cast<int>(newCount) - kept - changed;
    target.tally.removed = static_cast<int>(oldCount) - kept - changed;
  }

  // Whether the file's bytes are to be written: a file there is written
  // when they changed, a new one when it has any.
  bool Changed(const std::pair<const std::string, Target>& entry) const {
    const Target& target = entry.second;
    return existing_.count(entry.first) > 0 ? target.after != target.before : !target.after.empty();
  }

  // The rows of a file mostly come together: when the next row is of
  // another file, that file's copy is written ahead while the rows go on
  // being read. Its sync and rename wait for the last row as every file's
  // do; a file whose rows come back later gets a copy written anew.
  void WriteAhead(std::pair<const std::string, Target>& entry) {
    Target& target = entry.second;
    if (options_.dryRun || (refused_ > 0 && !options_.partial) || !Changed(entry)) return;
    disk_.WriteAhead(entry.first, target.after);
    target.aheadGiven = true;
  }

  // A file whose rows come back after its copy was written ahead goes on
  // in bytes of its own: those written ahead stay as they were.
  void TakeBack(Target& target) {
    if (!target.aheadGiven) return;
    target.aheadGiven = false;
    given_.push_back(std::move(target.after));
    target.after.reserve(std::max(given_.back().size(), static_cast<size_t>(capacity_ * Traits<Record>::kBytes)));
    target.after.assign(given_.back());
  }

  // A price as the table shows it (to the cent).
  static double Shown(double price) {
    char buffer[64];
    return ParseMoney(MoneyText(price, buffer)).value_or(0);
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
    bytes::PutDouble(at, Shown(bytes::GetDouble(at)));
  }

  Target& TargetOf(std::string_view name) {
    // Rows mostly come file by file; the map's entries never move.
    if (last_ != nullptr && last_->first == name) return last_->second;
    if (last_ != nullptr) WriteAhead(*last_);
    auto found = targets_.find(name);
    if (found != targets_.end()) {
      last_ = &*found;
      TakeBack(found->second);
      return found->second;
    }
    last_ = &*targets_.try_emplace(std::string(name)).first;
    Target& target = last_->second;
    if (existing_.count(name) > 0) {
      try {
        target.before = ReadFileBytes(disk_, std::string(name));
        size_t rest = target.before.size() % Traits<Record>::kBytes;
        // Rows added to a damaged file would keep the damage; --replace mends it.
        if (!options_.replace && rest != 0)
          target.damage = std::string(name) + " ends in a partial record (see 'stackwise check')";
        if (!options_.replace && Count(target.before) > capacity_)
          target.damage = std::string(name) + " holds more " + Traits<Record>::kWhat + " than it may (see 'stackwise check')";
      } catch (const Failure& failure) {
        target.damage = std::string(name) + " cannot be read (" + FailureWords(failure.code()) + ")";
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
  std::map<std::string, Target, std::less<>> targets_;
  std::pair<const std::string, Target>* last_ = nullptr;  // the target of the row before
  std::vector<std::string> given_;  // bytes written ahead that their file has left
  std::set<std::string, std::less<>> existing_;  // the directory's names in capitals
  FileTally unplaced_;
  int refused_ = 0;
};

// The rows of one part of a table as read, to be taken in the table's order.
struct alignas(kThreadApart) PartRows {
  struct Row {
    int line;        // counted from the part's first line, which is 1
    uint32_t error;  // 1 + its place in `errors`; 0 for a good row
  };
  // Rows one after another of one data file, refused or not. The bytes are
  // a file's worth of room (touched where the run may go on in the next
  // part), so that they can become the file's bytes as they are.
  struct Run {
    std::string file;
    std::string records;  // each row's record bytes, one after another
    size_t rows = 0;
  };
  std::vector<Row> rows;
  std::vector<Run> runs;
  std::vector<std::string> errors;
  void Clear() { *this = PartRows{}; }
};

// Reads rows into a part: one of these for each thread that reads parts.
class alignas(kThreadApart) PartReader {
 public:
  virtual ~PartReader() = default;
  virtual void Read(const csv::RowView& row, PartRows& into) = 0;
  // The part is read: the room of a run that may go on in the next part is
  // touched here, not by the thread that takes the rows.
  virtual void End(PartRows& into) = 0;
};

// A table's rows of one kind of record, read as the header's columns say.
template <typename Record, typename Columns>
class RecordReader : public PartReader {
 public:
  RecordReader(const Columns& at, size_t columns, const Vocabulary& vocabulary)
      : at_(at), columns_(columns), vocabulary_(vocabulary),
        room_(static_cast<size_t>(Traits<Record>::Capacity(vocabulary)) * Traits<Record>::kBytes) {}

  void Read(const csv::RowView& row, PartRows& into) override {
    uint8_t record[Traits<Record>::kBytes];
    const std::string& file = Parse(row.fields, record);
    // A row cut short (or run on) is refused whole, never read with blanks.
    if (row.fields.size() != columns_) error_ = csv::FieldCountError(row.fields.size(), columns_);
    if (into.runs.empty() || into.runs.back().file != file) {
      into.runs.emplace_back();
      into.runs.back().file = file;
      into.runs.back().records.reserve(room_);
    }
    PartRows::Run& run = into.runs.back();
    run.records.append(reinterpret_cast<const char*>(record), Traits<Record>::kBytes);
    ++run.rows;
    uint32_t error = 0;
    if (!error_.empty()) {
      into.errors.push_back(error_);
      error = static_cast<uint32_t>(into.errors.size());
    }
    into.rows.push_back({row.line, error});
  }

  void End(PartRows& into) override {
    if (into.runs.empty()) return;
    std::string& records = into.runs.back().records;
    const size_t size = records.size();
    if (size >= room_) return;
    records.resize(room_);
    records.resize(size);
  }

 private:
  const std::string& Parse(const std::vector<std::string_view>& fields, uint8_t* record) {
    if constexpr (std::is_same_v<Record, CardRecord>) {
      return ReadCardRow(fields, at_, vocabulary_, memo_, record, error_);
    } else {
      ParsedRow<SetRecord> parsed = ParseSetRow(fields, at_, vocabulary_);
      const auto encoded = parsed.record.Encode();
      std::copy(encoded.begin(), encoded.end(), record);
      error_ = std::move(parsed.error);
      setFile_ = std::move(parsed.file);
      return setFile_;
    }
  }

  const Columns at_;
  const size_t columns_;
  const Vocabulary vocabulary_;  // its own: the look-ups keep what they found last
  const size_t room_;            // the bytes of a full file
  CardRowMemo memo_;
  std::string error_, setFile_;
};

// What the header makes of the rows: readers of parts, and the import that
// takes the rows read.
class RowImport {
 public:
  virtual ~RowImport() = default;
  virtual std::unique_ptr<PartReader> NewReader() const = 0;
  // The rows of a part, their lines `lines` past the part's own.
  virtual void Take(PartRows& part, int lines) = 0;
  virtual int Finish() = 0;
};

template <typename Record, typename Columns>
class RecordImport : public RowImport {
 public:
  RecordImport(Columns at, size_t columns, DiskServices& disk, const ImportOptions& options,
               const CommandIo& io, const Vocabulary& vocabulary)
      : at_(std::move(at)), columns_(columns), vocabulary_(vocabulary), import_(disk, options, io, vocabulary) {}

  std::unique_ptr<PartReader> NewReader() const override {
    return std::make_unique<RecordReader<Record, Columns>>(at_, columns_, vocabulary_);
  }
  void Take(PartRows& part, int lines) override {
    const size_t bytes = Traits<Record>::kBytes;
    const PartRows::Row* row = part.rows.data();
    for (PartRows::Run& run : part.runs) {
      const auto* records = reinterpret_cast<const uint8_t*>(run.records.data());
      for (size_t at = 0; at < run.rows;) {
        if (row[at].error != 0 || run.file.empty()) {
          std::string_view error = row[at].error == 0 ? std::string_view() : std::string_view(part.errors[row[at].error - 1]);
          import_.Take(row[at].line + lines, run.file, records + at * bytes, error, at_);
          ++at;
          continue;
        }
        // Good rows one after another are taken at once, a whole run's
        // bytes as they are.
        size_t end = at + 1;
        while (end < run.rows && row[end].error == 0) ++end;
        const PartRows::Row* first = row + at;
        import_.TakeRun(run.file, records + at * bytes, end - at, [first, lines](size_t i) { return first[i].line + lines; },
                        at_, at == 0 && end == run.rows ? &run.records : nullptr);
        at = end;
      }
      row += run.rows;
    }
  }
  int Finish() override { return import_.Finish(); }

 private:
  const Columns at_;
  const size_t columns_;
  const Vocabulary& vocabulary_;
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

// The table is read in parts of about this many bytes, side by side, each
// cut where a row starts; the rows are taken in the table's order.
constexpr size_t kPartBytes = 64 * 1024, kPartsAThread = 8;

int ImportTable(const ImportOptions& options, const CommandIo& io, std::istream* input) {
  KeepFreedMemory();
  if (!options.dryRun) ReserveRoomForCopies();
  TableStream table;
  if (!table.Open("import", options.table, io, input)) return 1;
  // A dry run changes nothing, not even by leaving a lock file behind.
  std::optional<DirectoryLock> lock;
  if (!options.dryRun && !(lock = LockCollection(io.directory, io.err))) return 1;
  DiskServices disk(io.directory);
  Vocabulary vocabulary;
  if (!ReadVocabularyFor("import", disk, io, VocabularyHint::kInit, vocabulary)) return 1;
  auto csvError = [&](const std::string& error) {
    io.err << "stackwise import: " << EscapedText(options.table) << ": " << error << "; nothing imported\n";
    return 1;
  };
  const TableSource source{[&](std::string& into, size_t most) { return table.ReadOn(into, most); },
                           [&] { return table.AtEnd(); }};
  auto readFault = [&] {
    io.err << "stackwise import: " << EscapedText(options.table) << ": cannot be read (" << table.Fault() << ")\n";
    return 1;
  };

  // The header first, a line at a time, then any rows of its part.
  std::unique_ptr<RowImport> rows;
  std::unique_ptr<PartReader> headRows;
  PartRows head;
  bool headerRead = false, refused = false;
  csv::Reader reader([&](const csv::RowView& row) {
    if (refused) return;
    if (headerRead) {
      headRows->Read(row, head);
      return;
    }
    headerRead = true;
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
      rows = std::make_unique<RecordImport<SetRecord, SetColumns>>(SetColumns::Of(columns), row.fields.size(),
                                                                    disk, options, io, vocabulary);
    } else {
      rows = std::make_unique<RecordImport<CardRecord, CardColumns>>(
          CardColumns::Of(columns, vocabulary), row.fields.size(), disk, options, io, vocabulary);
    }
    headRows = rows->NewReader();
  });
  const size_t partBytes = std::max<size_t>(1, options.partBytes > 0 ? options.partBytes : kPartBytes);
  TablePart first;  // what was read past the header's rows
  size_t headEnd = 0;  // where the header's rows end in the table
  TableRead read = ReadHead(source, reader, [&] { return headerRead; }, partBytes, first, headEnd);
  if (read == TableRead::kFaulted) return readFault();
  // Without rows to take, the rest is only checked for being CSV.
  if (read == TableRead::kRead && (refused || first.bytes.empty())) read = ReadRest(source, reader, first, partBytes);
  if (read == TableRead::kFaulted) return readFault();
  const bool parsed = read == TableRead::kRead;
  if (rows) rows->Take(head, 0);
  if (!parsed) return csvError(reader.Error());
  if (refused) {
    io.err << "stackwise import: nothing imported\n";
    return 1;
  }
  if (!headerRead) {
    io.err << "stackwise import: " << EscapedText(options.table) << ": no header row\n";
    return 1;
  }

  // The other parts are read side by side, each by a reader of its own.
  const size_t length = std::max(table.Length(), headEnd + first.bytes.size()) - headEnd;
  // A thread for every so many parts: a shorter table is read here sooner
  // than threads would start.
  const size_t threads = std::min({SpareProcessors(), kMostThreads, (length / partBytes + 1) / kPartsAThread});
  // A reader for each thread, made here: each copies the vocabulary.
  std::vector<std::unique_ptr<PartReader>> readers(threads + 1);
  for (auto& slotReader : readers) slotReader = rows->NewReader();
  const PartsRead parts = ReadTableParts<PartRows>(
      source, first, length, partBytes, threads, 2 * (threads + 1), reader.NextRowLine(),
      {[&](const csv::RowView& row, size_t slot, PartRows& into) { readers[slot]->Read(row, into); },
       [&](size_t slot, PartRows& into) { readers[slot]->End(into); },
       [&](PartRows& taken, int lines) { rows->Take(taken, lines); }});
  if (parts.faulted) return readFault();
  if (!parts.error.empty()) return csvError(parts.error);
  return rows->Finish();
}

}  // namespace sw::interchange
