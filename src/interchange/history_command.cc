// stackwise history: the value history as a table, CSV or chart, and
// --record, which starts or continues it with the present values.
#include "text/convert.h"
#include "platform/clock.h"
#include "interchange/command_steps.h"
#include "interchange/commands.h"
#include "interchange/history_record.h"
#include "interchange/value_history_report.h"

namespace sw::interchange {

std::string CardTypeText(const Vocabulary& vocabulary, const DataFileName& file) {
  return HistoryCardType(vocabulary.defs, file.typeCode);
}

std::vector<FileValues> PresentValues(DiskServices& disk, const Vocabulary& vocabulary) {
  std::vector<FileValues> present;
  ForEachCardFile(disk, "", [&](const FileRecords<CardRecord>& read) {
    if (OutsideLimits(read.file, vocabulary.limits).empty())
      present.push_back(CardFileValues(UpperCase(read.file.name), CardTypeText(vocabulary, read.file), read.records));
  });
  ForEachSetFile(disk, "", [&](const FileRecords<SetRecord>& read) {
    present.push_back(SetFileValues(UpperCase(read.file.name), CardTypeText(vocabulary, read.file), read.records));
  });
  return present;
}

void RecordWrittenFiles(const std::string& directory, const std::vector<FileValues>& written,
                        const std::string& command, std::ostream& err) {
  if (written.empty()) return;
  HistoryAppend result = AppendValueHistory(directory, written, WallTime());
  if (result.outcome == HistoryAppend::Outcome::kFailed)
    err << "stackwise " << command << ": " << result.Message() << "\n";
}

int ShowHistory(const HistoryCommandOptions& options, const CommandIo& io) {
  HistoryOptions report;
  report.directory = io.directory;
  report.by = options.by == "week" ? HistoryPeriod::kWeek
              : options.by == "month" ? HistoryPeriod::kMonth
                                      : HistoryPeriod::kDay;
  report.csv = options.csv;
  report.svgFile = options.svg;
  report.pngFile = options.png;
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
    haveVocabulary = false;
  }
  if (!options.cardType.empty()) {
    // The list's own spelling when it has the name; the history keeps it so.
    auto text = FileText(options.cardType);
    std::string entry = haveVocabulary && text ? vocabulary.FindCardType(*text) : "";
    report.cardType = entry.empty() ? options.cardType : TableText(entry);
  }
  if (options.record) {
    if (!haveVocabulary) {
      io.err << "stackwise history: the user-definables cannot be read; run 'stackwise --init' in a new collection\n";
      return 1;
    }
    std::optional<DirectoryLock> lock = LockCollection(io.directory, io.err);
    if (!lock) return 1;
    if (RecordPresentValues(io.directory, PresentValues(disk, vocabulary), WallTime(), io.out,
                            io.err) != 0)
      return 1;
  }
  return RunHistoryReport(report, io.out, io.err);
}

}  // namespace sw::interchange
