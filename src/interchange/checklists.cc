/*
 * Matches checklist files with the sets their names stand for, works out which card numbers a
 * collection owns, and parses typed card numbers. OwnedCards lists the card files once when built.
 * A question then goes from OfSet to Of to Read, and both the records and the answers are kept for
 * later calls. SayUnreadFiles has to come before the first question, because a file already read
 * is not read again and its problem would go unsaid.
 */
#include "interchange/checklists.h"

#include <algorithm>

#include "text/convert.h"
#include "data/naming.h"

namespace sw::interchange {

std::string ManufacturerOfCode(const Vocabulary& vocabulary, std::string_view code) {
  for (const std::string& entry : vocabulary.defs.manufacturers)
    if (!Trim(entry).empty() && ManufacturerCode(entry) == code) return TrimRight(entry);
  return std::string(code);
}

std::vector<ChecklistFile> ReadChecklists(DiskServices& disk, const Vocabulary& vocabulary,
                                          std::string_view typeCode) {
  std::vector<ChecklistFile> checklists;
  std::vector<std::string> names = disk.FindFiles(std::string(kChecklistPattern));
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return UpperCase(a) < UpperCase(b); });
  for (const std::string& name : names) {
    auto cardFile = ParseDataFileName(CardFileOfChecklist(name));
    if (!cardFile || (!typeCode.empty() && cardFile->typeCode != typeCode)) continue;
    ChecklistFile file;
    file.name = UpperCase(name);
    file.cardFile = *cardFile;
    file.cardType = TableText(vocabulary.CardTypeOrCode(cardFile->typeCode));
    file.manufacturer = TableText(ManufacturerOfCode(vocabulary, cardFile->manufacturerCode));
    // A file that fails still gets its entry, with `failure` set and `read` left empty, so one bad
    // checklist does not end the listing.
    try {
      DiskServices::FailuresThrown thrown(disk);
      if (auto read = ReadChecklistOf(disk, cardFile->name, vocabulary.FieldNames())) file.read = std::move(*read);
    } catch (const Failure& failure) {
      file.failure = "cannot be read (" + FailureWords(failure.code()) + ")";
    }
    checklists.push_back(std::move(file));
  }
  return checklists;
}

OwnedCards::OwnedCards(DiskServices& disk) : disk_(disk) {
  for (const DataFileName& file : ListDataFiles(disk, false)) names_[UpperCase(file.name)] = file;
}

// `file` must be in capitals, as the keys of names_ are. An unknown file keeps an empty set as its
// answer. References stay good while the object lives, since map nodes do not move.
const std::set<int>& OwnedCards::Of(const std::string& file, const std::string& maker) {
  auto& owned = owned_[{file, maker}];
  if (owned) return *owned;
  owned.emplace();
  auto found = names_.find(file);
  if (found == names_.end()) return *owned;
  auto& records = Read(found->second);
  for (const CardRecord& card : records)
    if (card.quantity >= 1 && (!found->second.IsMixed() || UpperCase(Trim(card.manufacturer)) == maker))
      owned->insert(card.number);
  return *owned;
}

std::set<int> OwnedCards::OfSet(const std::string& cardType, const std::string& maker,
                                const std::string& yearColumn) {
  std::string capitals = UpperCase(Trim(maker));
  // A copy, so that adding the Mixed file's numbers leaves the kept answer for the set's own file
  // unchanged.
  std::set<int> owned = Of(DataFileFor(cardType, capitals, yearColumn), capitals);
  const std::set<int>& mixed = Of(DataFileFor(cardType, "", yearColumn), capitals);
  owned.insert(mixed.begin(), mixed.end());
  return owned;
}

// Only pointers are kept: all three arguments must outlive the later calls of Of and OfSet.
void OwnedCards::SayUnreadFiles(const char* command, std::ostream& err, int& status) {
  command_ = command;
  err_ = &err;
  status_ = &status;
}

const std::vector<CardRecord>& OwnedCards::Read(const DataFileName& file) {
  // Keyed by file alone, so questions about several makers in one Mixed file share one reading and
  // one message.
  auto& records = records_[file.name];
  if (records) return *records;
  FileRecords<CardRecord> read = ReadCards(disk_, file);
  if (!read.problem.empty() && err_ != nullptr) {
    *err_ << "stackwise " << command_ << ": " << UpperCase(file.name) << ": " << read.problem
          << "; its cards count as missing\n";
    *status_ = 1;
  }
  records = std::move(read.records);
  return *records;
}

// Numbers from words before a bad one stay in `numbers`, and duplicates are kept.
bool ReadCardNumbers(std::string_view text, std::vector<int>& numbers, std::string& error) {
  std::string words(text);
  std::replace(words.begin(), words.end(), ',', ' ');
  std::replace(words.begin(), words.end(), '\t', ' ');
  size_t at = 0;
  while (at < words.size()) {
    size_t start = words.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    size_t end = std::min(words.find(' ', start), words.size());
    std::string word = words.substr(start, end - start);
    at = end;
    // The search starts at the second character, so "-5" is no range and ParseWhole refuses it,
    // while "120-125" splits into 120 and 125.
    size_t dash = word.find('-', 1);
    auto first = ParseWhole(word.substr(0, dash), 3);
    auto last = dash == std::string::npos ? first : ParseWhole(word.substr(dash + 1), 3);
    if (!first || !last || *first > *last) {
      error = "'" + word + "' is not a card number (0 to 999) or a range of them such as 120-125";
      return false;
    }
    for (int number = *first; number <= *last; ++number) numbers.push_back(number);
  }
  return true;
}

}  // namespace sw::interchange
