// stackwise wants: the cards still missing from the sets being built (set
// records with quantity 0), by the card files that hold the set's cards.
#include <map>
#include <set>

#include "text/convert.h"
#include "interchange/command_steps.h"
#include "interchange/commands.h"
#include "data/csv_table.h"
#include "interchange/history_record.h"
#include "interchange/checklists.h"

namespace sw::interchange {

namespace {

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

// The missing cards of one set: their numbers folded into ranges, or with
// --names and a checklist one line each with the name the checklist gives.
void ShowMissing(const std::vector<int>& missing, const Checklist* names, std::ostream& out) {
  if (names == nullptr || missing.empty()) {
    out << "  missing: " << (missing.empty() ? "none" : FoldedRanges(missing)) << "\n";
    return;
  }
  for (int card : missing) {
    const ChecklistEntry* entry = names->Find(card);
    std::string name = entry ? TableText(PlayerName(*entry)) : "";
    out << RightAligned(std::to_string(card), 3) << (name.empty() ? "" : "  " + name) << "\n";
  }
}

std::string NameOf(const Checklist* names, int card) {
  const ChecklistEntry* entry = names ? names->Find(card) : nullptr;
  return entry ? TableText(PlayerName(*entry)) : "";
}

}  // namespace

int ListWants(const WantsOptions& options, const CommandIo& io) {
  DiskServices disk(io.directory);
  Vocabulary vocabulary;
  std::string onlyCode;
  if (!ReadVocabularyFor("wants", disk, io, VocabularyHint::kNone, vocabulary) ||
      !SelectTypeCode("wants", vocabulary, options.cardType, io, onlyCode))
    return 1;
  OwnedCards owned(disk);
  csv::Writer table;
  std::vector<std::string> header{"card_type", "manufacturer", "year", "set_note", "card_number"};
  if (options.names) header.push_back("name");
  if (options.csv) table.AddRow(header);
  // The checklists that name the missing cards, by card file.
  std::map<std::string, std::optional<Checklist>> checklists;
  auto checklistOf = [&](const std::string& file) -> const Checklist* {
    if (!options.names || file.empty()) return nullptr;
    auto [at, fresh] = checklists.try_emplace(file);
    if (fresh) {
      try {
        DiskServices::FailuresThrown thrown(disk);
        if (auto read = ReadChecklistOf(disk, file, vocabulary.FieldNames())) at->second = std::move(read->checklist);
      } catch (const Failure&) {
      }
    }
    return at->second ? &*at->second : nullptr;
  };
  auto addRows = [&](const std::vector<int>& missing, const std::vector<std::string>& set, const Checklist* names) {
    for (int card : missing) {
      std::vector<std::string> row = set;
      row.push_back(std::to_string(card));
      if (options.names) row.push_back(NameOf(names, card));
      table.AddRow(row);
    }
  };
  std::set<std::string> built;  // the card files of the sets being built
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
      built.insert(YearFile(type, maker, year));
      const Checklist* names = checklistOf(YearFile(type, maker, year));
      const std::set<int>& own = owned.Of(YearFile(type, maker, year), maker);
      const std::set<int>& mixed = owned.Of(YearFile(type, "", year), maker);
      std::vector<int> missing;
      for (int card = *first; card <= *last; ++card)
        if (!own.count(card) && !mixed.count(card)) missing.push_back(card);
      const int size = *last - *first + 1;
      const int have = size - static_cast<int>(missing.size());
      if (options.csv) {
        addRows(missing, {TableText(type), TableText(set.manufacturer), TableText(set.year), TableText(set.note)},
                names);
        continue;
      }
      io.out << TableText(type) << "  " << TableText(set.manufacturer) << "  " << TableText(set.year);
      if (!Trim(set.note).empty()) io.out << "  " << TableText(set.note);
      io.out << "  " << *first << "-" << *last << ": " << have << " of " << size << " owned ("
             << have * 100 / size << "%)\n";
      ShowMissing(missing, names, io.out);
    }
  });
  // A checklist whose card file is there is a set being built too.
  if (options.checklists) {
    for (const ChecklistFile& list : ReadChecklists(disk, vocabulary, onlyCode)) {
      if (built.count(UpperCase(list.cardFile.name)) > 0 || !disk.FileExists(list.cardFile.name)) continue;
      if (list.read.checklist.Size() == 0) continue;
      ++building;
      std::set<int> own = owned.OfSet(vocabulary.CardTypeOrCode(list.cardFile.typeCode),
                                      ManufacturerOfCode(vocabulary, list.cardFile.manufacturerCode),
                                      list.cardFile.YearColumn());
      std::vector<int> missing;
      for (const auto& [card, entry] : list.read.checklist.entries)
        if (!own.count(card)) missing.push_back(card);
      const Checklist* names = options.names ? &list.read.checklist : nullptr;
      if (options.csv) {
        addRows(missing, {list.cardType, list.manufacturer, list.cardFile.YearColumn(), ""}, names);
        continue;
      }
      const int size = static_cast<int>(list.read.checklist.Size());
      const int have = size - static_cast<int>(missing.size());
      io.out << list.cardType << "  " << list.manufacturer << "  " << list.cardFile.YearColumn() << "  checklist "
             << list.name << ": " << have << " of " << size << " owned (" << have * 100 / size << "%)\n";
      ShowMissing(missing, names, io.out);
    }
  }
  if (options.csv) io.out << table.Text();
  // Without a word an empty answer would read as "nothing is missing".
  if (building == 0 && !options.csv)
    io.out << "No set is being built: a set of quantity 0 in a set file (SETs in the selection) names "
              "the cards it wants.\n";
  return status;
}

}  // namespace sw::interchange
