/*
 * Turns a collection's card and set files into three results: tallies per file and card type, the
 * numbers that unfinished sets lack, and the copies beyond a kept count. Problems go to `err`
 * while the walk goes on. The summary gathers file names first and reads the files afterwards,
 * since its lines are grouped by card type; the other two collect their results in a callback run
 * per file. Incomplete input shows in the summary's `whole`, and in `status` for the others, which
 * set it to 1 but never clear it, so the caller must initialise it.
 */
#include "interchange/collection_lists.h"

#include <algorithm>
#include <map>
#include <set>

#include "text/convert.h"
#include "data/collection_limits.h"
#include "interchange/checklists.h"

namespace sw::interchange {

CollectionSummary SummarizeFiles(DiskServices& disk, const Vocabulary& vocabulary, const std::string& onlyCode,
                                 const char* command, std::ostream& err, const CardFileVisit& visit) {
  // Card types in the order of their codes' first place in the list.
  std::vector<std::string> codes;
  // Both maps are keyed by type code. Looking up a code that has files of one kind only creates an
  // empty list for the other, so the loops below need no separate check.
  std::map<std::string, std::vector<std::string>> cardFiles, setFiles;
  bool leftOut = false;
  for (bool sets : {false, true}) {
    for (const DataFileName& file : ListDataFiles(disk, sets)) {
      if (!onlyCode.empty() && file.typeCode != onlyCode) continue;
      std::string outside = OutsideLimits(file, vocabulary.limits);
      // A file outside the limits is never opened. Its code is not noted either, so a type whose
      // files are all left out gets no lines, not even a total of 0.
      if (!outside.empty()) {
        err << "stackwise " << command << ": " << UpperCase(file.name) << ": " << outside << "; left out\n";
        leftOut = true;
        continue;
      }
      if (std::find(codes.begin(), codes.end(), file.typeCode) == codes.end()) codes.push_back(file.typeCode);
      (sets ? setFiles : cardFiles)[file.typeCode].push_back(file.name);
    }
  }
  // The sort decides the order of the types in the result, whatever order the files were found in.
  std::sort(codes.begin(), codes.end());
  CollectionSummary summary;
  summary.whole = !leftOut;
  auto line = [&](const std::string& type, const std::string& file, const Tally& tally) {
    summary.lines.push_back({type, file, tally});
  };
  Tally allCards, allSets;
  // Counts a file into its own tally and, card by card, into the running one.
  auto countFile = [&](const std::string& name, const std::string& type, bool sets, Tally& tally,
                       Tally& running) {
    auto file = ParseDataFileName(name);
    auto count = [&](const auto& read) {
      // Records read before a problem still count; the tally is then partial and `whole` says so.
      for (const auto& record : read.records) tally.Count(record), running.Count(record);
      if (read.problem.empty()) return;
      err << "stackwise " << command << ": " << name << ": " << read.problem << "\n";
      summary.whole = false;
    };
    if (sets) {
      count(ReadSets(disk, *file));
      return;
    }
    FileRecords<CardRecord> read = ReadCards(disk, *file);
    count(read);
    // Only card files are passed on, also when they were read in part, so a visitor must look at
    // `read.problem` itself if that matters to it.
    if (visit) visit(read, type);
  };
  for (const std::string& code : codes) {
    std::string type = vocabulary.CardTypeOrCode(code);
    // The MASTER REPORT's order: the rare cards, then year by year.
    std::vector<std::string> names = cardFiles[code];
    SortBySearchOrder(names, vocabulary.limits);
    Tally cards, sets;
    for (const std::string& name : names) {
      Tally file;
      countFile(name, type, false, file, cards);
      line(type, UpperCase(name), file);
    }
    if (!names.empty()) line(type, "cards", cards);
    for (const std::string& name : setFiles[code]) {
      Tally file;
      countFile(name, type, true, file, sets);
      line(type, UpperCase(name), file);
    }
    if (!setFiles[code].empty()) line(type, "sets", sets);
    Tally total = cards;
    total.Add(sets);
    line(type, "total", total);
    allCards.Add(cards);
    allSets.Add(sets);
  }
  Tally all = allCards;
  all.Add(allSets);
  // These three lines are written even when no file was found, with zero tallies.
  line("Collection", "cards", allCards);
  line("Collection", "sets", allSets);
  line("Collection", "total", all);
  return summary;
}

namespace {

// The data file of a set's year ("1989", "RARE") for a manufacturer, or for
// the Mixed cards when `maker` is empty.
std::string YearFile(const std::string& type, const std::string& maker, const std::string& year) {
  if (year == "RARE") return DataFileFor(type, maker, year);
  auto number = ParseWhole(year, 4);
  // A year that does not parse gives an empty name, which the callers pass on like any other.
  return number ? DataFileFor(type, maker, std::to_string(*number)) : "";
}

}  // namespace

// Needs ascending numbers. For 1, 4, 5, 6, 12 the inner loop carries j from the 4 to the 6, giving
// "1, 4-6, 12". A repeated number starts a new run, and an empty list gives an empty text.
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

std::vector<WantedSet> FindWantedSets(DiskServices& disk, const Vocabulary& vocabulary, const std::string& onlyCode,
                                      OwnedCards& owned, const char* command, std::ostream& err, int& status) {
  std::vector<WantedSet> wanted;
  ForEachSetFile(disk, onlyCode, [&](const FileRecords<SetRecord>& read) {
    if (!read.problem.empty()) {
      err << "stackwise " << command << ": " << UpperCase(read.file.name) << ": " << read.problem << "\n";
      status = 1;
    }
    std::string type = vocabulary.CardTypeOrCode(read.file.typeCode);
    long number = 0;
    for (const SetRecord& set : read.records) {
      // Counted before any record is skipped, so the number in a message is the record's place in
      // its file, from 1.
      ++number;
      if (set.quantity != 0) continue;
      auto first = ParseWhole(set.firstNumber, 3);
      auto last = ParseWhole(set.lastNumber, 3);
      // Keeps WantedSet::Size at 1 or more: a range of 50 to 49 would make it 0, and PercentOwned
      // divides by it.
      if (!first || !last || *first > *last) {
        err << "stackwise " << command << ": " << UpperCase(read.file.name) << " record " << number
            << ": the range '" << TableText(Trim(set.firstNumber)) << "' to '" << TableText(Trim(set.lastNumber))
            << "' is not one of card numbers; skipped\n";
        continue;
      }
      // The trimmed capitals serve the lookup; the result keeps the record's own spelling.
      std::string maker = UpperCase(Trim(set.manufacturer));
      std::string year = UpperCase(Trim(set.year));
      const std::set<int>& own = owned.Of(YearFile(type, maker, year), maker);
      const std::set<int>& mixed = owned.Of(YearFile(type, "", year), maker);
      WantedSet want{TableText(type), TableText(set.manufacturer), TableText(set.year), TableText(set.note),
                     read.file.typeCode, YearFile(type, maker, year), *first, *last, {}};
      // With a range of 1 to 5, cards 1 and 2 in the maker's file and 4 in the Mixed one, 3 and 5
      // are missing: 3 of 5 owned, 60 percent. A set that lacks nothing is still listed.
      for (int card = *first; card <= *last; ++card)
        if (!own.count(card) && !mixed.count(card)) want.missing.push_back(card);
      wanted.push_back(std::move(want));
    }
  });
  return wanted;
}

std::vector<Spare> FindSpareCopies(DiskServices& disk, const Vocabulary& vocabulary, const std::string& onlyCode,
                                   int keep, const char* command, std::ostream& err, int& status) {
  std::vector<Spare> spares;
  ForEachCardFile(disk, onlyCode, [&](const FileRecords<CardRecord>& read) {
    std::string outside = OutsideLimits(read.file, vocabulary.limits);
    // Being outside the limits takes precedence in the message and drops the file; a read problem
    // alone still lets the records that were read through.
    if (!outside.empty() || !read.problem.empty()) {
      err << "stackwise " << command << ": " << UpperCase(read.file.name) << ": "
          << (outside.empty() ? read.problem : outside) << "\n";
      status = 1;
      if (!outside.empty()) return;
    }
    std::string type = vocabulary.CardTypeOrCode(read.file.typeCode);
    for (const CardRecord& card : read.records) {
      // With `keep` 1, a card of quantity 4 and high price 2.50 has 3 spares worth 7.50.
      if (card.quantity <= keep) continue;
      int spare = card.quantity - keep;
      spares.push_back({card, read.file, type, spare, spare * CountedPrice(card.highValue)});
    }
  });
  // Stable, so cards of equal value stay in file and record order.
  std::stable_sort(spares.begin(), spares.end(), [](const Spare& a, const Spare& b) { return a.value > b.value; });
  return spares;
}

}  // namespace sw::interchange
