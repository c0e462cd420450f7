// stackwise export: the card files (or set files) as one table.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "text/convert.h"
#include "interchange/collection.h"
#include "interchange/command_steps.h"
#include "interchange/commands.h"
#include "data/csv_table.h"
#include "interchange/rows.h"
#include "platform/file_door.h"
#include "platform/parallel.h"

namespace sw::interchange {

namespace {

// About the bytes of a card row, so the table grows seldom.
constexpr size_t kRowBytes = 96;
// A long table is held as pieces of about this size, each written in
// place, never copied to a larger one as it grows.
constexpr size_t kPieceBytes = size_t{4} << 20;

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
      err_ << "stackwise export: " << EscapedText(UpperCase(file.name)) << ": card-type code " << file.typeCode
           << " is not in the card-type list; exported under its code\n";
    }
    return file.typeCode;
  }

 private:
  const Vocabulary& vocabulary_;
  std::ostream& err_;
  std::string warned_;
};

// Writes the table's pieces in order to standard output, or whole to the
// named file.
bool WriteTable(const std::vector<std::string>& pieces, const std::string& output, const CommandIo& io) {
  if (output.empty() || output == "-") {
    for (const std::string& piece : pieces) io.out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    return static_cast<bool>(io.out.flush());
  }
  if (pieces.size() == 1) return WriteWholeFile("export", output, pieces.front(), io);
  std::string text;
  size_t bytes = 0;
  for (const std::string& piece : pieces) bytes += piece.size();
  text.reserve(bytes);
  for (const std::string& piece : pieces) text += piece;
  return WriteWholeFile("export", output, text, io);
}

// What the rows of a run of card files came to: the table's text in
// pieces, and for each file what is said of it, in the files' order.
struct FilesRead {
  struct Said {
    std::string outside;            // why the file is left out; then nothing else is said
    std::string problem;            // why it could not be read whole
    bool typed = false;             // its rows were written: its card type is looked up
    std::vector<size_t> badPrices;  // the records whose price is no number
  };
  std::vector<std::string> pieces;
  std::vector<Said> said;
};

// Writes the rows of `files` as the table has them, asking the disk
// through `disk` (a thread's own when the files are read side by side).
void ReadCardFiles(DiskServices& disk, const std::vector<DataFileName>& files, const Vocabulary& vocabulary,
                   FilesRead& into) {
  std::ostringstream unsaid;  // the card-type notes: said by the caller, once per code
  TypeNames types(vocabulary, unsaid);
  csv::Writer table(true);
  into.said.resize(files.size());
  FileBytes read;
  for (size_t i = 0; i < files.size(); ++i) {
    FilesRead::Said& said = into.said[i];
    ReadFileBytesInto(disk, files[i], false, read);
    said.outside = OutsideLimits(read.file, vocabulary.limits);
    if (!said.outside.empty()) continue;
    said.problem = read.problem;
    const size_t bytes = read.Count() * kRowBytes;
    if (table.Room() < bytes && table.Text().size() >= kPieceBytes / 2)
      into.pieces.push_back(table.TakeText(std::max(bytes, kPieceBytes)));
    said.typed = true;
    RecordRows rows(table, types.Of(read.file), read.file);
    table.Reserve(bytes);
    for (size_t record = 0; record < read.Count(); ++record)
      if (!rows.AddCard(read.Record(record))) said.badPrices.push_back(record + 1);
  }
  into.pieces.push_back(table.TakeText(0));
}

// The card files are read in a few runs side by side, each run's rows
// written by its thread, once there are enough of them to be worth it.
constexpr size_t kFilesAThread = 128, kMostThreads = 3;

}  // namespace

int ExportCollection(const ExportOptions& options, const CommandIo& io) {
  if (!options.output.empty() && options.output != "-" && !MayWriteOutput("export", options.output, io))
    return 1;
  DiskServices disk(io.directory);
  Vocabulary vocabulary;
  std::string onlyCode;
  if (!ReadVocabularyFor("export", disk, io, VocabularyHint::kInit, vocabulary) ||
      !SelectTypeCode("export", vocabulary, options.cardType, io, onlyCode))
    return 1;
  TypeNames types(vocabulary, io.err);
  // Cells a spreadsheet would take for a formula are guarded; import reads
  // them back as they were.
  csv::Writer table(true);
  table.AddRow(options.sets ? SetHeader() : CardHeader(vocabulary));
  std::vector<std::string> pieces;
  if (options.bom) pieces.push_back("\xEF\xBB\xBF");
  bool whole = true;
  bool leftOut = false;  // a file outside the limits: the table goes without it
  // A file's rows. A damaged price cannot be written as one: the table gets
  // 0.00, as the totals count it, and the user hears of it.
  auto addRows = [&](const auto& read) {
    if (!read.problem.empty()) {
      io.err << "stackwise export: " << EscapedText(read.file.name) << ": " << read.problem << "\n";
      whole = false;
    }
    RecordRows rows(table, types.Of(read.file), read.file);
    table.Reserve(read.records.size() * kRowBytes);
    long record = 0;
    for (const auto& each : read.records) {
      ++record;
      if (!std::isfinite(each.lowValue) || !std::isfinite(each.highValue))
        io.err << "stackwise export: " << EscapedText(read.file.name) << ": record " << record
               << ": a price that is not a number is written as 0.00\n";
      rows.Add(each);
    }
  };
  if (options.sets) {
    ForEachSetFile(disk, onlyCode, addRows);
  } else {
    const std::vector<DataFileName> files = ListDataFiles(disk, false, onlyCode);
    // A fault hook (the tests') meets the reads in their order, here.
    const size_t runs = FileFaultHookSet() ? 1
                                           : std::clamp<size_t>(files.size() / kFilesAThread, 1,
                                                                std::min(kMostThreads, SpareProcessors()) + 1);
    std::vector<FilesRead> read(runs);
    std::vector<std::vector<DataFileName>> runFiles(runs);
    for (size_t run = 0; run < runs; ++run)
      runFiles[run].assign(files.begin() + static_cast<std::ptrdiff_t>(files.size() * run / runs),
                           files.begin() + static_cast<std::ptrdiff_t>(files.size() * (run + 1) / runs));
    {
      Workers reading(runs, runs - 1, runs, [](size_t, size_t) {}, [&](size_t run, size_t) {
        if (run == 0) return ReadCardFiles(disk, runFiles[0], vocabulary, read[0]);
        DiskServices own(disk.Directory());
        ReadCardFiles(own, runFiles[run], vocabulary, read[run]);
      });
      for (size_t run = 0; run < runs; ++run) reading.Wait(run);
    }
    pieces.push_back(table.TakeText(0));
    for (size_t run = 0; run < runs; ++run) {
      for (size_t i = 0; i < runFiles[run].size(); ++i) {
        const DataFileName& file = runFiles[run][i];
        const FilesRead::Said& said = read[run].said[i];
        if (!said.outside.empty()) {
          io.err << "stackwise export: " << EscapedText(file.name) << ": " << said.outside << "; left out\n";
          leftOut = true;
          continue;
        }
        if (!said.problem.empty()) {
          io.err << "stackwise export: " << EscapedText(file.name) << ": " << said.problem << "\n";
          whole = false;
        }
        if (said.typed) types.Of(file);
        for (size_t record : said.badPrices)
          io.err << "stackwise export: " << EscapedText(file.name) << ": record " << record
                 << ": a price that is not a number is written as 0.00\n";
      }
      for (std::string& piece : read[run].pieces) pieces.push_back(std::move(piece));
    }
  }
  if (!whole) {
    io.err << "stackwise export: nothing written: not every data file could be read whole\n";
    return 1;
  }
  if (options.sets) pieces.push_back(table.TakeText(0));
  const bool written = WriteTable(pieces, options.output, io);
  return written && !leftOut ? 0 : 1;
}

}  // namespace sw::interchange
