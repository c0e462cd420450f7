// stackwise wants: the cards still missing from the sets being built (set
// records with quantity 0), by the card files that hold the set's cards.
#include <map>
#include <set>

#include "text/convert.h"
#include "interchange/command_steps.h"
#include "interchange/commands.h"
#include "data/csv_table.h"
#include "interchange/history_record.h"

namespace sw::interchange {

namespace {

// The card numbers held with a quantity of 1 or more, per data file and
// manufacturer; each file is read once.
class OwnedCards {
 public:
  OwnedCards(DiskServices& disk, std::ostream& err) : disk_(disk), err_(err) {
    for (const DataFileName& file : ListDataFiles(disk, false)) names_[UpperCase(file.name)] = file;
  }

  // The numbers of `file` owned; in a Mixed file only those of `maker`
  // (capitals, trimmed) count.
  const std::set<int>& Of(const std::string& file, const std::string& maker) {
    auto& owned = owned_[{file, maker}];
    if (owned) return *owned;
    owned.emplace();
    auto found = names_.find(file);
    if (found == names_.end()) return *owned;
    auto& records = Read(found->second);
    for (const CardRecord& card : records)
      if (card.quantity >= 1 && (!found->second.IsMixed() || UpperCase(Trim(card.manufacturer)) == maker))
        owned->insert(card.number);
    return *owned;
  }

  // Whether every card file looked at was read whole.
  bool Whole() const { return whole_; }

 private:
  const std::vector<CardRecord>& Read(const DataFileName& file) {
    auto& records = records_[file.name];
    if (records) return *records;
    FileRecords<CardRecord> read = ReadCards(disk_, file);
    if (!read.problem.empty()) {
      err_ << "stackwise wants: " << UpperCase(file.name) << ": " << read.problem << "\n";
      whole_ = false;
    }
    records = std::move(read.records);
    return *records;
  }

  DiskServices& disk_;
  std::ostream& err_;
  bool whole_ = true;
  std::map<std::string, DataFileName> names_;
  std::map<std::string, std::optional<std::vector<CardRecord>>> records_;
  std::map<std::pair<std::string, std::string>, std::optional<std::set<int>>> owned_;
};

// "1, 4-10, 12" for the numbers in order.
std::string FoldedRanges(const std::vector<int>& numbers) {
  std::string text;
  for (size_t i = 0; i < numbers.size();) {
    size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!text.empty()) text += ", ";
    text += std::to_string(numbers[i]);
    if (j > i) text += "-" + std::to_string(numbers[j]);
    i = j + 1;
  }
  return text;
}

// The data file of a set's year ("1989", "RARE") for a manufacturer, or for
// the Mixed cards when `maker` is empty.
std::string YearFile(const std::string& type, const std::string& maker, const std::string& year) {
  if (year == "RARE") return DataFileFor(type, maker, year);
  auto number = ParseWhole(year, 4);
  return number ? DataFileFor(type, maker, std::to_string(*number)) : "";
}

}  // namespace

int ListWants(const WantsOptions& options, const CommandIo& io) {
  DiskServices disk(io.directory);
  Vocabulary vocabulary;
  std::string onlyCode;
  if (!ReadVocabularyFor("wants", disk, io, VocabularyHint::kNone, vocabulary) ||
      !SelectTypeCode("wants", vocabulary, options.cardType, io, onlyCode))
    return 1;
  OwnedCards owned(disk, io.err);
  csv::Writer table;
  if (options.csv) table.AddRow({"card_type", "manufacturer", "year", "set_note", "card_number"});
  int status = 0;
  int building = 0;
  ForEachSetFile(disk, onlyCode, [&](const FileRecords<SetRecord>& read) {
    if (!read.problem.empty()) {
      io.err << "stackwise wants: " << UpperCase(read.file.name) << ": " << read.problem << "\n";
      status = 1;
    }
    std::string type = vocabulary.CardTypeOrCode(read.file.typeCode);
    long number = 0;
    for (const SetRecord& set : read.records) {
      ++number;
      if (set.quantity != 0) continue;
      auto first = ParseWhole(set.firstNumber, 3);
      auto last = ParseWhole(set.lastNumber, 3);
      if (!first || !last || *first > *last) {
        io.err << "stackwise wants: " << UpperCase(read.file.name) << " record " << number << ": the range '"
               << TableText(Trim(set.firstNumber)) << "' to '" << TableText(Trim(set.lastNumber))
               << "' is not one of card numbers; skipped\n";
        continue;
      }
      ++building;
      std::string maker = UpperCase(Trim(set.manufacturer));
      std::string year = UpperCase(Trim(set.year));
      const std::set<int>& own = owned.Of(YearFile(type, maker, year), maker);
      const std::set<int>& mixed = owned.Of(YearFile(type, "", year), maker);
      std::vector<int> missing;
      for (int card = *first; card <= *last; ++card)
        if (!own.count(card) && !mixed.count(card)) missing.push_back(card);
      const int size = *last - *first + 1;
      const int have = size - static_cast<int>(missing.size());
      if (options.csv) {
        for (int card : missing)
          table.AddRow({TableText(type), TableText(set.manufacturer), TableText(set.year), TableText(set.note),
                        std::to_string(card)});
        continue;
      }
      io.out << TableText(type) << "  " << TableText(set.manufacturer) << "  " << TableText(set.year);
      if (!Trim(set.note).empty()) io.out << "  " << TableText(set.note);
      io.out << "  " << *first << "-" << *last << ": " << have << " of " << size << " owned ("
             << have * 100 / size << "%)\n";
      io.out << "  missing: " << (missing.empty() ? "none" : FoldedRanges(missing)) << "\n";
    }
  });
  if (options.csv) io.out << table.Text();
  // Without a word an empty answer would read as "nothing is missing".
  if (building == 0 && !options.csv)
    io.out << "No set is being built: a set of quantity 0 in a set file (SETs in the selection) names "
              "the cards it wants.\n";
  return owned.Whole() ? status : 1;
}

}  // namespace sw::interchange
