// stackwise history: the value history as a table, CSV or chart, and
// --record, which starts or continues it with the present values.
#include <optional>

#include "text/convert.h"
#include "platform/clock.h"
#include "interchange/command_steps.h"
#include "interchange/commands.h"
#include "interchange/history_record.h"
#include "interchange/value_history_report.h"

namespace sw::interchange {

// Turns the data files' present contents into history values, appends them to the value history
// and runs the report over it. A save first writes a journal of the values it is about to store; a
// later pass compares that journal with what the files really hold and appends just the lines that
// match. The history command reads the present values under the directory lock when asked to
// record, appends them, and then reports in either case.
std::string CardTypeText(const Vocabulary& vocabulary, const DataFileName& file) {
  return HistoryCardType(vocabulary.defs, file.typeCode);
}

std::vector<FileValues> PresentValues(DiskServices& disk, const Vocabulary& vocabulary,
                                      const char* command, std::ostream& err, bool& whole) {
  std::vector<FileValues> present;
  // Returns true when there is a reason to leave the file out, so the chained calls below stop at
  // the first reason and name a file once.
  auto leftOut = [&](const DataFileName& file, const std::string& why) {
    if (why.empty()) return false;
    err << "stackwise " << command << ": " << UpperCase(file.name) << ": " << why << "; not recorded\n";
    whole = false;
    return true;
  };
  ForEachCardFile(disk, "", [&](const FileRecords<CardRecord>& read) {
    // The limits come before the read problem: a card file with both is reported for its limits
    // alone. Set files have no such check here.
    if (!leftOut(read.file, OutsideLimits(read.file, vocabulary.limits)) && !leftOut(read.file, read.problem))
      present.push_back(CardFileValues(UpperCase(read.file.name), CardTypeText(vocabulary, read.file), read.records));
  });
  ForEachSetFile(disk, "", [&](const FileRecords<SetRecord>& read) {
    if (!leftOut(read.file, read.problem))
      present.push_back(SetFileValues(UpperCase(read.file.name), CardTypeText(vocabulary, read.file), read.records));
  });
  return present;
}

bool RecordWrittenFiles(const std::string& directory, const std::vector<FileValues>& written,
                        const std::string& command, std::ostream& err, int64_t now) {
  // Nothing written counts as success, so the history is not touched.
  if (written.empty()) return true;
  HistoryAppend result = AppendValueHistory(directory, written, now);
  if (result.outcome != HistoryAppend::Outcome::kFailed) return true;
  err << "stackwise" << (command.empty() ? "" : " " + command) << ": " << result.Message() << "\n";
  return false;
}

bool WriteHistoryJournal(DiskServices& disk, const std::vector<FileValues>& written, int64_t now) {
  std::vector<ValueLine> lines;
  lines.reserve(written.size());
  // Every line gets the same time, which lets the journal's reader apply one time to all the lines
  // it keeps.
  for (const FileValues& values : written) lines.push_back(ValueLineAt(now, values));
  try {
    // Not flushed on its own: the one syncfs of DiskServices::ReplaceFiles
    // puts it on the disk before the first file is renamed.
    disk.WriteTextBytes(kHistoryJournal, HistoryAppendText("", lines), Durability::kUnflushed);
    return true;
  } catch (const Failure&) {
    return false;
  }
}

namespace {

// The values the data file holds now, when it can be read whole.
std::optional<FileValues> ValuesOnDisk(DiskServices& disk, const FileValues& named) {
  std::optional<DataFileName> file = ParseDataFileName(named.file);
  if (!file) return std::nullopt;
  if (file->kind == DataKind::kSets) {
    FileRecords<SetRecord> read = ReadSets(disk, *file);
    if (!read.problem.empty()) return std::nullopt;
    // Name and card type are carried over from the journal line, so a difference can come only
    // from the records.
    return SetFileValues(named.file, named.cardType, read.records);
  }
  FileRecords<CardRecord> read = ReadCards(disk, *file);
  if (!read.problem.empty()) return std::nullopt;
  return CardFileValues(named.file, named.cardType, read.records);
}

}  // namespace

void RecordHistoryJournal(DiskServices& disk, const std::string& command, std::ostream& err) {
  if (!disk.FileExists(kHistoryJournal)) return;
  ValueHistory journal;
  try {
    std::string text;
    for (const std::string& line : disk.ReadTextFile(kHistoryJournal)) text += line + "\r\n";
    journal = ParseValueHistory(text);
  } catch (const Failure&) {
    return;  // check names what cannot be read
  }
  std::vector<FileValues> replaced;
  // Only a starting value: a matching line replaces it, and without a match the append returns
  // before using it.
  int64_t time = WallTime();
  for (const ValueLine& line : journal.lines) {
    std::optional<FileValues> now = ValuesOnDisk(disk, line.values);
    // If a save of two files stopped after renaming the first, the first matches and is kept,
    // while the second still holds its old values and is passed over.
    if (!now || !now->SameValuesAs(line.values)) continue;  // the save never reached it
    replaced.push_back(line.values);
    time = line.time;
  }
  // A journal with no matching line is removed too, since an empty list succeeds. A failed append
  // leaves it for another try.
  if (RecordWrittenFiles(disk.Directory(), replaced, command, err, time)) disk.DiscardFile(kHistoryJournal);
}

int ShowHistory(const HistoryCommandOptions& options, const CommandIo& io) {
  HistoryOptions report;
  report.directory = io.directory;
  // Any text other than "week" or "month", an empty one included, means days.
  report.by = options.by == "week" ? HistoryPeriod::kWeek
              : options.by == "month" ? HistoryPeriod::kMonth
                                      : HistoryPeriod::kDay;
  report.csv = options.csv;
  report.json = options.json;
  report.svgFile = options.svg;
  report.pngFile = options.png;
  // Without a size the report keeps its own width and height. A bad one ends the command before
  // the directory is opened.
  if (!options.size.empty() && !ParseChartSize(options.size, report.width, report.height)) {
    io.err << "stackwise history: --size '" << options.size
           << "' is not WIDTHxHEIGHT with each side 100 to 10000\n";
    return 2;
  }
  DiskServices disk(io.directory);
  Vocabulary vocabulary;
  bool haveVocabulary = true;
  try {
    vocabulary = ReadVocabulary(disk);
  } catch (const Failure&) {
    // Tolerated here because a plain report can do without the vocabulary; only recording insists
    // on it.
    haveVocabulary = false;
  }
  if (!options.cardType.empty()) {
    // The list's own spelling when it has the name; the history keeps it so.
    auto text = FileText(options.cardType);
    std::string entry = haveVocabulary && text ? vocabulary.FindCardType(*text) : "";
    // A name that is not found, or cannot be looked up, is passed on as typed.
    report.cardType = entry.empty() ? options.cardType : TableText(entry);
  }
  if (options.record) {
    if (!haveVocabulary) {
      io.err << "stackwise history: the user-definables cannot be read; run 'stackwise --init' in a new collection\n";
      return 1;
    }
    // Taken before the files are read and held until this block returns, so the values read, the
    // append and the report belong to one locked stretch.
    std::optional<DirectoryLock> lock = LockCollection(io.directory, io.err);
    if (!lock) return 1;
    // Standard output holds the JSON document alone.
    std::ostream& said = options.json ? io.err : io.out;
    bool whole = true;
    std::vector<FileValues> present = PresentValues(disk, vocabulary, "history", io.err, whole);
    if (RecordPresentValues(io.directory, present, WallTime(), said, io.err) != 0) return 1;
    const int shown = RunHistoryReport(report, io.out, io.err);
    // With one unreadable file among ten, the other nine are recorded and the report is shown, yet
    // the exit status is 1.
    return whole ? shown : 1;
  }
  return RunHistoryReport(report, io.out, io.err);
}

}  // namespace sw::interchange
