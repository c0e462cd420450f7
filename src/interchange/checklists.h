// The checklists of a collection as the commands see them: each checklist
// file with the set its name stands for and its rows read, the cards of a
// set the collection owns, and the card numbers a command line or a line
// of standard input gives.
#pragma once

#include <map>
#include <ostream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"
#include "data/checklist_file.h"
#include "interchange/collection.h"

namespace sw::interchange {

// The manufacturer list's entry (trailing blanks removed) whose code is
// `code`, or the code itself when no entry has it.
std::string ManufacturerOfCode(const Vocabulary& vocabulary, std::string_view code);

// One checklist file as read.
struct ChecklistFile {
  std::string name;      // in capitals: TOPSBSBL.C87
  DataFileName cardFile; // the card file it belongs to, as its name says
  std::string cardType;     // the list's names as UTF-8, or the codes
  std::string manufacturer;
  ChecklistRead read;
  std::string failure;  // why the file could not be read at all, or ""
};

// The checklists of the directory in the order of their names (only those
// of one card-type code unless `typeCode` is empty), each read.
std::vector<ChecklistFile> ReadChecklists(DiskServices& disk, const Vocabulary& vocabulary,
                                          std::string_view typeCode = "");

// The card numbers held with a quantity of 1 or more, per data file and
// manufacturer; each file is read once.
class OwnedCards {
 public:
  explicit OwnedCards(DiskServices& disk);

  // From now on each card file that cannot be read whole is said on `err`
  // ("stackwise COMMAND: FILE: problem; its cards count as missing") and
  // sets `status` to 1; its cards read count as owned.
  void SayUnreadFiles(const char* command, std::ostream& err, int& status);

  // The numbers of `file` owned; in a Mixed file only those of `maker`
  // (capitals, trimmed) count.
  const std::set<int>& Of(const std::string& file, const std::string& maker);
  // The numbers of a set owned: those of its own card file and those of its
  // manufacturer in the Mixed file of its year.
  std::set<int> OfSet(const std::string& cardType, const std::string& maker, const std::string& yearColumn);

 private:
  const std::vector<CardRecord>& Read(const DataFileName& file);

  DiskServices& disk_;
  const char* command_ = nullptr;
  std::ostream* err_ = nullptr;
  int* status_ = nullptr;
  std::map<std::string, DataFileName> names_;
  std::map<std::string, std::optional<std::vector<CardRecord>>> records_;
  std::map<std::pair<std::string, std::string>, std::optional<std::set<int>>> owned_;
};

// Card numbers as they are typed: numbers and ranges ("120-125"),
// separated by blanks or commas. Adds them in order to `numbers`; false
// with `error` set at the first word that is neither.
bool ReadCardNumbers(std::string_view text, std::vector<int>& numbers, std::string& error);

}  // namespace sw::interchange
