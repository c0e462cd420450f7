/*
 * Takes a command line to one run of a collection command and its exit status. A single table
 * pairs each command's name and help line with a function that defines its options on a CLI11 app
 * and returns a runner. RunCommand looks the word up, has the options defined, parses the
 * arguments into them and then calls the runner; parsing has to come between the last two, as it
 * fills the options the runner holds. The argc/argv form adds buffered error output tied to
 * standard output. The same table answers which words are commands and supplies the program's help
 * text.
 */
#include "interchange/commands.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>

#include "platform/failure.h"
#include "interchange/collection.h"
#include "interchange/limits_command.h"

namespace sw::interchange {

namespace {

// A command: its name, one line for --help, and how it reads its options
// into a runner.
struct Command {
  const char* name;
  const char* summary;
  // Called once per run on a fresh app, before parsing. The runner it returns is called after
  // parsing and must keep alive whatever the app's options write into.
  std::function<std::function<int(const CommandIo&)>(CLI::App&)> define;
};

// The set-up of a command with options: `read` defines them on the app into
// one `Options`, `run` runs on what the command line gave.
template <typename Options, typename Read, typename Run>
std::function<std::function<int(const CommandIo&)>(CLI::App&)> WithOptions(Read read, Run run) {
  return [read, run](CLI::App& app) -> std::function<int(const CommandIo&)> {
    // CLI11 keeps references to the fields and writes to them during parsing, when this function
    // has already returned. Shared ownership by the returned runner keeps them valid until the run
    // is over; a local Options would leave those references dangling.
    auto options = std::make_shared<Options>();
    // This only registers the options. The fields still hold their defaults here, so `read` must
    // not decide anything from their values.
    read(app, *options);
    return [options, run](const CommandIo& io) { return run(*options, io); };
  };
}

void AddTypeOption(CLI::App& app, std::string& cardType, const char* description = "only this card type") {
  // The text is stored as typed. Whether the collection knows such a card type is not checked at
  // this point.
  app.add_option("--type", cardType, description);
}

void AddCsvFlag(CLI::App& app, bool& csv, const char* description = "a CSV table instead of aligned columns") {
  app.add_flag("--csv", csv, description);
}

// The table's other forms exclude each other.
void AddJsonFlag(CLI::App& app, bool& json) {
  auto* flag = app.add_flag("--json", json, "one JSON document instead of the table");
  // Finds --csv only if it is already defined, so AddCsvFlag has to be called first on a command
  // that has both; in the other order the two flags would be accepted together. Without a --csv
  // the lookup gives null and nothing is excluded.
  if (auto* csv = app.get_option_no_throw("--csv")) flag->excludes(csv);
}

void AddDryRunFlag(CLI::App& app, bool& dryRun) {
  app.add_flag("--dry-run", dryRun, "say what would be done, write nothing");
}

const std::vector<Command>& Commands() {
  // Built on the first call and kept until the program ends, so the pointers FindCommand returns
  // stay valid. The order of the entries is their order in the program's help.
  static const std::vector<Command> commands = {
      {"export", "the card files (or set files) as one CSV table",
       WithOptions<ExportOptions>(
           [](CLI::App& app, ExportOptions& options) {
             AddTypeOption(app, options.cardType, "only the files of this card type");
             app.add_flag("--sets", options.sets, "the set files instead of the card files");
             app.add_option("-o,--output", options.output, "write the table to FILE, not to standard output")
                 ->type_name("FILE");
             app.add_flag("--bom", options.bom, "start with the UTF-8 byte-order mark, for spreadsheets");
           },
           ExportCollection)},
      {"import", "the rows of a CSV table into the data files",
       WithOptions<ImportOptions>(
           [](CLI::App& app, ImportOptions& options) {
             app.add_option("FILE", options.table, "the table to read (- for standard input)")->required();
             AddDryRunFlag(app, options.dryRun);
             auto* replace =
                 app.add_flag("--replace", options.replace, "each file named by the table gets exactly its rows");
             // CLI11 applies an exclusion in both directions, so stating it on one of the two
             // flags is enough. With neither given, both fields keep their defaults.
             app.add_flag("--update", options.update,
                          "a row of a card in its file (same number and name) updates its quantity, prices "
                          "and user fields; the others are added")
                 ->excludes(replace);
             app.add_flag("--partial", options.partial, "write the good rows even when some are refused");
           },
           [](const ImportOptions& options, const CommandIo& io) { return ImportTable(options, io); })},
      {"summary", "cards, copies and value per file, card type and collection",
       WithOptions<SummaryOptions>(
           [](CLI::App& app, SummaryOptions& options) {
             AddTypeOption(app, options.cardType);
             AddCsvFlag(app, options.csv);
             AddJsonFlag(app, options.json);
           },
           SummarizeCollection)},
      {"check", "report what in the data files the program would refuse or show wrongly",
       WithOptions<CheckOptions>(
           [](CLI::App& app, CheckOptions& options) {
             app.add_flag("--json", options.json, "one JSON document instead of the lines");
           },
           [](const CheckOptions& options, const CommandIo& io) { return CheckCollection(io, options); })},
      {"new-set", "make user-definable set N (2 to 9) as a copy of set M (default 1), or for modern cards",
       WithOptions<NewSetOptions>(
           [](CLI::App& app, NewSetOptions& options) {
             // A number outside the range is a parse error: it ends with status 2 before
             // MakeNewSet is called. Set 1 can be copied from, but cannot be the new set.
             app.add_option("N", options.set, "the new set's number, 2 to 9")->required()->check(CLI::Range(2, 9));
             auto* from = app.add_option("--from", options.from, "the set to copy, 1 to 9")
                              ->type_name("M")->check(CLI::Range(1, 9));
             app.add_flag("--modern", options.modern,
                          "today's makers and brands, user fields Parallel, Grade and Serial/Cert")
                 ->excludes(from);
           },
           MakeNewSet)},
      {"reprice", "set the cards' (or sets') prices from a price list",
       WithOptions<RepriceOptions>(
           [](CLI::App& app, RepriceOptions& options) {
             app.add_option("FILE", options.table, "the price list to read")->required();
             AddDryRunFlag(app, options.dryRun);
             app.add_flag("--partial", options.partial, "apply the good rows even when some are refused");
             app.add_flag("--sets", options.sets, "the list prices set records");
             app.add_option("--unmatched", options.unmatched, "write the rows that matched nothing to FILE")
                 ->type_name("FILE");
           },
           RepriceCollection)},
      {"history", "the collection's value over time, as a table or a chart",
       WithOptions<HistoryCommandOptions>(
           [](CLI::App& app, HistoryCommandOptions& options) {
             AddTypeOption(app, options.cardType);
             // The match is exact, so "Week" is refused.
             app.add_option("--by", options.by, "one row per day, week or month")
                 ->check(CLI::IsMember({"day", "week", "month"}));
             AddCsvFlag(app, options.csv);
             app.add_option("--svg", options.svg, "draw the chart as SVG into FILE")->type_name("FILE");
             app.add_option("--png", options.png, "draw the chart as PNG into FILE")->type_name("FILE");
             // The type name only changes the help text; the form of the size is not checked while
             // parsing.
             app.add_option("--size", options.size, "the chart's size (default 800x400)")->type_name("WxH");
             app.add_flag("--record", options.record, "first add the present values of every data file");
             AddJsonFlag(app, options.json);
           },
           ShowHistory)},
      {"wants", "the cards still missing from the sets being built",
       WithOptions<WantsOptions>(
           [](CLI::App& app, WantsOptions& options) {
             AddTypeOption(app, options.cardType);
             AddCsvFlag(app, options.csv, "a CSV table, one row per missing card");
             app.add_flag("--names", options.names, "one line per missing card with its checklist's name");
             app.add_flag("--checklists", options.checklists,
                          "also count every checklist whose card file is there as a set being built");
             AddJsonFlag(app, options.json);
           },
           ListWants)},
      {"trades", "the spare copies beyond N of each card, by value",
       WithOptions<TradesOptions>(
           [](CLI::App& app, TradesOptions& options) {
             // 0 is allowed: by the test in FindSpareCopies, a card with even one copy then has a
             // spare.
             app.add_option("--keep", options.keep, "the copies of each card to keep (default 1)")
                 ->type_name("N")->check(CLI::Range(0, 99));
             AddTypeOption(app, options.cardType);
             AddCsvFlag(app, options.csv, "a CSV table: the export's card columns, spare, spare_value");
             AddJsonFlag(app, options.json);
           },
           ListTrades)},
      {"checklist", "the sets' checklists: listed, imported from a CSV table, exported as one",
       [](CLI::App& app) -> std::function<int(const CommandIo&)> {
         // Built by hand rather than through WithOptions, because the subcommands have to record
         // which of them was named. Their callbacks and the runner share this one object.
         auto options = std::make_shared<ChecklistOptions>();
         // None or one subcommand: with none, no callback runs and `action` keeps its default.
         app.require_subcommand(0, 1);
         CLI::App* import = app.add_subcommand("import", "store the checklists a CSV table holds, each whole");
         import->add_option("FILE", options->table, "the table to read (- for standard input)")->required();
         AddDryRunFlag(*import, options->dryRun);
         import->add_flag("--partial", options->partial, "store the good rows even when some are refused");
         import->callback([options] { options->action = ChecklistOptions::Action::kImport; });
         CLI::App* exported = app.add_subcommand("export", "every checklist as one CSV table");
         exported->add_option("-o,--output", options->output, "write the table to FILE, not to standard output")
             ->type_name("FILE");
         // CLI11 runs this callback while it parses, so `action` is set before RunChecklists sees
         // it.
         exported->callback([options] { options->action = ChecklistOptions::Action::kExport; });
         return [options](const CommandIo& io) { return RunChecklists(*options, io); };
       }},
      {"add", "enter a pack: one copy of each card number into its card file",
       WithOptions<AddOptions>(
           [](CLI::App& app, AddOptions& options) {
             // Positional arguments are filled in the order they are defined, so moving one of
             // these four changes what users have to type.
             app.add_option("TYPE", options.cardType, "the card type")->required();
             app.add_option("MANUFACTURER", options.manufacturer, "the manufacturer")->required();
             app.add_option("YEAR", options.year, "the year, or RR (rare) for the rare cards")->required();
             app.add_option("NUMBER", options.numbers, "card numbers and ranges (120-125); - reads them from standard input")
                 ->required();
             AddDryRunFlag(app, options.dryRun);
             app.add_flag("--force", options.force, "add numbers the checklist lacks");
           },
           [](const AddOptions& options, const CommandIo& io) { return AddCopies(options, io); })},
      {"page", "the collection, the want list and the trade list as one HTML page",
       WithOptions<PageOptions>(
           [](CLI::App& app, PageOptions& options) {
             app.add_option("-o,--output", options.output,
                            "write the page to FILE (- for standard output; default stackwise.html)")
                 ->type_name("FILE");
             // None of the page's three choices excludes another here, so --wants and --trades 1
             // can be given together and MakePage gets both.
             app.add_flag("--wants", options.wants, "the want list (without the collection)");
             app.add_option("--trades", options.trades,
                            "the trade list, keeping N copies of each card (without the collection)")
                 ->type_name("N")->check(CLI::Range(0, 99));
             app.add_flag("--all", options.all, "the collection, the want list and the trade list (the default)");
           },
           MakePage)},
      {"limits", "print the collection's limits, or switch them",
       WithOptions<LimitsOptions>(
           [](CLI::App& app, LimitsOptions& options) {
             // The captured reference leads to the shared Options object, not to a local of this
             // lambda, so it is still valid when parsing calls back.
             auto* modern = app.add_flag_callback(
                 "--modern", [&options] { options.action = LimitsOptions::Action::kModern; },
                 "years up to the current one, 999 cards a file");
             auto* classic = app.add_flag_callback(
                 "--classic", [&options] { options.action = LimitsOptions::Action::kClassic; },
                 "1950 to 1992, 50 cards a file (the default)");
             // Both flags set the same field; without the exclusion one would silently win over
             // the other. With neither, `action` keeps its default.
             modern->excludes(classic);
           },
           [](const LimitsOptions& options, const CommandIo& io) {
             // The runner receives its options as const, so the directory, which comes from the
             // caller and not from the command line, is put into a copy.
             LimitsOptions run = options;
             run.directory = io.directory;
             return RunLimitsCommand(run, io.out, io.err);
           })},
  };
  return commands;
}

// The match is exact, capitals included. Null means no such command.
const Command* FindCommand(std::string_view word) {
  for (const Command& command : Commands())
    if (word == command.name) return &command;
  return nullptr;
}

}  // namespace

bool IsCommand(std::string_view word) { return FindCommand(word) != nullptr; }

// The status is 2 for a command line that was not understood, 0 for help that was asked for, 1
// when the run threw, and otherwise what the runner returns.
int RunCommand(const std::vector<std::string>& args, const CommandIo& io) {
  const Command* command = args.empty() ? nullptr : FindCommand(args[0]);
  if (command == nullptr) {
    io.err << "stackwise: unknown command '" << (args.empty() ? "" : args[0])
           << "'\nTry 'stackwise --help' for more information.\n";
    return 2;
  }
  CLI::App app(std::string("stackwise ") + command->name + ": " + command->summary,
               std::string("stackwise ") + command->name);
  // The runner owns the options, so it must be held across the parse below, which writes into
  // them.
  auto run = command->define(app);
  // CLI11 reads the arguments from the back.
  std::vector<std::string> rest(args.rbegin(), args.rend() - 1);
  try {
    // The command's own word is already gone: "trades", "--keep", "2" arrives as "2", "--keep".
    // CLI11 throws for help as well as for errors, and CallForHelp is a kind of ParseError, so its
    // handler must stand first or a request for help would end with status 2.
    app.parse(rest);
  } catch (const CLI::CallForHelp&) {
    // A subcommand's help names the command it belongs to.
    std::vector<CLI::App*> asked = app.get_subcommands();
    // For 'checklist import --help' the list holds the import subcommand, and passing the app's
    // name makes the usage line read "stackwise checklist import".
    io.out << (asked.empty() ? app.help() : asked.back()->help(app.get_name()));
    return 0;
  } catch (const CLI::ParseError& error) {
    io.err << "stackwise " << command->name << ": " << error.what() << "\nTry 'stackwise "
           << command->name << " --help' for more information.\n";
    return 2;
  }
  try {
    return run(io);
  } catch (const Failure& failure) {  // a disk failure no command expected
    io.err << "stackwise " << command->name << ": " << FailureWords(failure.code()) << "\n";
  } catch (const std::exception& error) {
    io.err << "stackwise " << command->name << ": " << error.what() << "\n";
  }
  return 1;
}

namespace {

// Standard error through one buffer: a command's many refusals leave in a
// few writes, not one per piece of each message. It is written out (after
// what standard output holds) before standard output takes more, so the
// two keep their order where they meet, on a terminal or in one file.
class BufferedErrors : public std::streambuf {
 public:
  BufferedErrors() { setp(buffer_, buffer_ + sizeof buffer_); }
  // Writes out what is still held, so a buffer destroyed without a flush loses no message.
  ~BufferedErrors() override { sync(); }

 protected:
  // Called when the 65536 bytes are full. Syncing empties the buffer, so the character that did
  // not fit then has room and sputc does not come back here. An end-of-file argument asks for the
  // flush alone.
  int_type overflow(int_type c) override {
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  int sync() override {
    const std::streamsize pending = pptr() - pbase();
    // The tie calls this before each output to standard output, mostly with nothing held.
    // Returning here keeps those calls from flushing standard output every time.
    if (pending == 0) return 0;
    std::cout.rdbuf()->pubsync();  // what standard output holds was said first
    // Going to the stream buffers directly bypasses the streams' own ties; flushing through
    // std::cout could lead back into this buffer. A short count means that not all of the text was
    // taken.
    const bool written = std::cerr.rdbuf()->sputn(pbase(), pending) == pending;
    // Done whether or not the write succeeded: overflow relies on an empty buffer afterwards, so
    // text that could not be written is not kept for another try.
    setp(buffer_, buffer_ + sizeof buffer_);
    return written && std::cerr.rdbuf()->pubsync() == 0 ? 0 : -1;
  }

 private:
  char buffer_[1 << 16];
};

}  // namespace

// Needs argc of at least 1, since the program's name is skipped. The collection is the current
// directory.
int RunCommand(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  BufferedErrors buffer;
  std::ostream err(&buffer);
  // From here on, std::cout flushes `err` before it takes more output, so a refusal appears ahead
  // of table text written after it. The former tie is kept to be put back.
  std::ostream* outTie = std::cout.tie(&err);
  int status = RunCommand(args, CommandIo{".", std::cout, err});
  std::cout.flush();
  // Must happen before `err` goes out of scope, or std::cout would go on pointing to a destroyed
  // stream.
  std::cout.tie(outTie);
  err.flush();
  return status;
}

// Changed from the DOS program, which ignored unknown text on its command
// line: a mistyped option (--hlep) started the program as if nothing had
// been typed. Only words with a "/" are left to the switches' own rule.
bool CheckProgramArguments(int argc, char** argv, std::ostream& err) {
  static const std::vector<std::string_view> kOptions = {"--init", "--help", "-h", "--version"};
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // A command's name passes at any position, not just the first, and one "/" anywhere exempts
    // the whole word.
    if (arg.find('/') != std::string_view::npos || IsCommand(arg)) continue;
    if (std::find(kOptions.begin(), kOptions.end(), arg) != kOptions.end()) continue;
    // A leading "-" picks the wording: "--hlep" is reported as an unknown option, "exprot" as an
    // unknown command. The first such word ends the check.
    err << "stackwise: unknown " << (arg.rfind("-", 0) == 0 ? "option" : "command") << " '" << arg
        << "'\nTry 'stackwise --help' for more information.\n";
    return false;
  }
  return true;
}

std::string CommandSummary() {
  std::string text;
  for (const Command& command : Commands()) {
    std::string name = command.name;
    // Summaries start in one column: "add" gets 7 spaces, "checklist" 1. The size is compared
    // before subtracting because it is unsigned: a name longer than 10 would wrap to a huge count.
    // Such a name gets a single space and pushes its summary to the right.
    text += "  " + name + std::string(name.size() < 10 ? 10 - name.size() : 1, ' ') + command.summary + "\n";
  }
  return text;
}

}  // namespace sw::interchange
