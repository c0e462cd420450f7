// stackwise wants: the cards still missing from the sets being built (set
// records with quantity 0), by the card files that hold the set's cards.
#include <map>
#include <optional>
#include <set>

#include "text/convert.h"
#include "interchange/collection_lists.h"
#include "interchange/command_steps.h"
#include "interchange/commands.h"
#include "interchange/json_output.h"
#include "data/csv_table.h"
#include "interchange/history_record.h"
#include "interchange/checklists.h"

namespace sw::interchange {

namespace {

// The name the checklist gives a card (UTF-8), or "".
std::string NameOf(const Checklist* names, int card) {
  // Without a checklist, or with a card that is not on it, the answer is an empty name, which
  // callers treat as unknown.
  const ChecklistEntry* entry = names ? names->Find(card) : nullptr;
  return entry ? TableText(PlayerName(*entry)) : "";
}

// The missing cards of one set: their numbers folded into ranges, or with
// --names and a checklist one line each with the name the checklist gives.
void ShowMissing(const std::vector<int>& missing, const Checklist* names, std::ostream& out) {
  // A complete set takes this way even with a checklist, so that it says "none" instead of
  // printing nothing.
  if (names == nullptr || missing.empty()) {
    out << "  missing: " << (missing.empty() ? "none" : FoldedRanges(missing)) << "\n";
    return;
  }
  for (int card : missing) {
    std::string name = NameOf(names, card);
    out << RightAligned(std::to_string(card), 3) << (name.empty() ? "" : "  " + name) << "\n";
  }
}

}  // namespace

// Lists in two passes: first the sets FindWantedSets returns, then, if asked, the checklists whose
// card file exists and was not covered by the first pass. Both passes feed the same three outputs.
// JSON and CSV are collected and written at the end, while the plain text goes out set by set.
int ListWants(const WantsOptions& options, const CommandIo& io) {
  DiskServices disk(io.directory);
  Vocabulary vocabulary;
  std::string onlyCode;
  if (!ReadVocabularyFor("wants", disk, io, VocabularyHint::kNone, vocabulary) ||
      !SelectTypeCode("wants", vocabulary, options.cardType, io, onlyCode))
    return 1;
  int status = 0;
  // Both passes ask this one object what is owned.
  OwnedCards owned(disk);
  owned.SayUnreadFiles("wants", io.err, status);
  std::vector<WantedSet> wanted = FindWantedSets(disk, vocabulary, onlyCode, owned, "wants", io.err, status);
  csv::Writer table;
  std::vector<std::string> header{"card_type", "manufacturer", "year", "set_note", "card_number"};
  // The rows add their name under the same option, so header and rows keep the same number of
  // columns.
  if (options.names) header.push_back("name");
  if (options.csv) table.AddRow(header);
  // The checklists that name the missing cards, by card file.
  std::map<std::string, std::optional<Checklist>> checklists;
  auto checklistOf = [&](const std::string& file) -> const Checklist* {
    if (!options.names || file.empty()) return nullptr;
    // The slot is made before the file is read, so a checklist that cannot be read or does not
    // exist stays empty and is not tried again for the next set of the same file.
    auto [at, fresh] = checklists.try_emplace(file);
    if (fresh) {
      try {
        // Names are an extra: a Failure thrown while reading is dropped, and the set is still
        // listed, with numbers alone.
        DiskServices::FailuresThrown thrown(disk);
        if (auto read = ReadChecklistOf(disk, file, vocabulary.FieldNames())) at->second = std::move(read->checklist);
      } catch (const Failure&) {
      }
    }
    // The pointer stays good while more checklists are added, because a std::map does not move its
    // elements.
    return at->second ? &*at->second : nullptr;
  };
  // One row per missing card, each repeating the set's columns; a complete set therefore adds no
  // row to the CSV.
  auto addRows = [&](const std::vector<int>& missing, const std::vector<std::string>& set, const Checklist* names) {
    for (int card : missing) {
      std::vector<std::string> row = set;
      row.push_back(std::to_string(card));
      if (options.names) row.push_back(NameOf(names, card));
      table.AddRow(row);
    }
  };
  // Filled by the first pass and looked up by the second, so that a set with both a record and a
  // checklist is not listed twice.
  std::set<std::string> built;  // the card files of the sets being built
  int building = 0;
  Json sets = Json::array();
  // A set of the JSON document; with --names the missing cards' names.
  auto addJson = [&](Json set, const std::vector<int>& missing, int have, int size, const Checklist* names) {
    // Adds the common fields to the object the caller began, so both kinds of set share them while
    // each keeps its own descriptive fields.
    set.update(Json{{"owned", have}, {"size", size}, {"missing", missing}});
    if (options.names) {
      // An object from the start, so that a set without known names gets {} and not null.
      Json named = Json::object();
      for (int card : missing)
        if (std::string name = NameOf(names, card); !name.empty()) named[std::to_string(card)] = name;
      set["names"] = std::move(named);
    }
    sets.push_back(std::move(set));
  };
  for (const WantedSet& set : wanted) {
    // Counted for all outputs, though the message at the end that depends on it belongs to the
    // plain text.
    ++building;
    built.insert(set.cardFile);
    const Checklist* names = checklistOf(set.cardFile);
    if (options.json) {
      addJson({{"card_type", set.type}, {"manufacturer", Trim(set.manufacturer)}, {"year", Trim(set.year)},
               {"set_note", Trim(set.note)}, {"first", set.first}, {"last", set.last}},
              set.missing, set.Have(), set.Size(), names);
      continue;
    }
    if (options.csv) {
      addRows(set.missing, {set.type, set.manufacturer, set.year, set.note}, names);
      continue;
    }
    io.out << set.type << "  " << set.manufacturer << "  " << set.year;
    if (!set.note.empty()) io.out << "  " << set.note;
    io.out << "  " << set.first << "-" << set.last << ": " << set.Have() << " of " << set.Size() << " owned ("
           << set.PercentOwned() << "%)\n";
    ShowMissing(set.missing, names, io.out);
  }
  // A checklist whose card file is there is a set being built too.
  if (options.checklists) {
    for (const ChecklistFile& list : ReadChecklists(disk, vocabulary, onlyCode)) {
      if (built.count(UpperCase(list.cardFile.name)) > 0 || !disk.FileExists(list.cardFile.name)) continue;
      // An empty checklist must be skipped: further down its size is a divisor and its first and
      // last entries are read.
      if (list.read.checklist.Size() == 0) continue;
      ++building;
      std::set<int> own = owned.OfSet(vocabulary.CardTypeOrCode(list.cardFile.typeCode),
                                      ManufacturerOfCode(vocabulary, list.cardFile.manufacturerCode),
                                      list.cardFile.YearColumn());
      std::vector<int> missing;
      for (const auto& [card, entry] : list.read.checklist.entries)
        if (!own.count(card)) missing.push_back(card);
      // The checklist is already in memory here, so the lookup by card file above is not needed.
      const Checklist* names = options.names ? &list.read.checklist : nullptr;
      const int size = static_cast<int>(list.read.checklist.Size());
      // Counted from the checklist, not from the owned cards, so an owned card that is not on the
      // list does not raise the figure. With cards 1 to 5 listed and 1, 2 and 99 owned, 3 are
      // missing and 2 of 5 are owned, 40%.
      const int have = size - static_cast<int>(missing.size());
      if (options.json) {
        addJson({{"card_type", list.cardType}, {"manufacturer", list.manufacturer},
                 {"year", list.cardFile.YearColumn()}, {"set_note", ""}, {"checklist", list.name},
                 {"first", list.read.checklist.entries.begin()->first},
                 {"last", list.read.checklist.entries.rbegin()->first}},
                missing, have, size, names);
        continue;
      }
      if (options.csv) {
        addRows(missing, {list.cardType, list.manufacturer, list.cardFile.YearColumn(), ""}, names);
        continue;
      }
      // The division rounds down, so 199 of 200 shows 99% and 100% means that nothing is missing.
      io.out << list.cardType << "  " << list.manufacturer << "  " << list.cardFile.YearColumn() << "  checklist "
             << list.name << ": " << have << " of " << size << " owned (" << have * 100 / size << "%)\n";
      ShowMissing(missing, names, io.out);
    }
  }
  if (options.json) {
    // With no set at all this still writes a document, with an empty list, and returns before the
    // plain-text message.
    WriteJson(io.out, {{"sets", sets}});
    return status;
  }
  if (options.csv) io.out << table.Text();
  // Without a word an empty answer would read as "nothing is missing".
  if (building == 0 && !options.csv)
    io.out << "No set is being built: a set of quantity 0 in a set file (SETs in the selection) names "
              "the cards it wants.\n";
  return status;
}

}  // namespace sw::interchange
