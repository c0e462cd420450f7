// The commands beside the full-screen program: `stackwise export`, `import`,
// `summary`, `check`, `new-set`, `reprice`, `history`, `wants`, `trades`,
// `limits`, `checklist`, `add` and `page`, on the collection of one directory.
// Results go to `out`, messages to `err`; each returns the exit status:
// 0 done, 1 input refused or problems found, 2 wrong usage.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace sw::interchange {

struct CommandIo {
  std::string directory;
  std::ostream& out;
  std::ostream& err;
};

// True for the name of a command (the first argument that selects one).
bool IsCommand(std::string_view word);
// Runs the command named by argv[1] on the current directory.
int RunCommand(int argc, char** argv);
// The same with the arguments as texts: args[0] is the command's name.
int RunCommand(const std::vector<std::string>& args, const CommandIo& io);

// The arguments of the full-screen program: an argument with a "/" is a
// DOS-style switch; the others must be its options or commands. Prints the
// first one that is neither with a pointer to --help and returns false.
bool CheckProgramArguments(int argc, char** argv, std::ostream& err);
// The lines of --help that list the commands.
std::string CommandSummary();

struct ExportOptions {
  std::string cardType;  // empty: every card type
  bool sets = false;
  std::string output;    // empty: standard output
  bool bom = false;      // start with the byte-order mark spreadsheets look for
};
int ExportCollection(const ExportOptions& options, const CommandIo& io);

struct ImportOptions {
  std::string table;  // the file to read; "-" is standard input
  bool dryRun = false;
  bool replace = false;
  bool update = false;  // a row of a card in its file updates that card
  bool partial = false;
  // The table is read in parts of about this many bytes (0: the import's
  // own size); the tests make them small.
  size_t partBytes = 0;
};
// `input` is what "-" reads, standard input unless given.
int ImportTable(const ImportOptions& options, const CommandIo& io, std::istream* input = nullptr);

struct SummaryOptions {
  std::string cardType;
  bool csv = false;
  bool json = false;  // one JSON document instead of the table
};
int SummarizeCollection(const SummaryOptions& options, const CommandIo& io);

struct CheckOptions {
  bool json = false;
};
int CheckCollection(const CommandIo& io, const CheckOptions& options = {});

struct NewSetOptions {
  int set = 0;
  int from = 1;
  bool modern = false;  // today's makers and brands and the modern user fields instead of a copy
};
int MakeNewSet(const NewSetOptions& options, const CommandIo& io);

struct RepriceOptions {
  std::string table;      // the price list
  bool dryRun = false;
  bool partial = false;
  bool sets = false;      // the list prices set records
  std::string unmatched;  // empty: the rows that matched nothing are only counted
};
int RepriceCollection(const RepriceOptions& options, const CommandIo& io);

struct HistoryCommandOptions {
  std::string cardType;
  std::string by = "day";  // day, week or month
  bool csv = false;
  std::string svg, png, size;
  bool record = false;
  bool json = false;
};
int ShowHistory(const HistoryCommandOptions& options, const CommandIo& io);

struct WantsOptions {
  std::string cardType;
  bool csv = false;
  bool names = false;       // each missing card on a line with its checklist's name
  bool checklists = false;  // every checklist whose card file is there is a set being built
  bool json = false;
};
int ListWants(const WantsOptions& options, const CommandIo& io);

struct TradesOptions {
  int keep = 1;
  std::string cardType;
  bool csv = false;
  bool json = false;
};
int ListTrades(const TradesOptions& options, const CommandIo& io);

struct ChecklistOptions {
  enum class Action { kList, kImport, kExport };
  Action action = Action::kList;
  std::string table;  // import: the table to read; "-" is standard input
  bool dryRun = false;
  bool partial = false;
  std::string output;  // export: empty for standard output
};
// `input` is what "-" reads, standard input unless given.
int RunChecklists(const ChecklistOptions& options, const CommandIo& io, std::istream* input = nullptr);

struct AddOptions {
  std::string cardType, manufacturer, year;
  std::vector<std::string> numbers;  // numbers and ranges; "-" reads more from `input`
  bool dryRun = false;
  bool force = false;
};
int AddCopies(const AddOptions& options, const CommandIo& io, std::istream* input = nullptr);
struct PageOptions {
  std::string output;         // empty: stackwise.html in the collection; "-": standard output
  bool wants = false;         // the want list
  std::optional<int> trades;  // the trade list, keeping this many copies of each card
  bool all = false;           // the collection, the want list and the trade list
};
int MakePage(const PageOptions& options, const CommandIo& io);

}  // namespace sw::interchange
