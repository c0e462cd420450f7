// stackwise trades: the copies of each card beyond those kept, highest
// value first.
#include "text/convert.h"
#include "interchange/collection_lists.h"
#include "interchange/command_steps.h"
#include "interchange/commands.h"
#include "interchange/json_output.h"
#include "data/csv_table.h"
#include "interchange/history_record.h"
#include "interchange/rows.h"

namespace sw::interchange {

namespace {

// Code page 437 text as UTF-8, cut or padded to `width` characters.
std::string Column(std::string_view text, size_t width) {
  std::string shown = TableText(FixedText(Trim(text), width));
  // The padding is counted in characters, not bytes: a letter that takes two bytes in UTF-8 would
  // otherwise shift the columns after it.
  size_t length = Utf8Length(shown);
  // Both sizes are unsigned, so subtracting a longer length would wrap round to a huge count; the
  // test gives no padding instead.
  return shown + std::string(width > length ? width - length : 0, ' ');
}

void PrintSpares(const std::vector<Spare>& spares, std::ostream& out) {
  // The heading is spaced by hand to the widths used in the loop, 14 for the file, 5 for the
  // number and so on; change both together.
  out << "file            no. name                 maker        qty spare      value\n";
  long count = 0;
  double value = 0;
  for (const Spare& s : spares) {
    // A card without a last name would end in a blank, which TrimRight takes off; the blank in
    // front of a name without an initial goes in Column.
    std::string name = TrimRight(Trim(s.card.initial) + " " + Trim(s.card.lastName));
    out << FixedText(UpperCase(s.file.name), 14) << RightAligned(std::to_string(s.card.number), 5) << " "
        << Column(name, 20) << " " << Column(s.card.manufacturer, 12)
        << RightAligned(std::to_string(s.card.quantity), 4) << RightAligned(std::to_string(s.spare), 6)
        << RightAligned(MoneyText(s.value), 11) << "\n";
    count += s.spare;
    value += s.value;
  }
  out << "Total: " << count << (count == 1 ? " spare copy" : " spare copies") << " of " << spares.size()
      << (spares.size() == 1 ? " card" : " cards") << ", worth " << MoneyText(value) << "\n";
}

void WriteSparesJson(const std::vector<Spare>& spares, int keep, std::ostream& out) {
  // Starting from an array makes an empty list come out as [] and not as null.
  Json cards = Json::array();
  long count = 0;
  double value = 0;
  for (const Spare& s : spares) {
    cards.push_back({{"file", UpperCase(s.file.name)}, {"card_type", TableText(s.type)},
                     {"manufacturer", TableText(Trim(s.card.manufacturer))}, {"card_number", s.card.number},
                     {"first_initial", TableText(Trim(s.card.initial))}, {"last_name", TableText(Trim(s.card.lastName))},
                     {"quantity", s.card.quantity}, {"spare", s.spare}, {"high_price", JsonMoney(s.card.highValue)},
                     {"spare_value", JsonMoney(s.value)}});
    count += s.spare;
    value += s.value;
  }
  WriteJson(out, {{"keep", keep}, {"cards", cards},
                  {"total", {{"spare", count}, {"cards", spares.size()}, {"spare_value", JsonMoney(value)}}}});
}

}  // namespace

int ListTrades(const TradesOptions& options, const CommandIo& io) {
  DiskServices disk(io.directory);
  Vocabulary vocabulary;
  std::string onlyCode;
  if (!ReadVocabularyFor("trades", disk, io, VocabularyHint::kNone, vocabulary) ||
      !SelectTypeCode("trades", vocabulary, options.cardType, io, onlyCode))
    return 1;
  int status = 0;
  std::vector<Spare> spares = FindSpareCopies(disk, vocabulary, onlyCode, options.keep, "trades", io.err, status);
  // JSON is tested first, so it wins when csv is set as well. The status handed to FindSpareCopies
  // is the exit status of all three outputs.
  if (options.json) {
    WriteSparesJson(spares, options.keep, io.out);
    return status;
  }
  if (!options.csv) {
    PrintSpares(spares, io.out);
    return status;
  }
  csv::Writer table;
  std::vector<std::string> header = CardHeader(vocabulary);
  // The loop below must add its two fields in the same order, after those of CardFields, or the
  // values slide under the wrong headings. With no spares the header row still comes out.
  header.insert(header.end(), {"spare", "spare_value"});
  table.AddRow(header);
  for (const Spare& s : spares) {
    std::vector<std::string> fields = CardFields(s.card, s.type, s.file);
    fields.insert(fields.end(), {std::to_string(s.spare), MoneyText(s.value)});
    table.AddRow(fields);
  }
  io.out << table.Text();
  return status;
}

}  // namespace sw::interchange
