// stackwise wants: the cards still missing from the sets being built (set
// records with quantity 0), by the card files that hold the set's cards.
#include "text/convert.h"
#include "interchange/collection_lists.h"
#include "interchange/command_steps.h"
#include "interchange/commands.h"
#include "data/csv_table.h"
#include "interchange/history_record.h"

namespace sw::interchange {

int ListWants(const WantsOptions& options, const CommandIo& io) {
  DiskServices disk(io.directory);
  Vocabulary vocabulary;
  std::string onlyCode;
  if (!ReadVocabularyFor("wants", disk, io, VocabularyHint::kNone, vocabulary) ||
      !SelectTypeCode("wants", vocabulary, options.cardType, io, onlyCode))
    return 1;
  int status = 0;
  std::vector<WantedSet> wanted = FindWantedSets(disk, vocabulary, onlyCode, "wants", io.err, status);
  csv::Writer table;
  if (options.csv) table.AddRow({"card_type", "manufacturer", "year", "set_note", "card_number"});
  for (const WantedSet& set : wanted) {
    if (options.csv) {
      for (int card : set.missing)
        table.AddRow({set.type, set.manufacturer, set.year, set.note, std::to_string(card)});
      continue;
    }
    io.out << set.type << "  " << set.manufacturer << "  " << set.year;
    if (!set.note.empty()) io.out << "  " << set.note;
    io.out << "  " << set.first << "-" << set.last << ": " << set.Have() << " of " << set.Size() << " owned ("
           << set.PercentOwned() << "%)\n";
    io.out << "  missing: " << (set.missing.empty() ? "none" : FoldedRanges(set.missing)) << "\n";
  }
  if (options.csv) io.out << table.Text();
  // Without a word an empty answer would read as "nothing is missing".
  if (wanted.empty() && !options.csv)
    io.out << "No set is being built: a set of quantity 0 in a set file (SETs in the selection) names "
              "the cards it wants.\n";
  return status;
}

}  // namespace sw::interchange
