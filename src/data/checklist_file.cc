/*
 * Turns a checklist's CSV text into entries keyed by card number and back again, and looks up the
 * entry a card's number has. Text is UTF-8 in the table and padded code page 437 in memory: it is
 * converted and padded on reading, trimmed and converted back on writing. The header row must come
 * first, since later rows are read by the column positions it gives. A faulty row is set aside
 * with its line and reason while good rows are kept; a fault of the whole table goes into a
 * separate error. Lookups for an open card file read each checklist once and remember the outcome.
 */
#include "data/checklist_file.h"

#include <charconv>

#include "text/convert.h"
#include "text/cp437.h"
#include "data/csv_table.h"
#include "data/naming.h"

namespace sw {

ChecklistEntry EntryOfCard(const CardRecord& card) {
  ChecklistEntry entry;
  entry.number = card.number;
  entry.initial = card.initial;
  entry.lastName = card.lastName;
  entry.userFields = card.userFields;
  return entry;
}

std::string PlayerName(std::string_view initial, std::string_view lastName) {
  std::string first = Trim(initial), last = Trim(lastName);
  if (first.empty() || last.empty()) return first + last;
  return first + " " + last;
}

bool NamedAlike(const CardRecord& card, const ChecklistEntry& entry) {
  return UpperCase(Trim(card.initial)) == UpperCase(Trim(entry.initial)) &&
         UpperCase(Trim(card.lastName)) == UpperCase(Trim(entry.lastName));
}

const ChecklistEntry* Checklist::Find(int number) const {
  auto found = entries.find(number);
  return found == entries.end() ? nullptr : &found->second;
}

std::string UserFieldColumnName(const std::array<std::string, 3>& fieldNames, int f) {
  std::string shown = Cp437TextToUtf8(TrimRight(fieldNames[static_cast<size_t>(f)]));
  return Trim(shown).empty() ? "field" + std::to_string(f + 1) : shown;
}

ChecklistColumns ChecklistColumns::Of(const csv::Columns& columns, const std::array<std::string, 3>& fieldNames) {
  ChecklistColumns at;
  at.number = columns.Find({"card_number"});
  at.initial = columns.Find({"first_initial"});
  at.lastName = columns.Find({"last_name"});
  for (int f = 0; f < 3; ++f) {
    // The current name is asked for first and wins when the header has both; field1 to field3
    // still find the columns of a table written before the fields had names.
    at.userFields[static_cast<size_t>(f)] = columns.Find(
        std::vector<std::string>{UserFieldColumnName(fieldNames, f), "field" + std::to_string(f + 1)});
  }
  return at;
}

std::vector<size_t> ChecklistColumns::Claimed() const {
  std::vector<size_t> claimed;
  for (auto column : {number, initial, lastName, userFields[0], userFields[1], userFields[2]})
    if (column) claimed.push_back(*column);
  return claimed;
}

// The order here must match the order in which EncodeChecklist fills a row.
std::vector<std::string> ChecklistHeader(const std::array<std::string, 3>& fieldNames) {
  std::vector<std::string> header{"card_number", "first_initial", "last_name"};
  for (int f = 0; f < 3; ++f) header.push_back(UserFieldColumnName(fieldNames, f));
  return header;
}

namespace {

// A text field of a row in code page 437, padded to its width; the reason
// it cannot be one goes into `error` (the first reason only).
std::string RowText(const std::vector<std::string_view>& fields, std::optional<size_t> column,
                    const std::string& what, size_t width, std::string& error) {
  const std::string_view raw = csv::FieldAt(fields, column);
  auto text = Utf8TextToCp437(raw);
  if (!text) {
    if (error.empty()) error = what + " " + QuotedValue(raw) + " has a character that code page 437 lacks";
    return std::string(width, ' ');
  }
  // The width is counted in code page 437 bytes once trailing blanks are gone, so an accented
  // letter that takes two bytes in UTF-8 counts once; leading blanks do count.
  std::string trimmed = TrimRight(*text);
  if (trimmed.size() > width && error.empty())
    error = what + " " + QuotedValue(raw) + " is longer than " + std::to_string(width) + " characters";
  return FixedText(trimmed, width);
}

std::optional<int> CardNumber(std::string_view raw) {
  std::string text = Trim(raw);
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // At most three characters may remain after trimming: " 007 " gives 7, while "0007" and "1000"
  // are too long, "12a" leaves a letter unread, and "+5" fails because from_chars takes no plus
  // sign.
  if (text.empty() || text.size() > 3 || ec != std::errc() || end != text.data() + text.size() || value < 0)
    return std::nullopt;
  return value;
}

}  // namespace

bool IsBlankRow(const std::vector<std::string_view>& fields) {
  for (std::string_view field : fields)
    if (!Trim(field).empty()) return false;
  return true;
}

ChecklistRow ParseChecklistRow(const std::vector<std::string_view>& fields, const ChecklistColumns& at) {
  ChecklistRow row;
  const std::string_view raw = csv::FieldAt(fields, at.number);
  auto number = CardNumber(raw);
  if (!number) row.error = "card number " + QuotedValue(raw) + " is not a whole number from 0 to 999";
  // The 0 put in for an unreadable number is also a valid card number, so callers must look at the
  // error before they use the entry.
  row.entry.number = static_cast<int16_t>(number.value_or(0));
  row.entry.initial = RowText(fields, at.initial, "first initial", 2, row.error);
  row.entry.lastName = RowText(fields, at.lastName, "last name", 16, row.error);
  for (size_t f = 0; f < 3; ++f)
    row.entry.userFields[f] =
        RowText(fields, at.userFields[f], "user field " + std::to_string(f + 1), 10, row.error);
  return row;
}

ChecklistRead DecodeChecklist(std::string_view text, const std::array<std::string, 3>& fieldNames) {
  ChecklistRead read;
  std::optional<ChecklistColumns> at;
  std::map<int, int> lineOf;  // the line each number was read from
  std::string error = csv::ForEachRow(text, [&](const csv::RowView& row) {
    // The visitor cannot stop the reader, so after a header fault the remaining rows are passed
    // over here.
    if (!read.error.empty()) return;
    if (!at) {
      at = ChecklistColumns::Of(csv::Columns(std::vector<std::string>(row.fields.begin(), row.fields.end())),
                                fieldNames);
      // Only card_number is required; any other missing column reads as an empty field in each
      // row.
      if (!at->number) read.error = "the header has no column card_number";
      return;
    }
    if (IsBlankRow(row.fields)) return;
    ChecklistRow parsed = ParseChecklistRow(row.fields, *at);
    if (parsed.error.empty() && lineOf.count(parsed.entry.number) > 0)
      parsed.error = "card number " + std::to_string(parsed.entry.number) + " is on line " +
                     std::to_string(lineOf[parsed.entry.number]) + " already";
    if (!parsed.error.empty()) {
      read.problems.push_back({row.line, parsed.error});
      return;
    }
    lineOf[parsed.entry.number] = row.line;
    read.checklist.entries[parsed.entry.number] = parsed.entry;
  });
  // A syntax fault from the reader takes the place of a header fault; rows accepted before it stay
  // in the checklist.
  if (!error.empty()) read.error = error;
  if (read.error.empty() && !at) read.error = "no header row";
  return read;
}

std::string EncodeChecklist(const Checklist& checklist, const std::array<std::string, 3>& fieldNames) {
  csv::Writer table;
  table.AddRow(ChecklistHeader(fieldNames));
  for (const auto& [number, entry] : checklist.entries) {
    std::vector<std::string> row{std::to_string(number), Cp437TextToUtf8(TrimRight(entry.initial)),
                                 Cp437TextToUtf8(TrimRight(entry.lastName))};
    for (const std::string& field : entry.userFields) row.push_back(Cp437TextToUtf8(TrimRight(field)));
    table.AddRow(row);
  }
  return table.Text();
}

std::optional<ChecklistRead> ReadChecklistOf(DiskServices& disk, std::string_view cardFile,
                                             const std::array<std::string, 3>& fieldNames) {
  std::string name = ChecklistFileName(cardFile);
  if (name.empty() || !disk.FileExists(name)) return std::nullopt;
  std::string text;
  for (const std::string& line : disk.ReadTextFile(name)) text += line + "\n";
  return DecodeChecklist(text, fieldNames);
}

std::map<int, std::string> ChecklistNames(DiskServices& disk, std::string_view cardFile) {
  std::map<int, std::string> names;
  try {
    DiskServices::FailuresThrown thrown(disk);
    // No user field names are needed, because only the initial and last name of each entry are
    // used.
    auto read = ReadChecklistOf(disk, cardFile, {});
    if (!read) return names;
    for (const auto& [number, entry] : read->checklist.entries) names[number] = PlayerName(entry);
  } catch (const Failure&) {
    names.clear();
  }
  return names;
}

FileChecklists::FileChecklists(DiskServices& disk, std::string cardFile, std::array<std::string, 3> fieldNames)
    : disk_(disk), cardFile_(std::move(cardFile)), fieldNames_(std::move(fieldNames)) {}

// The pointer returned leads into read_, whose checklists are not changed once loaded, so it holds
// as long as this object does.
const ChecklistEntry* FileChecklists::Find(const CardRecord& card) {
  std::string file = cardFile_;
  // A Mixed file's cards belong to the sets of their own manufacturers.
  if (IsMixedFileName(file)) {
    std::string maker = ManufacturerCode(card.manufacturer);
    if (maker.empty()) return nullptr;
    file = WithManufacturerCode(file, maker);
  }
  // The key is in capitals, so spellings that differ only in case share one checklist. The empty
  // value goes in before the disk is read, which means that a missing or unreadable checklist is
  // remembered too and not tried again for the next card.
  auto [at, fresh] = read_.try_emplace(UpperCase(file));
  if (fresh) {
    try {
      DiskServices::FailuresThrown thrown(disk_);
      if (auto read = ReadChecklistOf(disk_, file, fieldNames_)) at->second = std::move(read->checklist);
    } catch (const Failure&) {
      at->second.reset();
    }
  }
  return at->second ? at->second->Find(card.number) : nullptr;
}

}  // namespace sw
