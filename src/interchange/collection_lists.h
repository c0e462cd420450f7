// What summary, wants and trades find in a collection, as data: the
// commands print it as their tables, the page shows it. Each says the
// problems it meets on `err` as "stackwise COMMAND: ..." and goes on.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "interchange/checklists.h"
#include "interchange/collection.h"

namespace sw::interchange {

// Records, copies and value of some records, summed as the File Info panel
// and the MASTER REPORT sum them: quantity times the high price (and, for
// the page, times the low price); a price that is no number counts 0.
struct Tally {
  long records = 0;
  long copies = 0;
  double lowValue = 0;
  double value = 0;

  template <typename Record>
  void Count(const Record& record) {
    ++records;
    copies += record.quantity;
    lowValue += record.quantity * CountedPrice(record.lowValue);
    value += record.quantity * CountedPrice(record.highValue);
  }
  void Add(const Tally& other) {
    records += other.records;
    copies += other.copies;
    lowValue += other.lowValue;
    value += other.value;
  }
};

// One line of the summary: a data file (its name in capitals), or a card
// type's "cards", "sets" and "total", or the collection's (type
// "Collection"). `type` is the list's entry in code page 437.
struct SummaryLine {
  std::string type;
  std::string file;
  Tally tally;
  bool IsDataFile() const { return file != "cards" && file != "sets" && file != "total"; }
};

struct CollectionSummary {
  std::vector<SummaryLine> lines;
  bool whole = true;  // false when a file could not be read whole or was left out
};

// The card files read on the way, with the card type as the list names
// them (code page 437), for a caller that shows the cards too.
using CardFileVisit = std::function<void(const FileRecords<CardRecord>& read, const std::string& type)>;

// The summary's lines: per card type in the order of the codes, its card
// files (the rare cards, then year by year), their total, its set files,
// their total, the type's total; then the collection's cards, sets and
// total. Only the files of `onlyCode` unless it is empty; files outside the
// collection's limits are said and left out.
CollectionSummary SummarizeFiles(DiskServices& disk, const Vocabulary& vocabulary, const std::string& onlyCode,
                                 const char* command, std::ostream& err, const CardFileVisit& visit = {});

// A set being built (a set record of quantity 0) and the cards it lacks:
// texts in UTF-8, as a table shows them (and the card-type code of its set
// file, as data-file names hold it).
struct WantedSet {
  std::string type, manufacturer, year, note;
  std::string typeCode;
  std::string cardFile;  // the year's card file of the set's manufacturer (its checklist's)
  int first = 0, last = 0;
  std::vector<int> missing;  // in order

  int Size() const { return last - first + 1; }
  int Have() const { return Size() - static_cast<int>(missing.size()); }
  int PercentOwned() const { return Have() * 100 / Size(); }
};

// The sets being built of the set files (of `onlyCode` unless it is
// empty), in file and record order, with the numbers that no card of
// quantity 1 or more in the set's year file (or the Mixed one) holds. Sets
// whose range is no range of card numbers are said and skipped; `status`
// becomes 1 when a set file could not be read whole.
std::vector<WantedSet> FindWantedSets(DiskServices& disk, const Vocabulary& vocabulary, const std::string& onlyCode,
                                      OwnedCards& owned, const char* command, std::ostream& err, int& status);

// "1, 4-10, 12" for numbers in order.
std::string FoldedRanges(const std::vector<int>& numbers);

// The copies of a card beyond those kept.
struct Spare {
  CardRecord card;
  DataFileName file;
  std::string type;  // the card type as the list names it (code page 437)
  int spare = 0;
  double value = 0;  // spare times the high price
};

// The cards of more than `keep` copies in the card files (of `onlyCode`
// unless it is empty), highest spare value first. Files outside the limits
// are said and left out, files not read whole said; either sets `status` to 1.
std::vector<Spare> FindSpareCopies(DiskServices& disk, const Vocabulary& vocabulary, const std::string& onlyCode,
                                   int keep, const char* command, std::ostream& err, int& status);

}  // namespace sw::interchange
