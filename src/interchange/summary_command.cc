// stackwise summary: cards, copies and value per file, card type and
// collection, summed as the File Info panel and the MASTER REPORT sum them.
#include "text/convert.h"
#include "interchange/collection.h"
#include "interchange/collection_lists.h"
#include "interchange/command_steps.h"
#include "interchange/commands.h"
#include "interchange/json_output.h"
#include "data/csv_table.h"

namespace sw::interchange {

namespace {

Json TallyJson(const Tally& tally) {
  return {{"records", tally.records}, {"copies", tally.copies}, {"value", JsonMoney(tally.value)}};
}

// The summary's lines as one document: per card type its files, its cards,
// sets and total; then the collection's.
Json SummaryJson(const CollectionSummary& summary) {
  Json types = Json::array();
  Json collection = Json::object();
  for (const SummaryLine& line : summary.lines) {
    // The type's name alone does not decide here: a data file's line under a card type called
    // Collection goes on to the types below.
    if (line.type == "Collection" && !line.IsDataFile()) {
      collection[line.file] = TallyJson(line.tally);
      continue;
    }
    // Only the newest entry is compared, by its converted name, so the lines must come grouped by
    // card type; a type returning after another would open a second entry. The zero tallies stay
    // for a type that has no line of that kind.
    if (types.empty() || types.back()["card_type"] != TableText(line.type))
      types.push_back({{"card_type", TableText(line.type)}, {"files", Json::array()}, {"cards", TallyJson({})},
                       {"sets", TallyJson({})}, {"total", TallyJson({})}});
    Json& type = types.back();
    // The line's `file` text is the key: "cards", "sets" or "total" replaces the zero tally set
    // above, and other text would add a key.
    if (!line.IsDataFile()) {
      type[line.file] = TallyJson(line.tally);
      continue;
    }
    auto file = ParseDataFileName(line.file);
    // A name that does not parse is listed as cards.
    Json entry = {{"file", line.file}, {"kind", file && file->kind == DataKind::kSets ? "sets" : "cards"}};
    entry.update(TallyJson(line.tally));
    type["files"].push_back(std::move(entry));
  }
  return {{"card_types", std::move(types)}, {"collection", std::move(collection)}};
}

class SummaryTable {
 public:
  explicit SummaryTable(bool csv) : csv_(csv) {
    // The header goes through Row like the lines, so its words stand over their columns in plain
    // text and form the first row in CSV.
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
    // Padding counts characters, not bytes, or a name with accented letters would shift the
    // columns: 10 characters get 4 blanks, 14 or more get one.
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
  // The order matters, as the type code is looked up in the vocabulary just read; if either step
  // fails, 1 is returned before the files are summed.
  if (!ReadVocabularyFor("summary", disk, io, VocabularyHint::kNone, vocabulary) ||
      !SelectTypeCode("summary", vocabulary, options.cardType, io, onlyCode))
    return 1;
  CollectionSummary summary = SummarizeFiles(disk, vocabulary, onlyCode, "summary", io.err);
  SummaryTable table(options.csv);
  if (options.json) {
    WriteJson(io.out, SummaryJson(summary));
  } else {
    for (const SummaryLine& line : summary.lines) table.Line(line.type, line.file, line.tally);
    io.out << table.Text();
  }
  // A summary that is not whole has still been written by now; the 1 returned tells it from a
  // whole one.
  return summary.whole ? 0 : 1;
}

}  // namespace sw::interchange
