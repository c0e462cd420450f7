// stackwise summary: cards, copies and value per file, card type and
// collection, summed as the File Info panel and the MASTER REPORT sum them.
#include <map>

#include "text/convert.h"
#include "interchange/collection.h"
#include "interchange/command_steps.h"
#include "interchange/commands.h"
#include "data/csv_table.h"
#include "data/collection_limits.h"

namespace sw::interchange {

namespace {

struct Tally {
  long records = 0;
  long copies = 0;
  double value = 0;

  template <typename Record>
  void Count(const Record& record) {
    ++records;
    copies += record.quantity;
    value += record.quantity * CountedPrice(record.highValue);
  }
  void Add(const Tally& other) {
    records += other.records;
    copies += other.copies;
    value += other.value;
  }
};

class SummaryTable {
 public:
  explicit SummaryTable(bool csv) : csv_(csv) {
    Row("card_type", "file", "records", "copies", "value");
  }
  void Line(const std::string& type, const std::string& file, const Tally& tally) {
    Row(type, file, std::to_string(tally.records), std::to_string(tally.copies), MoneyText(tally.value));
  }
  std::string Text() const { return csv_ ? writer_.Text() : text_; }

 private:
  void Row(const std::string& type, const std::string& file, const std::string& records,
           const std::string& copies, const std::string& value) {
    std::string shown = TableText(type);  // the list's code page 437 as UTF-8
    if (csv_) {
      writer_.AddRow({shown, file, records, copies, value});
      return;
    }
    size_t length = Utf8Length(shown);
    text_ += shown + std::string(length < 14 ? 14 - length : 1, ' ');
    text_ += FixedText(file, 14) + RightAligned(records, 8) + RightAligned(copies, 9) + RightAligned(value, 13) +
             "\n";
  }

  bool csv_;
  csv::Writer writer_;
  std::string text_;
};

}  // namespace

int SummarizeCollection(const SummaryOptions& options, const CommandIo& io) {
  DiskServices disk(io.directory);
  Vocabulary vocabulary;
  std::string onlyCode;
  if (!ReadVocabularyFor("summary", disk, io, VocabularyHint::kNone, vocabulary) ||
      !SelectTypeCode("summary", vocabulary, options.cardType, io, onlyCode))
    return 1;
  // Card types in the order of their codes' first place in the list.
  std::vector<std::string> codes;
  std::map<std::string, std::vector<std::string>> cardFiles, setFiles;
  bool whole = true;
  for (bool sets : {false, true}) {
    for (const DataFileName& file : ListDataFiles(disk, sets)) {
      if (!onlyCode.empty() && file.typeCode != onlyCode) continue;
      std::string outside = OutsideLimits(file, vocabulary.limits);
      if (!outside.empty()) {
        io.err << "stackwise summary: " << UpperCase(file.name) << ": " << outside << "; left out\n";
        whole = false;
        continue;
      }
      if (std::find(codes.begin(), codes.end(), file.typeCode) == codes.end()) codes.push_back(file.typeCode);
      (sets ? setFiles : cardFiles)[file.typeCode].push_back(file.name);
    }
  }
  std::sort(codes.begin(), codes.end());
  SummaryTable table(options.csv);
  Tally allCards, allSets;
  // Counts a file into its own tally and, card by card, into the running one.
  auto countFile = [&](const std::string& name, bool sets, Tally& tally, Tally& running) {
    auto file = ParseDataFileName(name);
    auto count = [&](const auto& read) {
      for (const auto& record : read.records) tally.Count(record), running.Count(record);
      if (read.problem.empty()) return;
      io.err << "stackwise summary: " << name << ": " << read.problem << "\n";
      whole = false;
    };
    sets ? count(ReadSets(disk, *file)) : count(ReadCards(disk, *file));
  };
  for (const std::string& code : codes) {
    std::string type = vocabulary.CardTypeOrCode(code);
    // The MASTER REPORT's order: the rare cards, then year by year.
    std::vector<std::string> names = cardFiles[code];
    SortBySearchOrder(names, vocabulary.limits);
    Tally cards, sets;
    for (const std::string& name : names) {
      Tally file;
      countFile(name, false, file, cards);
      table.Line(type, UpperCase(name), file);
    }
    if (!names.empty()) table.Line(type, "cards", cards);
    for (const std::string& name : setFiles[code]) {
      Tally file;
      countFile(name, true, file, sets);
      table.Line(type, UpperCase(name), file);
    }
    if (!setFiles[code].empty()) table.Line(type, "sets", sets);
    Tally total = cards;
    total.Add(sets);
    table.Line(type, "total", total);
    allCards.Add(cards);
    allSets.Add(sets);
  }
  Tally all = allCards;
  all.Add(allSets);
  table.Line("Collection", "cards", allCards);
  table.Line("Collection", "sets", allSets);
  table.Line("Collection", "total", all);
  io.out << table.Text();
  return whole ? 0 : 1;
}

}  // namespace sw::interchange
