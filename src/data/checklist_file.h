// Checklists: the cards a set contains (one card type, manufacturer and
// year, or the rare cards), each card number once, with the name and user
// fields a card of that number carries. A checklist is a CSV table in the
// collection beside the card file it names: TOPSBSBL.D87's checklist is
// TOPSBSBL.C87 (naming.h), with the columns card_number, first_initial,
// last_name and the three user fields under their current names (or
// field1..field3), found as every table's columns are (columns.h).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"
#include "data/card_file.h"
#include "data/columns.h"

namespace sw {

// One card of a checklist; text fields hold code-page-437 bytes padded with
// blanks to the card record's widths.
struct ChecklistEntry {
  int16_t number = 0;
  std::string initial = std::string(2, ' ');
  std::string lastName = std::string(16, ' ');
  std::array<std::string, 3> userFields = {std::string(10, ' '), std::string(10, ' '),
                                           std::string(10, ' ')};
  bool operator==(const ChecklistEntry&) const = default;
};

// The entry a card is named by: its number, initial, last name and user
// fields.
ChecklistEntry EntryOfCard(const CardRecord& card);

// A name as lists show it: "P. O'Neill", the initial and the last name
// trimmed, a blank between them when both are there (code page 437).
std::string PlayerName(std::string_view initial, std::string_view lastName);
inline std::string PlayerName(const ChecklistEntry& entry) { return PlayerName(entry.initial, entry.lastName); }

// True when a card carries the name the entry gives it: initial and last
// name alike, trimmed, in any letter case.
bool NamedAlike(const CardRecord& card, const ChecklistEntry& entry);

struct Checklist {
  std::map<int, ChecklistEntry> entries;  // by card number

  const ChecklistEntry* Find(int number) const;
  size_t Size() const { return entries.size(); }
};

// The columns of a checklist table's header; a missing one is empty.
struct ChecklistColumns {
  std::optional<size_t> number, initial, lastName;
  std::array<std::optional<size_t>, 3> userFields;

  static ChecklistColumns Of(const csv::Columns& columns, const std::array<std::string, 3>& fieldNames);
  std::vector<size_t> Claimed() const;
};

// The header a checklist file is written with; a user field without a name
// is "field1".."field3".
std::vector<std::string> ChecklistHeader(const std::array<std::string, 3>& fieldNames);
// The column name of user field `f` (0 to 2).
std::string UserFieldColumnName(const std::array<std::string, 3>& fieldNames, int f);

// A checklist's row read: the entry, or why it cannot be read.
struct ChecklistRow {
  ChecklistEntry entry;
  std::string error;
};
ChecklistRow ParseChecklistRow(const std::vector<std::string_view>& fields, const ChecklistColumns& at);
// True for a row of empty fields, as spreadsheets leave below a table.
bool IsBlankRow(const std::vector<std::string_view>& fields);

// A checklist file's text read: the rows that could be read (a number seen
// before is a row that cannot), what kept the others out, and what kept the
// whole table out ("" when it parsed and has its header).
struct ChecklistRead {
  Checklist checklist;
  struct Problem {
    int line = 0;
    std::string reason;
  };
  std::vector<Problem> problems;
  std::string error;
};
ChecklistRead DecodeChecklist(std::string_view text, const std::array<std::string, 3>& fieldNames);
// A checklist's text: the header, then one row per entry in number order.
std::string EncodeChecklist(const Checklist& checklist, const std::array<std::string, 3>& fieldNames);

// Reads the checklist of a card file (TOPSBSBL.D87) from the collection;
// nullopt when it has none. A failure of the disk is thrown (Failure).
std::optional<ChecklistRead> ReadChecklistOf(DiskServices& disk, std::string_view cardFile,
                                             const std::array<std::string, 3>& fieldNames);

// The names of a card file's checklist by card number ("P. O'Neill", code
// page 437); empty when the file has no checklist or it cannot be read.
// Rows that cannot be read are left out.
std::map<int, std::string> ChecklistNames(DiskServices& disk, std::string_view cardFile);

// What the ADD form asks of the checklists: the entry the card's number
// has in the checklist of the card's set, or nullptr.
class CardNames {
 public:
  virtual ~CardNames() = default;
  virtual const ChecklistEntry* Find(const CardRecord& card) = 0;
};

// The checklists of an open card file, read from the collection when first
// asked: the file's own, or in a Mixed file the checklist of each card's
// manufacturer. A checklist that cannot be read names nothing.
class FileChecklists : public CardNames {
 public:
  FileChecklists(DiskServices& disk, std::string cardFile, std::array<std::string, 3> fieldNames);
  const ChecklistEntry* Find(const CardRecord& card) override;

 private:
  DiskServices& disk_;
  std::string cardFile_;
  std::array<std::string, 3> fieldNames_;
  std::map<std::string, std::optional<Checklist>> read_;  // by card file
};

}  // namespace sw
