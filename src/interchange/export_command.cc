// stackwise export: the card files (or set files) as one table.
#include <cmath>
#include <fstream>

#include "console/convert.h"
#include "interchange/collection.h"
#include "interchange/commands.h"
#include "interchange/csv_table.h"
#include "interchange/rows.h"

namespace sw::interchange {

namespace {

// The card type a file's name stands for, or its code when the list has
// none (said once per code on standard error).
class TypeNames {
 public:
  TypeNames(const Vocabulary& vocabulary, std::ostream& err) : vocabulary_(vocabulary), err_(err) {}
  std::string Of(const DataFileName& file) {
    std::string name = vocabulary_.CardTypeOfCode(file.typeCode);
    if (!name.empty()) return name;
    if (warned_.find(file.typeCode) == std::string::npos) {
      warned_ += file.typeCode + ' ';
      err_ << "stackwise export: " << UpperCase(file.name) << ": card-type code " << file.typeCode
           << " is not in the card-type list; exported under its code\n";
    }
    return file.typeCode;
  }

 private:
  const Vocabulary& vocabulary_;
  std::ostream& err_;
  std::string warned_;
};

// Writes the table whole: to the named file through a temporary name, so a
// failed export never leaves half a table behind.
bool WriteTable(const std::string& text, const std::string& output, const CommandIo& io) {
  if (output.empty() || output == "-") {
    io.out << text;
    return static_cast<bool>(io.out.flush());
  }
  std::string temporary = output + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file.flush()) {
      io.err << "stackwise export: " << output << ": cannot be written\n";
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), output.c_str()) != 0) {
    io.err << "stackwise export: " << output << ": cannot be written\n";
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

int ExportCollection(const ExportOptions& options, const CommandIo& io) {
  DiskServices disk(io.directory);
  Vocabulary vocabulary;
  try {
    vocabulary = ReadVocabulary(disk);
  } catch (const Failure& failure) {
    io.err << "stackwise export: the user-definables cannot be read (" << FailureWords(failure.code())
           << "); run 'stackwise --init' in a new collection\n";
    return 1;
  }
  std::string onlyCode;
  if (!options.cardType.empty()) {
    auto typed = FileText(options.cardType);
    std::string type = typed ? vocabulary.FindCardType(*typed) : "";
    if (type.empty()) {
      io.err << "stackwise export: card type '" << options.cardType << "' is not in the card-type list\n";
      return 1;
    }
    onlyCode = DataFileFor(type, "", "").substr(4, 4);
  }
  TypeNames types(vocabulary, io.err);
  csv::Writer table;
  table.AddRow(options.sets ? SetHeader() : CardHeader(vocabulary));
  bool whole = true;
  for (const DataFileName& file : ListDataFiles(disk, options.sets)) {
    if (!onlyCode.empty() && file.typeCode != onlyCode) continue;
    std::string bytes;
    try {
      bytes = ReadFileBytes(disk, file.name);
    } catch (const Failure& failure) {
      io.err << "stackwise export: " << file.name << ": cannot be read (" << FailureWords(failure.code()) << ")\n";
      whole = false;
      continue;
    }
    size_t rest = 0;
    std::string type = types.Of(file);
    long record = 0;
    // A damaged price cannot be written as one: the table gets 0.00, as the
    // totals count it, and the user hears of it.
    auto noteDamage = [&](double low, double high) {
      ++record;
      if (!std::isfinite(low) || !std::isfinite(high))
        io.err << "stackwise export: " << file.name << ": record " << record
               << ": a price that is not a number is written as 0.00\n";
    };
    if (options.sets) {
      for (const SetRecord& set : DecodeSets(bytes, &rest)) {
        noteDamage(set.lowValue, set.highValue);
        table.AddRow(SetFields(set, type, file));
      }
    } else {
      for (const CardRecord& card : DecodeCards(bytes, &rest)) {
        noteDamage(card.lowValue, card.highValue);
        table.AddRow(CardFields(card, type, file));
      }
    }
    if (rest != 0) {
      io.err << "stackwise export: " << file.name << ": ends in a partial record of " << rest
             << " bytes (see 'stackwise check')\n";
      whole = false;
    }
  }
  if (!whole) {
    io.err << "stackwise export: nothing written: not every data file could be read whole\n";
    return 1;
  }
  return WriteTable(table.Text(), options.output, io) ? 0 : 1;
}

}  // namespace sw::interchange
