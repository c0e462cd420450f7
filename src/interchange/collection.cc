/*
 * Reads the data files of a directory as records or as raw bytes, and converts their fields and
 * amounts to and from table text. ListDataFiles picks and sorts the names. Each file is then read
 * whole, and a disk failure or a partial last record goes into `problem` instead of ending the
 * walk, so visitors must look there. The byte walks may read ahead on other threads but visit in
 * name order on the caller's thread. Lookups of names and file names keep their last answer,
 * because table rows tend to repeat.
 */
#include "interchange/collection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "text/convert.h"
#include "text/cp437.h"
#include "platform/clock.h"
#include "platform/parallel.h"
#include "data/limits_setting.h"
#include "data/naming.h"
#include "data/value_history.h"

namespace sw::interchange {

std::string Vocabulary::CardTypeOfCode(std::string_view code) const {
  return sw::CardTypeOfCode(defs, code);
}

std::string Vocabulary::CardTypeOrCode(std::string_view code) const {
  std::string name = CardTypeOfCode(code);
  return name.empty() ? std::string(code) : name;
}

namespace {

template <size_t N>
std::string FindEntry(const std::array<std::string, N>& list, std::string_view name,
                      std::string (*code)(std::string_view)) {
  std::string wanted = UpperCase(Trim(name));
  if (wanted.empty()) return {};
  for (const auto& entry : list) {
    // Comparing is done in capitals without outer blanks, but the entry is returned as the list
    // spells it. A name that matches yet yields no code counts as not found, since no file could
    // be named after it.
    if (UpperCase(Trim(entry)) == wanted && !code(wanted).empty()) return TrimRight(entry);
  }
  return {};
}

// FindEntry takes a pointer to a function from string_view to std::string; these two give the
// naming functions exactly that form.
std::string TypeCodeOf(std::string_view name) { return CardTypeCode(name); }
std::string MakerCodeOf(std::string_view name) { return ManufacturerCode(name); }

}  // namespace

// The kept answer is matched on the name exactly as passed, and "not found" is kept too. The
// method is const but writes the kept answer without a lock, so threads must not look names up in
// one Vocabulary at the same time. Changing `defs` after a lookup does not refresh the answer for
// that last name.
std::string Vocabulary::FindCardType(std::string_view name) const {
  if (!lastCardType_.valid || lastCardType_.name != name)
    lastCardType_ = {std::string(name), FindEntry(defs.cardTypes, name, TypeCodeOf), true};
  return lastCardType_.entry;
}

std::string Vocabulary::FindManufacturer(std::string_view name) const {
  if (!lastManufacturer_.valid || lastManufacturer_.name != name)
    lastManufacturer_ = {std::string(name), FindEntry(defs.manufacturers, name, MakerCodeOf), true};
  return lastManufacturer_.entry;
}

std::string Vocabulary::CodeOfCardType(std::string_view typed) const {
  if (lastTypeCode_.valid && lastTypeCode_.name == typed) return lastTypeCode_.entry;
  // The list holds code page 437 text, so the typed UTF-8 is converted before it is compared. Text
  // with no such form ends as "", the same as an unknown card type.
  auto text = FileText(typed);
  std::string type = text ? FindCardType(*text) : "";
  lastTypeCode_ = {std::string(typed), type.empty() ? "" : CardTypeCode(UpperCase(type)), true};
  return lastTypeCode_.entry;
}

Vocabulary ReadVocabulary(DiskServices& disk) {
  Vocabulary vocabulary;
  ReadSettingsFile(disk, vocabulary.defs, vocabulary.settings);
  ReadSetFile(disk, vocabulary.defs, SetFileName(1));
  LimitsSetting setting = ReadLimitsSetting(disk);
  // The year is taken once, here: a Vocabulary held past New Year keeps the limits of the year it
  // was read in.
  vocabulary.limits = CollectionLimits::Of(setting.kind, CurrentYear());
  vocabulary.limitsWarning = setting.warning;
  return vocabulary;
}

int CurrentYear() { return LocalTimeAt(WallTime()).year; }

std::string OutsideLimits(const DataFileName& file, const CollectionLimits& limits) {
  // Only year files can lie outside the limits; files of other kinds pass whatever their cards
  // are.
  if (file.kind != DataKind::kYear || limits.HoldsYear(file.year)) return {};
  return "holds cards of " + std::to_string(file.year) + ", outside the collection's " +
         LimitsName(limits.kind) + " limits (" + std::to_string(limits.firstYear) + " to " +
         std::to_string(limits.lastYear) + ")" +
         (limits.IsModern() ? "" : "; 'stackwise limits --modern' lifts them");
}

std::string DataFileFor(std::string_view cardType, std::string_view manufacturer,
                        std::string_view yearColumn) {
  // The rows of a table mostly come file by file: the last answer is kept.
  struct Last {
    std::string cardType, manufacturer, yearColumn, file;
    bool valid = false;
  };
  // One per thread, so callers on several threads need no lock. `valid` keeps a first call with
  // three empty arguments from matching the untouched entry and skipping DataFileOf.
  thread_local Last last;
  if (!last.valid || last.cardType != cardType || last.manufacturer != manufacturer ||
      last.yearColumn != yearColumn) {
    last = {std::string(cardType), std::string(manufacturer), std::string(yearColumn),
            DataFileOf(cardType, manufacturer, yearColumn), true};
  }
  return last.file;
}

std::vector<DataFileName> ListDataFiles(DiskServices& disk, bool sets) {
  std::vector<DataFileName> files;
  for (const auto& name : disk.FindFiles(sets ? kAnySetFile : kAnyCardFile)) {
    auto parsed = ParseDataFileName(name);
    // One test serves both lists: with `sets` true only set files pass, with it false every other
    // kind does. Names that do not parse are left out.
    if (parsed && (parsed->kind == DataKind::kSets) == sets) files.push_back(*parsed);
  }
  std::sort(files.begin(), files.end(), [](const DataFileName& a, const DataFileName& b) {
    return UpperCase(a.name) < UpperCase(b.name);
  });
  return files;
}

std::vector<DataFileName> ListDataFiles(DiskServices& disk, bool sets, std::string_view typeCode) {
  std::vector<DataFileName> files = ListDataFiles(disk, sets);
  if (!typeCode.empty())
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&](const DataFileName& file) { return file.typeCode != typeCode; }),
                files.end());
  return files;
}

std::string ReadFileBytes(DiskServices& disk, const std::string& name) { return disk.ReadWholeFile(name); }

namespace {

// After a failure the records are empty; after a partial last record the whole ones before it are
// kept. `problem` is set in both cases, so it alone does not mean there is nothing to use.
template <typename Record, typename Decode>
FileRecords<Record> ReadRecords(DiskServices& disk, const DataFileName& file, Decode decode) {
  FileRecords<Record> read{file, {}, {}};
  try {
    size_t rest = 0;
    // The bytes are a temporary that is gone after this statement, so `decode` must return records
    // that own their data.
    read.records = decode(ReadFileBytes(disk, file.name), &rest);
    if (rest != 0) read.problem = "ends in a partial record of " + std::to_string(rest) + " bytes";
  } catch (const Failure& failure) {
    read.problem = "cannot be read (" + FailureWords(failure.code()) + ")";
  }
  return read;
}

template <typename Record>
std::vector<Record> DecodeRecords(std::string_view bytes, size_t recordBytes, size_t* rest) {
  std::vector<Record> records;
  // Division drops a partial record at the end: 205 bytes in records of 100 would give 2 records
  // and a rest of 5.
  size_t count = bytes.size() / recordBytes;
  records.reserve(count);
  for (size_t i = 0; i < count; ++i)
    records.push_back(Record::Decode(reinterpret_cast<const uint8_t*>(bytes.data()) + i * recordBytes));
  if (rest) *rest = bytes.size() % recordBytes;
  return records;
}

}  // namespace

std::vector<CardRecord> DecodeCards(std::string_view bytes, size_t* rest) {
  return DecodeRecords<CardRecord>(bytes, kCardRecordBytes, rest);
}

std::vector<SetRecord> DecodeSets(std::string_view bytes, size_t* rest) {
  return DecodeRecords<SetRecord>(bytes, kSetRecordBytes, rest);
}

FileRecords<CardRecord> ReadCards(DiskServices& disk, const DataFileName& file) {
  return ReadRecords<CardRecord>(disk, file, [](std::string_view bytes, size_t* rest) { return DecodeCards(bytes, rest); });
}

FileRecords<SetRecord> ReadSets(DiskServices& disk, const DataFileName& file) {
  return ReadRecords<SetRecord>(disk, file, [](std::string_view bytes, size_t* rest) { return DecodeSets(bytes, rest); });
}

void ForEachCardFile(DiskServices& disk, std::string_view typeCode,
                     const std::function<void(FileRecords<CardRecord>&)>& visit) {
  for (const DataFileName& file : ListDataFiles(disk, false, typeCode)) {
    FileRecords<CardRecord> read = ReadCards(disk, file);
    // `read` is made anew for each file, so a visitor may move the records out, but must not keep
    // a reference to it.
    visit(read);
  }
}

namespace {

// A long collection's files are read on a few threads ahead of the one
// that visits them, so many to a job that a job's hand-over costs little
// beside its reading, and never more than a job a thread ahead: a thread
// for every so many files.
constexpr size_t kFilesAJob = 16, kFilesAThread = 128, kMostFileReaders = 3;

// The files of one job, read; on cache lines of their own.
struct alignas(kThreadApart) FilesRead {
  std::vector<FileBytes> files;
};

void ForEachFileBytes(DiskServices& disk, bool sets, std::string_view typeCode,
                      const std::function<void(const FileBytes&)>& visit) {
  const std::vector<DataFileName> names = ListDataFiles(disk, sets, typeCode);
  // A fault hook (the tests') meets the reads in their order, here.
  const size_t threads =
      FileFaultHookSet() ? 0 : std::min({SpareProcessors(), kMostFileReaders, names.size() / kFilesAThread});
  // Fewer than 128 names give 0 threads and the plain loop. With 300 names, 300 / 128 allows 2
  // threads if as many processors are spare; more names never bring more than 3.
  if (threads == 0) {
    // One buffer serves all the files, so a visitor must copy whatever it wants to keep after it
    // returns.
    FileBytes read;
    for (const DataFileName& file : names) {
      ReadFileBytesInto(disk, file, sets, read);
      visit(read);
    }
    return;
  }
  // Each thread reads through disk services of its own.
  std::vector<std::unique_ptr<DiskServices>> readers(threads + 1);
  for (auto& reader : readers) {
    reader = std::make_unique<DiskServices>(disk.Directory());
    reader->SetReadOnly(disk.ReadOnly());
  }
  // Rounded up so that the last names get a job too: 300 names make 19 jobs, the last one with 12
  // files.
  const size_t jobs = (names.size() + kFilesAJob - 1) / kFilesAJob;
  // `read` and `readers` stand before `reading` so that they are destroyed after it, also when
  // `visit` throws; the jobs use both.
  std::vector<FilesRead> read(jobs);
  Workers reading(jobs, threads, threads + 1, [](size_t, size_t) {}, [&](size_t job, size_t slot) {
    const size_t first = job * kFilesAJob, count = std::min(kFilesAJob, names.size() - first);
    read[job].files.resize(count);
    for (size_t i = 0; i < count; ++i) ReadFileBytesInto(*readers[slot], names[first + i], sets, read[job].files[i]);
  });
  for (size_t job = 0; job < jobs; ++job) {
    // Going through the jobs by number, not as they finish, keeps the visits in name order. A
    // job's files must not be touched before this wait returns.
    reading.Wait(job);
    for (const FileBytes& file : read[job].files) visit(file);
    // Swapping with an empty vector gives the memory back; clear() would keep the vector's
    // capacity.
    std::vector<FileBytes>().swap(read[job].files);  // let go before the next job's are visited
  }
}

}  // namespace

// Sets every field anew, because callers pass the same `read` for file after file and nothing of
// the previous one may remain.
void ReadFileBytesInto(DiskServices& disk, const DataFileName& file, bool sets, FileBytes& read) {
  read.file = file;
  read.problem.clear();
  read.recordBytes = sets ? size_t{kSetRecordBytes} : size_t{kCardRecordBytes};
  try {
    read.bytes = ReadFileBytes(disk, file.name);
    // The partial record stays in `bytes`; Count() divides by recordBytes and so leaves it out.
    if (size_t rest = read.bytes.size() % read.recordBytes; rest != 0)
      read.problem = "ends in a partial record of " + std::to_string(rest) + " bytes";
  } catch (const Failure& failure) {
    // Without this a failed read would leave the previous file's bytes to be counted under the new
    // name.
    read.bytes.clear();
    read.problem = "cannot be read (" + FailureWords(failure.code()) + ")";
  }
}

void ForEachCardFileBytes(DiskServices& disk, std::string_view typeCode,
                          const std::function<void(const FileBytes&)>& visit) {
  ForEachFileBytes(disk, false, typeCode, visit);
}

void ForEachSetFileBytes(DiskServices& disk, std::string_view typeCode,
                         const std::function<void(const FileBytes&)>& visit) {
  ForEachFileBytes(disk, true, typeCode, visit);
}

void ForEachSetFile(DiskServices& disk, std::string_view typeCode,
                    const std::function<void(FileRecords<SetRecord>&)>& visit) {
  for (const DataFileName& file : ListDataFiles(disk, true, typeCode)) {
    FileRecords<SetRecord> read = ReadSets(disk, file);
    visit(read);
  }
}

namespace {

// The text without its blanks at either end, as a view of it.
std::string_view TrimmedView(std::string_view text) {
  // The end is found first and bounds the start, so text of blanks alone gives an empty view. Only
  // the blank character is trimmed, not tabs, and the view is good only as long as the caller's
  // text.
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  size_t start = 0;
  while (start < end && text[start] == ' ') ++start;
  return text.substr(start, end - start);
}

}  // namespace

std::string TableText(std::string_view field) { return Cp437TextToUtf8(TrimRight(field)); }

size_t Utf8Length(std::string_view text) {
  size_t length = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted, so the three bytes of a
  // euro sign count as one.
  for (unsigned char c : text) length += (c & 0xC0) != 0x80;
  return length;
}

std::string RightAligned(const std::string& text, size_t width) {
  // The comparison comes first because the sizes are unsigned: subtracting a longer text would
  // wrap to a huge count. "4.50" at width 7 gets three blanks.
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

std::optional<std::string> FileText(std::string_view utf8) { return Utf8TextToCp437(utf8); }

namespace {

// The cents an amount shows as, when the amount is the double nearest a
// whole number of cents: then the exact digits to_chars would give are
// those of the cents, found without its general conversion.
std::optional<long long> ExactCents(double amount) {
  // Written as a negated "less than" so that NaN is turned away as well. The bound also keeps the
  // hundredfold amount well within long long.
  if (!(std::fabs(amount) < 1e12)) return std::nullopt;
  long long cents = std::llround(amount * 100);
  // Dividing back proves the match. 4.35 * 100 falls just short of 435, rounds to 435, and 435 /
  // 100 is 4.35 again, so it passes. 1.005 rounds to 100, which gives 1.00, so it is left to
  // to_chars.
  if (static_cast<double>(cents) / 100 != amount) return std::nullopt;
  return cents;
}

}  // namespace

// Callers must use the returned view, not the start of `buffer`: the quick way fills the buffer
// from its end, and some results are literals outside it.
std::string_view MoneyText(double amount, char (&buffer)[64]) {
  amount = CountedPrice(amount);
  if (auto cents = ExactCents(amount)) {
    // The digits are taken from the absolute cents, last one first, and the sign is added at the
    // end. For -1234.5 the cents are -123450: "50", the point, "1234" and then "-" give
    // "-1234.50".
    unsigned long long units = static_cast<unsigned long long>(*cents < 0 ? -*cents : *cents);
    char* end = buffer + sizeof buffer;
    char* at = end;
    *--at = static_cast<char>('0' + units % 10);
    *--at = static_cast<char>('0' + units / 10 % 10);
    *--at = '.';
    units /= 100;
    // Runs at least once, so that 5 cents show as "0.05" and not ".05".
    do {
      *--at = static_cast<char>('0' + units % 10);
      units /= 10;
    } while (units > 0);
    if (*cents < 0) *--at = '-';
    return std::string_view(at, static_cast<size_t>(end - at));
  }
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, CountedPrice(amount),
                                 std::chars_format::fixed, 2);
  if (ec != std::errc()) return "0.00";
  std::string_view text(buffer, static_cast<size_t>(end - buffer));
  // A small negative amount such as -0.001 rounds to "-0.00"; the sign is dropped so that zero has
  // one form.
  return text == "-0.00" ? "0.00" : text;
}

std::string MoneyText(double amount) {
  char buffer[64];
  return std::string(MoneyText(amount, buffer));
}

namespace {

// The cents of an amount written plainly (digits, then a point and one or
// two decimals, as most tables write every price), read without a
// conversion of the general kind; nullopt for any other text.
std::optional<int64_t> PlainCents(std::string_view text) {
  int64_t units = 0;
  size_t at = 0;
  // Stops after nine digits, which keeps the cents far inside int64_t. A tenth digit then stands
  // where the point should be and gives nullopt, so ParseMoney takes its general way.
  for (; at < text.size() && at < 9 && text[at] >= '0' && text[at] <= '9'; ++at) units = units * 10 + (text[at] - '0');
  if (at == 0) return std::nullopt;
  int64_t cents = 0;
  if (at < text.size()) {
    const size_t decimals = text.size() - at - 1;
    if (text[at] != '.' || decimals < 1 || decimals > 2) return std::nullopt;
    for (size_t i = at + 1; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      cents = cents * 10 + (text[i] - '0');
    }
    // A single decimal means tens of cents: "4.5" gives 4 * 100 + 50 = 450.
    if (decimals == 1) cents *= 10;
  }
  return units * 100 + cents;
}

// A price list's leading currency sign ("$4.00", "€ 4.00") and the commas
// between groups of three digits ("1,234.50") taken away; nullopt when a
// comma stands anywhere else, as a decimal comma ("4,50") does.
std::optional<std::string> PlainAmount(std::string_view text) {
  for (std::string_view sign : {"$", "\xE2\x82\xAC", "\xC2\xA3", "\xC2\xA5"}) {  // $ € £ ¥
    if (text.substr(0, sign.size()) == sign) {
      // Trimmed again because a blank may stand between the sign and the digits.
      text = TrimmedView(text.substr(sign.size()));
      break;
    }
  }
  std::string plain(text);
  std::string_view whole = text.substr(0, text.find('.'));
  // A comma after the point is refused, so "1.234,50" is not misread.
  if (text.find(',', whole.size()) != std::string_view::npos) return std::nullopt;
  size_t first = whole.find(',');
  if (first == std::string_view::npos) return plain;
  // 1 to 3 digits, then a comma before every group of three.
  size_t groups = (whole.size() - first) / 4;
  // "1,234.50" has the whole part "1,234": the first comma is at 1 and the 4 characters from it
  // make one group with one comma. "4,50" leaves 3 characters, no multiple of 4, and is refused.
  if (first == 0 || first > 3 || (whole.size() - first) % 4 != 0 ||
      static_cast<size_t>(std::count(whole.begin(), whole.end(), ',')) != groups)
    return std::nullopt;
  // The count alone would let "1,23,4567" through, with two commas for two groups; here position 5
  // holds a 4 and refuses it. Whether the rest are digits is left to ParseMoney.
  for (size_t at = first; at < whole.size(); at += 4)
    if (whole[at] != ',') return std::nullopt;
  plain.erase(std::remove(plain.begin(), plain.end(), ','), plain.end());
  return plain;
}

}  // namespace

std::optional<int64_t> PlainMoneyCents(std::string_view text) { return PlainCents(text); }

std::optional<double> ParseMoney(std::string_view text) {
  // The same double as the conversion below: the nearest to cents / 100.
  if (auto cents = PlainCents(text)) return static_cast<double>(*cents) / 100;
  std::string_view trimmed = TrimmedView(text);
  if (trimmed.empty()) return std::nullopt;
  // Declared outside the block below because `trimmed` becomes a view of it and is read until the
  // end.
  std::optional<std::string> plain;
  // Text that starts with a digit and has no comma needs no clearing, and so no copy. ".50" goes
  // through PlainAmount unchanged and is read as 0.5.
  if (trimmed[0] < '0' || trimmed[0] > '9' || trimmed.find(',') != std::string_view::npos) {
    plain = PlainAmount(trimmed);
    if (!plain || plain->empty()) return std::nullopt;
    trimmed = *plain;
  }
  size_t point = trimmed.find('.');
  std::string_view whole = trimmed.substr(0, point);
  std::string_view cents = point == std::string_view::npos ? "" : trimmed.substr(point + 1);
  auto digits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // from_chars would also accept "1e5", "-3" or "inf", so the characters are checked before it is
  // called. A lone "." has no digits on either side and is refused too.
  if (!digits(whole) || !digits(cents) || cents.size() > 2 || (whole.empty() && cents.empty()))
    return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  if (ec != std::errc() || end != trimmed.data() + trimmed.size()) return std::nullopt;
  return value;
}

std::optional<int> ParseWhole(std::string_view text, int digits) {
  std::string_view trimmed = TrimmedView(text);
  // The length is taken after trimming and counts leading zeros: with `digits` 3, "007" gives 7
  // but "0007" is refused.
  if (trimmed.empty() || trimmed.size() > static_cast<size_t>(digits)) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  // Text left over after the number, as in "12a", is refused rather than cut off, and so are
  // negative values.
  if (ec != std::errc() || end != trimmed.data() + trimmed.size() || value < 0) return std::nullopt;
  return value;
}

// The words are set in brackets after "cannot be read", so they stay in lower case and without a
// full stop. A code with no words of its own is shown by its number.
std::string FailureWords(int code) {
  switch (code) {
    case kFileNotFound: return "no such file";
    case kDiskFull: return "the disk is full";
    case kReadPastEnd: return "shorter than its layout";
    case kTooManyFiles: return "too many open files";
    case kPermissionDenied: return "permission denied";
    case kDiskMediaError: return "input/output error";
    case kOutOfMemory: return "out of memory";
    default: return "failure " + std::to_string(code);
  }
}

}  // namespace sw::interchange
