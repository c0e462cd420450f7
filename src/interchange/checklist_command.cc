// stackwise checklist: the checklists of the collection listed, imported
// from a table (each set's checklist replaced whole) and exported as one.
#include <map>
#include <optional>

#include "text/convert.h"
#include "data/csv_table.h"
#include "data/naming.h"
#include "interchange/checklists.h"
#include "interchange/command_steps.h"
#include "interchange/commands.h"
#include "interchange/rows.h"

namespace sw::interchange {

namespace {

// Lists a collection's checklists with how much of each is owned, replaces them from a CSV table,
// or writes them out as one. RunChecklists picks the action. An import feeds the header and then
// the rows to ChecklistImport, which sorts them in memory by checklist file and saves them
// together in Finish, so a bad row near the end can still hold everything back. Listing and export
// both load through ReadChecklists and report through SayUnreadable, but only export stops when
// something could not be read. Of the three, only an import that is no dry run locks the
// collection.
constexpr const char* kImportCommand = "checklist import";

// One checklist as the import builds it from the table's rows.
struct NewChecklist {
  Checklist checklist;
  std::map<int, int> lineOf;  // the line each number came from
  // Rows that named this set but were turned down; rows whose set is unknown are counted in
  // ChecklistImport's unplaced_ instead.
  int refused = 0;
};

// The columns of a table of checklists: the card table's, of which a
// checklist holds the set's names, the card number, the name and the user
// fields.
CardColumns ChecklistTableColumns(const csv::Columns& columns, const Vocabulary& vocabulary) {
  CardColumns at = CardColumns::Of(columns, vocabulary);
  // Cleared so that neither the header check nor ParseCardRow works with these columns: a full
  // card table can be imported, and its quantities and prices play no part.
  at.quantity = at.lowPrice = at.highPrice = at.file = std::nullopt;
  return at;
}

// The positions are those of the card columns, so both parsers must be given the same row with its
// cells in the same order.
ChecklistColumns EntryColumns(const CardColumns& at) {
  ChecklistColumns entry;
  entry.number = at.number;
  entry.initial = at.initial;
  entry.lastName = at.lastName;
  entry.userFields = at.userFields;
  return entry;
}

// Call TakeHeader once, TakeRow for each later row, and Finish at the end. Rows change only memory
// until Finish, so dropping the object before that leaves the collection as it was. The
// constructor's arguments are kept as references and must outlive it.
class ChecklistImport {
 public:
  ChecklistImport(const ChecklistOptions& options, const CommandIo& io, DiskServices& disk,
                  const Vocabulary& vocabulary)
      : options_(options), io_(io), disk_(disk), vocabulary_(vocabulary) {}

  // The header row; false once it has been refused.
  bool TakeHeader(const std::vector<std::string_view>& fields) {
    columns_ = fields.size();
    std::vector<std::string> header;
    header.reserve(fields.size());
    // Undoes the formula guard on the header as TakeRow does on the cells, so a column name
    // guarded by an export is matched as it was.
    for (std::string_view field : fields) header.emplace_back(csv::RestoredCell(field));
    csv::Columns columns(header);
    at_ = ChecklistTableColumns(columns, vocabulary_);
    entryAt_ = EntryColumns(at_);
    std::vector<std::string> missing = at_.Missing();
    if (!missing.empty()) {
      io_.err << "stackwise " << kImportCommand << ": " << EscapedText(options_.table) << ": the header has no column";
      for (const auto& name : missing) io_.err << " " << name;
      io_.err << "\n";
      return false;
    }
    // Columns that are not understood are only named, not refused; a missing required column has
    // already ended the import above.
    for (const auto& name : columns.Unclaimed(at_.Claimed()))
      io_.err << "stackwise " << kImportCommand << ": column " << QuotedValue(name) << " is not one a checklist holds; left out\n";
    return true;
  }

  void TakeRow(const csv::RowView& row) {
    if (IsBlankRow(row.fields)) return;
    // Two parsers share the row: this one works out which set it belongs to, and ParseChecklistRow
    // below reads the entry itself. The memo is kept from row to row.
    ParsedRow<CardRecord> names = ParseCardRow(row.fields, at_, vocabulary_, memo_);
    // The cells as they were before a spreadsheet's formula guard.
    restored_.clear();
    for (std::string_view field : row.fields) restored_.push_back(csv::RestoredCell(field));
    ChecklistRow parsed = ParseChecklistRow(restored_, entryAt_);
    std::string error = names.error.empty() ? parsed.error : names.error;
    // A row cut short (or run on) is refused whole, never read with blanks.
    if (row.fields.size() != columns_) error = csv::FieldCountError(row.fields.size(), columns_);
    std::string file = names.file.empty() ? "" : ChecklistFileName(names.file);
    // Looked up even when the row already has an error, so the refusal counts against its own
    // checklist. The lookup creates the checklist if need be, so one with only refused rows is
    // still reported, with 0 cards.
    NewChecklist* target = file.empty() ? nullptr : &checklists_[file];
    if (error.empty() && target && target->lineOf.count(parsed.entry.number) > 0)
      error = "card number " + std::to_string(parsed.entry.number) + " is on line " +
              std::to_string(target->lineOf[parsed.entry.number]) + " already";
    if (!error.empty()) {
      io_.err << "stackwise " << kImportCommand << ": line " << row.line << ": " << error << "\n";
      // The conditional yields the counter itself, so a single increment reaches either the
      // checklist's count or unplaced_. refused_ covers both.
      ++(target ? target->refused : unplaced_);
      ++refused_;
      return;
    }
    // Recorded for accepted rows only, so a refused row does not block a later good row with the
    // same number.
    target->lineOf[parsed.entry.number] = row.line;
    target->checklist.entries[parsed.entry.number] = parsed.entry;
  }

  int Finish() {
    // Must come before Write: Report reads the stored checklist for its "replacing" count, which
    // after the save would be that of the new one.
    for (const auto& [name, list] : checklists_) Report(name, list);
    if (unplaced_ > 0) io_.out << FixedText("(no checklist)", 14) << " 0 cards, " << unplaced_ << " refused\n";
    if (checklists_.empty() && unplaced_ == 0) io_.out << "The table has no rows.\n";
    if (MayWriteRows(options_.dryRun, options_.partial, refused_, io_.out) && !Write()) return 1;
    // Refused rows give 1 even when the remaining rows were written.
    return refused_ == 0 ? 0 : 1;
  }

 private:
  void Report(const std::string& name, const NewChecklist& list) {
    io_.out << FixedText(name, 14) << " " << list.checklist.Size() << (list.checklist.Size() == 1 ? " card" : " cards");
    if (auto old = ReadChecklistOf(disk_, CardFileOfChecklist(name), vocabulary_.FieldNames()))
      io_.out << " (replacing " << old->checklist.Size() << ")";
    io_.out << ", " << list.refused << " refused\n";
  }

  // Every checklist with cards, each replacing the one there was, in one
  // safe save.
  bool Write() {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& [name, list] : checklists_)
      if (list.checklist.Size() > 0) files.emplace_back(name, EncodeChecklist(list.checklist, vocabulary_.FieldNames()));
    return SaveDataFiles(kImportCommand, disk_, files, {}, io_);
  }

  const ChecklistOptions& options_;
  const CommandIo& io_;
  DiskServices& disk_;
  const Vocabulary& vocabulary_;
  CardColumns at_;
  ChecklistColumns entryAt_;
  size_t columns_ = 0;  // the header's fields, which every row must have
  CardRowMemo memo_;
  std::vector<std::string_view> restored_;
  // Keyed by checklist file name, so the report and the save go in name order and not in the
  // table's.
  std::map<std::string, NewChecklist> checklists_;
  int unplaced_ = 0;
  int refused_ = 0;
};

int ImportChecklists(const ChecklistOptions& options, const CommandIo& io, std::istream* input) {
  std::string text;
  // The table is read whole before the lock is taken, so waiting for its input does not keep the
  // collection locked.
  if (!ReadTableFile(kImportCommand, options.table, io, input, text)) return 1;
  // Declared at function level so that the lock lasts until the return, past the save in Finish. A
  // dry run goes without it.
  std::optional<DirectoryLock> lock;
  if (!options.dryRun && !(lock = LockCollection(io.directory, io.err))) return 1;
  DiskServices disk(io.directory);
  Vocabulary vocabulary;
  if (!ReadVocabularyFor(kImportCommand, disk, io, VocabularyHint::kInit, vocabulary)) return 1;
  ChecklistImport import(options, io, disk, vocabulary);
  bool headerRead = false, refused = false;
  std::string error = csv::ForEachRow(text, [&](const csv::RowView& row) {
    // The callback has no way to stop the reading, so after a refused header the remaining rows
    // are passed over here.
    if (refused) return;
    if (headerRead) return import.TakeRow(row);
    headerRead = true;
    refused = !import.TakeHeader(row.fields);
  });
  // A fault in the table may show only after many rows were taken. They exist in memory alone, so
  // returning before Finish discards them.
  if (!error.empty()) {
    io.err << "stackwise " << kImportCommand << ": " << EscapedText(options.table) << ": " << error << "; nothing imported\n";
    return 1;
  }
  if (refused) {
    io.err << "stackwise " << kImportCommand << ": nothing imported\n";
    return 1;
  }
  if (!headerRead) {
    io.err << "stackwise " << kImportCommand << ": " << EscapedText(options.table) << ": no header row\n";
    return 1;
  }
  return import.Finish();
}

// Says the checklists that could not be read whole; false when one could not.
bool SayUnreadable(const char* command, const std::vector<ChecklistFile>& lists, const CommandIo& io) {
  bool whole = true;
  for (const ChecklistFile& list : lists) {
    // The gravest reason is said alone: a file that failed to read, then an error in the whole
    // checklist, then the number of bad rows.
    std::string what = !list.failure.empty() ? list.failure : list.read.error;
    if (what.empty() && !list.read.problems.empty()) {
      size_t rows = list.read.problems.size();
      what = std::to_string(rows) + (rows == 1 ? " row cannot" : " rows cannot") + " be read";
    }
    if (what.empty()) continue;
    io.err << "stackwise " << command << ": " << list.name << ": " << what << " (see 'stackwise check')\n";
    whole = false;
  }
  return whole;
}

int ListChecklists(const CommandIo& io) {
  DiskServices disk(io.directory);
  Vocabulary vocabulary;
  if (!ReadVocabularyFor("checklist", disk, io, VocabularyHint::kInit, vocabulary)) return 1;
  std::vector<ChecklistFile> lists = ReadChecklists(disk, vocabulary);
  bool whole = SayUnreadable("checklist", lists, io);
  if (lists.empty()) {
    io.out << "No checklists: 'stackwise checklist import FILE.csv' stores them.\n";
    return 0;
  }
  // The starting widths are the lengths of the headings "card type" and "manufacturer", so the
  // columns never get narrower than their titles.
  size_t typeWidth = 9, makerWidth = 12;
  for (const ChecklistFile& list : lists) {
    typeWidth = std::max(typeWidth, Utf8Length(list.cardType));
    makerWidth = std::max(makerWidth, Utf8Length(list.manufacturer));
  }
  auto padded = [](const std::string& text, size_t width) {
    // Pads by characters and not bytes, so accented names line up. The min keeps the unsigned
    // subtraction from wrapping round to a huge count when the text is wider than the column.
    return text + std::string(width - std::min(width, Utf8Length(text)), ' ');
  };
  io.out << padded("card type", typeWidth) << "  " << padded("manufacturer", makerWidth)
         << "  year  cards  owned  percent\n";
  OwnedCards owned(disk);
  for (const ChecklistFile& list : lists) {
    std::set<int> own = owned.OfSet(vocabulary.CardTypeOrCode(list.cardFile.typeCode),
                                    ManufacturerOfCode(vocabulary, list.cardFile.manufacturerCode),
                                    list.cardFile.YearColumn());
    const int size = static_cast<int>(list.read.checklist.Size());
    int have = 0;
    // Counts the checklist's numbers that are owned, so owned cards the checklist does not name
    // add nothing and the share cannot pass 100 percent.
    for (const auto& [card, entry] : list.read.checklist.entries) have += own.count(card) > 0;
    io.out << padded(list.cardType, typeWidth) << "  " << padded(list.manufacturer, makerWidth) << "  "
           << padded(list.cardFile.YearColumn(), 4) << "  " << RightAligned(std::to_string(size), 5) << "  "
           << RightAligned(std::to_string(have), 5) << "  "
           << RightAligned(std::to_string(size == 0 ? 0 : have * 100 / size) + "%", 7) << "\n";
  }
  return whole ? 0 : 1;
}

int ExportChecklists(const ChecklistOptions& options, const CommandIo& io) {
  // Refused before anything is read.
  const bool toFile = !options.output.empty() && options.output != "-";
  if (toFile && !MayWriteOutput("checklist export", options.output, io)) return 1;
  DiskServices disk(io.directory);
  Vocabulary vocabulary;
  if (!ReadVocabularyFor("checklist export", disk, io, VocabularyHint::kInit, vocabulary)) return 1;
  std::vector<ChecklistFile> lists = ReadChecklists(disk, vocabulary);
  // Stops even for a single bad row, unlike the listing: an import replaces checklists whole, so a
  // table with gaps would lose those cards when read back.
  if (!SayUnreadable("checklist export", lists, io)) {
    io.err << "stackwise checklist export: nothing written: not every checklist could be read whole\n";
    return 1;
  }
  // Cells a spreadsheet would take for formulas are guarded, as in export.
  csv::Writer table(true);
  // The set's three columns come first, then the checklist's own; the cells of each row below are
  // added to match, so a change to one needs the same change to the other.
  std::vector<std::string> header{"card_type", "manufacturer", "year"};
  for (const std::string& column : ChecklistHeader(vocabulary.FieldNames())) header.push_back(column);
  table.AddRow(header);
  for (const ChecklistFile& list : lists) {
    for (const auto& [card, entry] : list.read.checklist.entries) {
      std::vector<std::string> row{list.cardType, list.manufacturer, list.cardFile.YearColumn(), std::to_string(card),
                                   TableText(entry.initial), TableText(entry.lastName)};
      for (const std::string& field : entry.userFields) row.push_back(TableText(field));
      table.AddRow(row);
    }
  }
  if (!toFile) {
    io.out << table.Text();
    // Flushed before the result is chosen, so output that could not be delivered gives 1 and not a
    // false success.
    return io.out.flush() ? 0 : 1;
  }
  return WriteWholeFile("checklist export", options.output, table.Text(), io) ? 0 : 1;
}

}  // namespace

int RunChecklists(const ChecklistOptions& options, const CommandIo& io, std::istream* input) {
  switch (options.action) {
    case ChecklistOptions::Action::kImport: return ImportChecklists(options, io, input);
    case ChecklistOptions::Action::kExport: return ExportChecklists(options, io);
    // Leaves the switch for the listing below, which also serves a value outside the named
    // actions, so each path returns a result.
    case ChecklistOptions::Action::kList: break;
  }
  return ListChecklists(io);
}

}  // namespace sw::interchange
