// stackwise check: what in the directory's files the program would refuse
// or show wrongly. It only reads.
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "text/convert.h"
#include "platform/clock.h"
#include "interchange/collection.h"
#include "interchange/commands.h"
#include "interchange/json_output.h"
#include "data/value_history.h"
#include "data/limits_setting.h"
#include "data/checklist_file.h"
#include "data/naming.h"
#include "interchange/history_record.h"

namespace sw::interchange {

namespace {

// Goes through the files of a collection directory and tells what is wrong in each, changing none
// of them. CheckCollection reads the limits first, since the capacity and year checks rest on
// them, then hands data files, checklists, text files and the value history to one Check function
// after another. They share a single Findings, which prints a finding at once or keeps it for
// JSON, and whose count decides the exit code. A data file or checklist that cannot be read
// becomes a finding and the walk goes on, while a Failure from the other steps ends it.
class Findings {
 public:
  // Lines go to `out` as they are found; with `json` they are kept for
  // the one document at the end.
  Findings(std::ostream& out, bool json) : out_(out), json_(json) {}
  // One line: the file, the record (0 for the whole file), the field, what.
  void Note(const std::string& file, long record, const std::string& field, const std::string& what) {
    // Counted in both modes, ahead of the JSON branch, because the closing summary and the exit
    // code rest on Count() and not on problems_.
    ++count_;
    if (json_) {
      problems_.push_back({{"file", UpperCase(file)}, {"record", record > 0 ? Json(record) : Json(nullptr)},
                           {"field", field}, {"problem", what}});
      return;
    }
    // Parts that do not apply are left out: record 12 with quantity 120 reads "NAME: record 12:
    // quantity: 120 is outside 0 to 99", while a finding on the whole file with no field is just
    // "NAME: what".
    out_ << UpperCase(file);
    if (record > 0) out_ << ": record " << record;
    if (!field.empty()) out_ << ": " << field;
    out_ << ": " << what << "\n";
  }
  int Count() const { return count_; }
  void WriteJson(int files) const {
    // The qualifier is needed: inside the class the bare name finds this member, which hides the
    // namespace's function.
    interchange::WriteJson(out_, {{"files", files}, {"problems", problems_}});
  }

 private:
  std::ostream& out_;
  bool json_;
  int count_ = 0;
  Json problems_ = Json::array();
};

std::string Hex(unsigned char c) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", c);
  return text;
}

// Stops at the first control byte, so a field gives one finding at most however many it holds. The
// loop variable must stay unsigned: with a signed char, bytes of 128 and above would turn negative
// and count as less than 32.
void CheckText(Findings& found, const std::string& file, long record, const char* field,
               const std::string& text) {
  for (unsigned char c : text) {
    if (c < 32 || c == 127) {
      found.Note(file, record, field, "holds the control byte " + Hex(c));
      return;
    }
  }
}

// Both ends are allowed: with a highest of 99, the values 0 and 99 pass while -1 and 100 are
// noted.
void CheckWhole(Findings& found, const std::string& file, long record, const char* field, int value,
                int highest) {
  if (value < 0 || value > highest)
    found.Note(file, record, field, std::to_string(value) + " is outside 0 to " + std::to_string(highest));
}

void CheckPrice(Findings& found, const std::string& file, long record, const char* field, double price) {
  // Tested before the range because NaN compares false with both bounds and would pass as a good
  // price. Infinities are caught here too.
  if (!std::isfinite(price)) {
    found.Note(file, record, field, "is not a number");
  } else if (price < 0 || price > 99999.99) {
    found.Note(file, record, field, MoneyText(price) + " is outside 0 to 99999.99");
  }
}

// The two tests are independent, so one file can get both findings. With 100-byte records and a
// capacity of 10, a length of 1050 is noted for its 50 odd bytes but not for its count, since the
// division leaves 10 whole records.
void CheckLength(Findings& found, const std::string& file, size_t length, size_t recordBytes,
                 size_t capacity, const char* what) {
  if (length % recordBytes != 0)
    found.Note(file, 0, "", "its length of " + std::to_string(length) + " bytes is not a whole number of " +
                                std::to_string(recordBytes) + "-byte records");
  if (length / recordBytes > capacity)
    found.Note(file, 0, "", "holds " + std::to_string(length / recordBytes) + " " + what + ", more than " +
                                std::to_string(capacity));
}

void CheckCardFile(Findings& found, const std::string& name, const std::string& bytes,
                   const CollectionLimits& limits) {
  CheckLength(found, name, bytes.size(), kCardRecordBytes, static_cast<size_t>(limits.cardsPerFile), "cards");
  // Raised before the first check, so records are numbered from 1; Note takes 0 to mean the whole
  // file.
  long record = 0;
  for (const CardRecord& card : DecodeCards(bytes)) {
    ++record;
    CheckText(found, name, record, "manufacturer", card.manufacturer);
    CheckWhole(found, name, record, "card number", card.number, 999);
    CheckText(found, name, record, "first initial", card.initial);
    CheckText(found, name, record, "last name", card.lastName);
    CheckWhole(found, name, record, "quantity", card.quantity, 99);
    CheckPrice(found, name, record, "low price", card.lowValue);
    CheckPrice(found, name, record, "high price", card.highValue);
    for (int f = 0; f < 3; ++f) {
      std::string field = "user field " + std::to_string(f + 1);
      CheckText(found, name, record, field.c_str(), card.userFields[static_cast<size_t>(f)]);
    }
  }
}

void CheckSetFile(Findings& found, const std::string& name, const std::string& bytes) {
  CheckLength(found, name, bytes.size(), kSetRecordBytes, kSetCapacity, "sets");
  long record = 0;
  for (const SetRecord& set : DecodeSets(bytes)) {
    ++record;
    CheckText(found, name, record, "manufacturer", set.manufacturer);
    CheckText(found, name, record, "year", set.year);
    CheckText(found, name, record, "note", set.note);
    // Year and card numbers are text in a set record, so they are checked for control bytes only
    // and not against a range.
    CheckText(found, name, record, "first card number", set.firstNumber);
    CheckText(found, name, record, "last card number", set.lastNumber);
    CheckWhole(found, name, record, "quantity", set.quantity, 99);
    CheckPrice(found, name, record, "low price", set.lowValue);
    CheckPrice(found, name, record, "high price", set.highValue);
  }
}

// A missing file is no finding, and neither are lines beyond the layout's; only too few lines are
// noted.
void CheckTextLayout(Findings& found, DiskServices& disk, const std::string& name, size_t lines) {
  if (!disk.FileExists(name)) return;
  size_t have = disk.ReadTextFile(name).size();
  if (have < lines)
    found.Note(name, 0, "", "has " + std::to_string(have) + " lines; its layout needs " + std::to_string(lines));
}

void CheckReportIndex(Findings& found, DiskServices& disk) {
  if (!disk.FileExists("SWREPORT.DAT")) return;
  long line = 0;
  for (const std::string& entry : disk.ReadTextFile("SWREPORT.DAT")) {
    // Counted before blank lines are skipped, so the number in a finding is the line's place in
    // the file.
    ++line;
    if (Trim(entry).empty()) continue;
    // The first three characters of the line are the report's extension: a line starting with 001
    // stands for SWREPORT.001. A line shorter than three gives a shorter extension, as substr only
    // throws when its start lies past the end.
    std::string report = "SWREPORT." + entry.substr(0, 3);
    if (!disk.FileExists(report))
      found.Note("SWREPORT.DAT", 0, "line " + std::to_string(line), "names " + report + ", which is missing");
  }
}

// Failure, warnings and lines are each looked at whatever the others hold, so a history that is
// partly unreadable still has its readable lines checked for dates. A line dated exactly now
// passes.
void CheckHistory(Findings& found, const std::string& directory, int64_t now) {
  ValueHistory history = ReadValueHistory(directory);
  if (!history.failure.empty()) found.Note(kValueHistoryFile, 0, "", history.failure);
  for (const HistoryWarning& warning : history.warnings)
    found.Note(kValueHistoryFile, 0, "line " + std::to_string(warning.lineNumber), "cannot be read: " + warning.reason);
  for (const ValueLine& line : history.lines)
    if (line.time > static_cast<int64_t>(now))
      found.Note(kValueHistoryFile, 0, "line " + std::to_string(line.lineNumber),
                 "is dated in the future (" + FormatHistoryTime(line.time, line.offsetMinutes) +
                     "); the clock may have run ahead");
}

// What a run that was killed left behind.
void CheckLeftovers(Findings& found, DiskServices& disk) {
  for (const std::string& name : disk.LeftoverTemporaries())
    found.Note(name, 0, "", "a temporary file of a run that was killed; the next command that changes files removes it");
  if (disk.FileExists(kHistoryJournal))
    found.Note(kHistoryJournal, 0, "",
               "the value history of a run that was killed; the next command that changes files records it");
}

// The cards named otherwise than their set's checklist names their number;
// in a Mixed file each card is held against its manufacturer's checklist.
class NameCheck {
 public:
  // Both arguments are kept as references, so the disk services and the field names must outlive
  // this object.
  NameCheck(DiskServices& disk, const std::array<std::string, 3>& fieldNames)
      : disk_(disk), fieldNames_(fieldNames) {}

  void CheckCards(Findings& found, const DataFileName& file, const std::string& bytes) {
    long record = 0;
    for (const CardRecord& card : DecodeCards(bytes)) {
      ++record;
      // A card file's name starts with a four-character manufacturer code. For a Mixed file that
      // part is swapped for the card's own code: a card with code TOPS in a file whose name goes
      // on with BSBL.D87 is looked up under TOPSBSBL.D87. A Mixed file's name must have at least
      // four characters, or substr throws.
      std::string own = file.IsMixed() ? ManufacturerCode(card.manufacturer) + UpperCase(file.name).substr(4)
                                       : UpperCase(file.name);
      const Checklist* checklist = Of(own);
      const ChecklistEntry* entry = checklist ? checklist->Find(card.number) : nullptr;
      // Without a checklist, or with a number the checklist lacks, there is nothing to compare
      // with, so neither is a finding.
      if (entry == nullptr || NamedAlike(card, *entry)) continue;
      found.Note(file.name, record, "",
                 "#" + std::to_string(card.number) + " is '" + TableText(PlayerName(card.initial, card.lastName)) +
                     "' here, '" + TableText(PlayerName(*entry)) + "' in the checklist");
    }
  }

 private:
  const Checklist* Of(const std::string& cardFile) {
    // Puts an empty entry in the map before reading, so a set with no checklist, or one whose
    // reading fails, is tried once and not again for each card. The pointer returned stays good
    // while the map grows, because map nodes do not move.
    auto [at, fresh] = read_.try_emplace(cardFile);
    if (fresh) {
      try {
        if (auto read = ReadChecklistOf(disk_, cardFile, fieldNames_)) at->second = std::move(read->checklist);
      } catch (const Failure&) {  // said where the checklists themselves are checked
      }
    }
    return at->second ? &*at->second : nullptr;
  }

  DiskServices& disk_;
  const std::array<std::string, 3>& fieldNames_;
  std::map<std::string, std::optional<Checklist>> read_;
};

// The rows of the checklists that cannot be read, and the checklists that
// cannot be read at all.
void CheckChecklists(Findings& found, DiskServices& disk, const std::array<std::string, 3>& fieldNames) {
  for (const std::string& name : disk.FindFiles(std::string(kChecklistPattern))) {
    std::string cardFile = CardFileOfChecklist(name);
    // A file can match the pattern and still not have the name of a set's checklist; it is passed
    // over without a finding.
    if (cardFile.empty()) continue;
    try {
      auto read = ReadChecklistOf(disk, cardFile, fieldNames);
      if (!read) continue;
      if (!read->error.empty()) found.Note(name, 0, "", "cannot be read: " + read->error);
      // Runs even when the checklist as a whole had an error, so both kinds of finding can appear
      // for one file.
      for (const auto& problem : read->problems)
        found.Note(name, 0, "line " + std::to_string(problem.line), "cannot be read: " + problem.reason);
    } catch (const Failure& failure) {
      found.Note(name, 0, "", "cannot be read (" + FailureWords(failure.code()) + ")");
    }
  }
}

// The names of the user fields, which a checklist's columns may use; none
// when the user-definables cannot be read (their check says why).
std::array<std::string, 3> UserFieldNames(DiskServices& disk) {
  try {
    return ReadVocabulary(disk).FieldNames();
  } catch (const Failure&) {
    return {};
  }
}

}  // namespace

// Findings go to the output stream and the closing summary to the error stream, which keeps the
// JSON document free of other text. The result is 0 only when the check ran to its end and found
// nothing.
int CheckCollection(const CommandIo& io, const CheckOptions& options) {
  DiskServices disk(io.directory);
  Findings found(io.out, options.json);
  int files = 0;
  LimitsSetting setting = ReadLimitsSetting(disk);
  if (!setting.warning.empty()) {
    // The line names the file already; the warning's own words follow it.
    std::string what = setting.warning;
    const std::string named = std::string(kLimitsFileName) + " ";
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix; the name further on in the warning is left alone.
    if (what.rfind(named, 0) == 0) what.erase(0, named.size());
    found.Note(kLimitsFileName, 0, "", what);
  }
  const CollectionLimits limits = CollectionLimits::Of(setting.kind, CurrentYear());
  try {
    const std::array<std::string, 3> fieldNames = UserFieldNames(disk);
    NameCheck names(disk, fieldNames);
    // Card files first, then set files: the flag picks both the files listed and the record layout
    // used to decode them.
    for (bool sets : {false, true}) {
      for (const DataFileName& file : ListDataFiles(disk, sets)) {
        // Counted before reading, so the total includes data files that turn out to be unreadable.
        ++files;
        std::string outside = OutsideLimits(file, limits);
        if (!outside.empty()) found.Note(file.name, 0, "", outside);
        std::string bytes;
        try {
          bytes = ReadFileBytes(disk, file.name);
        } catch (const Failure& failure) {
          found.Note(file.name, 0, "", "cannot be read (" + FailureWords(failure.code()) + ")");
          continue;
        }
        sets ? CheckSetFile(found, file.name, bytes) : CheckCardFile(found, file.name, bytes, limits);
        // Runs for card files only, as these bytes are decoded as card records; a set file has
        // another record layout.
        if (!sets) names.CheckCards(found, file, bytes);
      }
    }
    CheckChecklists(found, disk, fieldNames);
    CheckTextLayout(found, disk, kSettingsFile, kSettingsLines);
    for (int set = 1; set <= kSetCount; ++set) CheckTextLayout(found, disk, SetFileName(set), kSetFileLines);
    CheckTextLayout(found, disk, kMemoFile, kMemoLines);
    CheckReportIndex(found, disk);
    CheckHistory(found, io.directory, WallTime());
    CheckLeftovers(found, disk);
  } catch (const Failure& failure) {
    // Findings already printed stay printed, but with JSON asked for no document is written, since
    // that happens only after the walk.
    io.err << "stackwise check: the check stopped: " << FailureWords(failure.code()) << "\n";
    return 1;
  }
  // Comes before the test for no findings, so a directory without problems still yields a
  // document, with an empty list of problems.
  if (options.json) found.WriteJson(files);
  if (found.Count() == 0) {
    io.err << "stackwise check: no problems in " << files << " data files\n";
    return 0;
  }
  io.err << "stackwise check: " << found.Count() << (found.Count() == 1 ? " problem" : " problems") << " found\n";
  return 1;
}

}  // namespace sw::interchange
