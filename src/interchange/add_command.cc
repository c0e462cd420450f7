// stackwise add: a pack entered by its card numbers, one copy each, into
// the card file of a card type, manufacturer and year, new cards named from
// the set's checklist.
#include <iostream>
#include <optional>
#include <set>
#include <sstream>

#include "text/convert.h"
#include "data/checklist_file.h"
#include "data/naming.h"
#include "interchange/checklists.h"
#include "interchange/command_steps.h"
#include "interchange/commands.h"
#include "interchange/history_record.h"

namespace sw::interchange {

namespace {

constexpr const char* kCommand = "add";

std::string Counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The card numbers of the command line, "-" read from `input` a line at a
// time; false once the words that are no numbers have been said.
bool GatherNumbers(const AddOptions& options, const CommandIo& io, std::istream& input, std::vector<int>& numbers) {
  bool good = true;
  bool inputRead = false;
  for (const std::string& word : options.numbers) {
    std::string error;
    if (word != "-") {
      if (!ReadCardNumbers(word, numbers, error)) {
        io.err << "stackwise " << kCommand << ": " << error << "\n";
        good = false;
      }
      continue;
    }
    if (inputRead) continue;
    inputRead = true;
    std::string line;
    for (int number = 1; std::getline(input, line); ++number) {
      if (!ReadCardNumbers(line, numbers, error)) {
        io.err << "stackwise " << kCommand << ": standard input line " << number << ": " << error << "\n";
        good = false;
      }
    }
  }
  return good;
}

// The set the command names: the card type and manufacturer as the lists
// hold them, and the year as a table writes it ("1987", "RARE"); false once
// a name or year has been refused.
struct NamedSet {
  std::string cardType, manufacturer, yearColumn, file;
};
bool NameSet(const AddOptions& options, const Vocabulary& vocabulary, const CommandIo& io, NamedSet& set) {
  auto type = FileText(options.cardType);
  set.cardType = type ? vocabulary.FindCardType(*type) : "";
  auto maker = FileText(options.manufacturer);
  set.manufacturer = maker ? vocabulary.FindManufacturer(*maker) : "";
  std::string year = UpperCase(Trim(options.year));
  auto yearNumber = ParseWhole(year, 4);
  const CollectionLimits& limits = vocabulary.limits;
  if (year == "RR" || year == "RARE") {
    set.yearColumn = "RARE";
  } else if (yearNumber && limits.HoldsYear(*yearNumber)) {
    set.yearColumn = std::to_string(*yearNumber);
  }
  bool good = true;
  auto refuse = [&](const std::string& what) {
    io.err << "stackwise " << kCommand << ": " << what << "\n";
    good = false;
  };
  if (set.cardType.empty()) refuse("card type '" + options.cardType + "' is not in the card-type list");
  if (set.manufacturer.empty()) refuse("manufacturer '" + options.manufacturer + "' is not in the manufacturer list");
  if (set.yearColumn.empty())
    refuse("year '" + options.year + "' is not " + std::to_string(limits.firstYear) + " to " +
           std::to_string(limits.lastYear) + " or RR");
  if (good) set.file = DataFileFor(set.cardType, set.manufacturer, set.yearColumn);
  return good;
}

// The card file's records as they are, or the reason no copies may go in.
bool ReadCardFile(DiskServices& disk, const std::string& file, int capacity, std::vector<CardRecord>& cards,
                  std::string& problem) {
  if (!disk.FileExists(file)) return true;
  try {
    size_t rest = 0;
    cards = DecodeCards(ReadFileBytes(disk, file), &rest);
    if (rest != 0) problem = file + " ends in a partial record (see 'stackwise check')";
    if (static_cast<int>(cards.size()) > capacity)
      problem = file + " holds more cards than it may (see 'stackwise check')";
  } catch (const Failure& failure) {
    problem = file + " cannot be read (" + FailureWords(failure.code()) + ")";
  }
  return problem.empty();
}

// The checklist of the set, if it has one that can be read; false once the
// reason it cannot has been said.
bool ReadSetChecklist(DiskServices& disk, const std::string& file, const Vocabulary& vocabulary, const CommandIo& io,
                      std::optional<Checklist>& checklist) {
  const std::string name = ChecklistFileName(file);
  try {
    auto read = ReadChecklistOf(disk, file, vocabulary.FieldNames());
    if (!read) return true;
    if (!read->error.empty()) {
      io.err << "stackwise " << kCommand << ": " << name << ": " << read->error << " (see 'stackwise check')\n";
      return false;
    }
    if (!read->problems.empty())
      io.err << "stackwise " << kCommand << ": " << name << ": "
             << Counted(static_cast<int>(read->problems.size()), "row cannot", "rows cannot")
             << " be read and names no card (see 'stackwise check')\n";
    checklist = std::move(read->checklist);
    return true;
  } catch (const Failure& failure) {
    io.err << "stackwise " << kCommand << ": " << name << ": cannot be read (" << FailureWords(failure.code()) << ")\n";
    return false;
  }
}

// The copies going into one card file.
class Pack {
 public:
  Pack(std::vector<CardRecord> cards, const std::optional<Checklist>& checklist, const NamedSet& set, int capacity,
       bool force)
      : cards_(std::move(cards)), checklist_(checklist), set_(set), capacity_(capacity), force_(force),
        firstNew_(cards_.size()) {}

  // One copy of card `number`; the reason it cannot go in, or "".
  std::string Take(int number) {
    const ChecklistEntry* entry = checklist_ ? checklist_->Find(number) : nullptr;
    if (checklist_ && !entry && !force_)
      return "#" + std::to_string(number) + " is not in the checklist " + ChecklistFileName(set_.file) +
             " (--force adds it)";
    size_t at = CardOf(number, entry);
    if (at == cards_.size()) {
      if (static_cast<int>(cards_.size()) >= capacity_)
        return set_.file + " would hold more than " + std::to_string(capacity_) + " cards";
      cards_.push_back(NewCard(number, entry));
    }
    CardRecord& card = cards_[at];
    if (card.quantity >= 99)
      return "#" + std::to_string(number) + " " + TableText(PlayerName(card.initial, card.lastName)) +
             " has 99 copies already";
    ++card.quantity;
    ++copies_;
    if (added_.try_emplace(at, 0).second) order_.push_back(at);
    ++added_[at];
    return {};
  }

  const std::vector<CardRecord>& Cards() const { return cards_; }
  bool Changed() const { return copies_ > 0; }

  // The line of the file: "TOPSBSBL.D87  3 copies added to 2 cards, 1 new card".
  std::string Summary() const {
    int fresh = static_cast<int>(cards_.size() - firstNew_);
    return FixedText(set_.file, 14) + Counted(copies_, "copy", "copies") + " added to " +
           Counted(static_cast<int>(added_.size()), "card", "cards") + ", " + Counted(fresh, "new card", "new cards");
  }

  // One line per card that gets copies, as a dry run shows them.
  void Details(std::ostream& out) const {
    for (size_t at : order_) {
      const CardRecord& card = cards_[at];
      std::string name = TableText(PlayerName(card.initial, card.lastName));
      out << "  " << RightAligned(std::to_string(card.number), 3) << (name.empty() ? "" : "  " + name) << "  +"
          << added_.at(at) << (at >= firstNew_ ? " (new card)" : "") << "\n";
    }
  }

 private:
  // The first card of the number whose name is the checklist's, or the
  // first of the number when the checklist does not name it; size() when
  // there is none.
  size_t CardOf(int number, const ChecklistEntry* entry) const {
    for (size_t at = 0; at < cards_.size(); ++at)
      if (cards_[at].number == number && (!entry || NamedAlike(cards_[at], *entry))) return at;
    return cards_.size();
  }

  CardRecord NewCard(int number, const ChecklistEntry* entry) const {
    CardRecord card;
    card.manufacturer = FixedText(UpperCase(set_.manufacturer), 12);
    card.number = static_cast<int16_t>(number);
    if (entry) {
      card.initial = entry->initial;
      card.lastName = entry->lastName;
      card.userFields = entry->userFields;
    }
    return card;
  }

  std::vector<CardRecord> cards_;
  const std::optional<Checklist>& checklist_;
  const NamedSet& set_;
  const int capacity_;
  const bool force_;
  const size_t firstNew_;  // the cards from here on are new
  int copies_ = 0;
  std::map<size_t, int> added_;  // copies by card
  std::vector<size_t> order_;    // the cards in the order they got their first copy
};

std::string EncodeCards(const std::vector<CardRecord>& cards) {
  std::string bytes;
  bytes.reserve(cards.size() * kCardRecordBytes);
  for (const CardRecord& card : cards) {
    auto encoded = card.Encode();
    bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
  }
  return bytes;
}

}  // namespace

int AddCopies(const AddOptions& options, const CommandIo& io, std::istream* input) {
  std::vector<int> numbers;
  if (!GatherNumbers(options, io, input ? *input : std::cin, numbers)) {
    io.err << "stackwise " << kCommand << ": nothing added\n";
    return 1;
  }
  std::optional<DirectoryLock> lock;
  if (!options.dryRun && !(lock = LockCollection(io.directory, io.err))) return 1;
  DiskServices disk(io.directory);
  Vocabulary vocabulary;
  NamedSet set;
  if (!ReadVocabularyFor(kCommand, disk, io, VocabularyHint::kInit, vocabulary) ||
      !NameSet(options, vocabulary, io, set))
    return 1;
  if (numbers.empty()) {
    io.out << "No card numbers: nothing added.\n";
    return 0;
  }
  const int capacity = vocabulary.limits.cardsPerFile;
  std::vector<CardRecord> cards;
  std::string problem;
  std::optional<Checklist> checklist;
  if (!ReadCardFile(disk, set.file, capacity, cards, problem)) {
    io.err << "stackwise " << kCommand << ": " << problem << "; nothing added\n";
    return 1;
  }
  if (!ReadSetChecklist(disk, set.file, vocabulary, io, checklist)) return 1;
  Pack pack(std::move(cards), checklist, set, capacity, options.force);
  int refused = 0;
  for (int number : numbers) {
    std::string why = pack.Take(number);
    if (why.empty()) continue;
    io.err << "stackwise " << kCommand << ": " << why << "\n";
    ++refused;
  }
  if (options.dryRun) pack.Details(io.out);
  io.out << pack.Summary() << "\n";
  if (refused > 0) {
    io.out << "Nothing written: " << Counted(refused, "number", "numbers") << " refused.\n";
    return 1;
  }
  if (!MayWriteRows(options.dryRun, false, 0, io.out) || !pack.Changed()) return 0;
  auto file = ParseDataFileName(set.file);
  FileValues values = CardFileValues(set.file, file ? CardTypeText(vocabulary, *file) : "", pack.Cards());
  return SaveDataFiles(kCommand, disk, {{set.file, EncodeCards(pack.Cards())}}, {values}, io) ? 0 : 1;
}

}  // namespace sw::interchange
