// The collection of the current directory as the commands beside the screens
// see it: the vocabulary (card types and the current user-definable set),
// the data files and what their names say, their records read whole, and
// the conversions between the files' code-page-437 bytes and amounts and
// the UTF-8 and decimal text of a table. Reading only: writing goes through
// the data layer's safe save.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"
#include "data/collection_limits.h"
#include "data/card_file.h"
#include "data/naming.h"
#include "data/set_file.h"
#include "data/userdefs_file.h"

namespace sw::interchange {

// The card types and the current set (USERDEF1.DAT, as the program starts
// without a /2../9 switch).
struct Vocabulary {
  UserDefinables defs;
  UserSettings settings;
  // The years and card capacity the collection asks for (SWLIMITS.DAT, the
  // current year by the clock); `limitsWarning` says why the setting was
  // not understood, when it was not.
  CollectionLimits limits;
  std::string limitsWarning;

  // The list entry (trailing blanks removed) whose card-type code is
  // `code`, or "" when none is.
  std::string CardTypeOfCode(std::string_view code) const;
  // The same, or the code itself when the list has no such entry: the name
  // a file of that code is shown under.
  std::string CardTypeOrCode(std::string_view code) const;
  // The list entry a name stands for, compared trimmed and in capitals;
  // "" when it is not in the list or has no four-character code.
  std::string FindCardType(std::string_view name) const;
  std::string FindManufacturer(std::string_view name) const;
  // The four-character code of the card type a name (UTF-8, as typed on a
  // command line) stands for; "" when the list has no such card type.
  std::string CodeOfCardType(std::string_view typed) const;
  // The current names of the three user fields.
  const std::array<std::string, 3>& FieldNames() const { return defs.fieldNames; }

 private:
  // The last name looked up in each list: the rows of a table mostly repeat
  // their card type and manufacturer.
  struct LastLookup {
    std::string name, entry;
    bool valid = false;
  };
  mutable LastLookup lastCardType_, lastManufacturer_, lastTypeCode_;
};

// Reads SW_USER.DAT, USERDEF1.DAT and the limits; a failure of either of the
// first two is thrown (Failure).
Vocabulary ReadVocabulary(DiskServices& disk);

// Why a data file lies outside the collection's limits (a year file of a
// year they do not hold), or "" when it lies within them.
std::string OutsideLimits(const DataFileName& file, const CollectionLimits& limits);

// The year the clock gives, in local time.
int CurrentYear();

// The name of the data file for a card type, a manufacturer (empty for
// Mixed) and a year column ("1992", "RARE"; "" for the set file), by the
// naming rule of the selection screens; "" when either name gives no code.
std::string DataFileFor(std::string_view cardType, std::string_view manufacturer,
                        std::string_view yearColumn);

// The card files (sets = false) or set files of the directory, in the order
// of their names in capitals.
std::vector<DataFileName> ListDataFiles(DiskServices& disk, bool sets);
// The same, only those of one card-type code unless `typeCode` is empty.
std::vector<DataFileName> ListDataFiles(DiskServices& disk, bool sets, std::string_view typeCode);

// A file's bytes, read whole through the disk services; a failure is thrown.
std::string ReadFileBytes(DiskServices& disk, const std::string& name);

// One data file as read: the parts of its name, its whole records, and what
// kept it from being read whole ("" when nothing did: it could not be
// opened or read, or it ends in a partial record).
template <typename Record>
struct FileRecords {
  DataFileName file;
  std::vector<Record> records;
  std::string problem;
};
FileRecords<CardRecord> ReadCards(DiskServices& disk, const DataFileName& file);
FileRecords<SetRecord> ReadSets(DiskServices& disk, const DataFileName& file);

// Reads the card files of the directory one at a time in name order (only
// those of one card-type code unless `typeCode` is empty) and hands each to
// `visit`, problems and all: the commands that go through a whole
// collection (export, price lists, value history) start here.
void ForEachCardFile(DiskServices& disk, std::string_view typeCode,
                     const std::function<void(FileRecords<CardRecord>&)>& visit);
void ForEachSetFile(DiskServices& disk, std::string_view typeCode,
                    const std::function<void(FileRecords<SetRecord>&)>& visit);

// A card file as its bytes, for a reader that takes each record's fields
// where they stand: `records` the whole records, `problem` as in
// FileRecords (the bytes of a partial record at the end are left out).
struct FileBytes {
  DataFileName file;
  std::string bytes;
  std::string problem;
  size_t recordBytes = kCardRecordBytes;  // kSetRecordBytes for a set file
  size_t Count() const { return bytes.size() / recordBytes; }
  const uint8_t* Record(size_t i) const { return reinterpret_cast<const uint8_t*>(bytes.data()) + i * recordBytes; }
};
// One data file's bytes into `read`, its problem said as ForEachCardFileBytes
// says it.
void ReadFileBytesInto(DiskServices& disk, const DataFileName& file, bool sets, FileBytes& read);
// ForEachCardFile and ForEachSetFile without the records decoded.
void ForEachCardFileBytes(DiskServices& disk, std::string_view typeCode,
                          const std::function<void(const FileBytes&)>& visit);
void ForEachSetFileBytes(DiskServices& disk, std::string_view typeCode,
                         const std::function<void(const FileBytes&)>& visit);

// The whole records of a data file's bytes; `rest` gets the bytes of a
// partial record at the end (0 for a sound file).
std::vector<CardRecord> DecodeCards(std::string_view bytes, size_t* rest = nullptr);
std::vector<SetRecord> DecodeSets(std::string_view bytes, size_t* rest = nullptr);

// A text field as a table shows it: trailing blanks removed, code page 437
// as UTF-8.
std::string TableText(std::string_view field);
// The characters of UTF-8 text: the bytes that begin one.
size_t Utf8Length(std::string_view text);
// Text with blanks before it to `width` bytes, as aligned columns show
// numbers and amounts; longer text is left whole.
std::string RightAligned(const std::string& text, size_t width);
// UTF-8 text as code page 437, or nullopt when a character has no form
// there (control characters included) or the text is no valid UTF-8.
std::optional<std::string> FileText(std::string_view utf8);

// An amount with exactly two decimals and a point, whatever the locale.
std::string MoneyText(double amount);
// The same written into `buffer`, for rows made by the thousand; the view
// is of the buffer.
std::string_view MoneyText(double amount, char (&buffer)[64]);
// An amount typed in a table: digits with at most two decimals, blanks
// around allowed; nullopt for anything else.
std::optional<double> ParseMoney(std::string_view text);
// The cents of an amount written plainly (digits, and a point with one or
// two decimals), as ParseMoney reads it; nullopt for any other text.
std::optional<int64_t> PlainMoneyCents(std::string_view text);
// A whole number of at most `digits` digits, blanks around allowed.
std::optional<int> ParseWhole(std::string_view text, int digits);

// An amount as totals count it: a price that is no finite number counts 0.
inline double CountedPrice(double price) { return std::isfinite(price) ? price : 0; }

// Plain words for a failure code of the disk services.
std::string FailureWords(int code);

}  // namespace sw::interchange
