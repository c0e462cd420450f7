// STACKWISE: an inventory of sports trading cards and its value.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "app/main_flow.h"
#include "workspace/program.h"
#include "app/wiring.h"
#include "data/output_paths.h"
#include "platform/directory_lock.h"
#include "platform/disk.h"
#include "platform/file_door.h"
#include "platform/install.h"
#include "platform/terminal.h"
#include "interchange/commands.h"
#include "interchange/history_record.h"

namespace {

void PrintHelp() {
  // The two %s take the command summary and the manual path in that order; a literal percent sign
  // added to this text would have to be doubled.
  std::printf(
      "Usage: stackwise [switches]\n"
      "       stackwise COMMAND [options]     (stackwise COMMAND --help for its options)\n"
      "       stackwise --init | --help | --version\n\n"
      "Keeps an inventory of sports trading cards in the data files of the current\n"
      "directory.\n\n"
      "  /S        sound off\n"
      "  /M, /C    monochrome colour scheme\n"
      "  /0        report numbering starts again\n"
      "  /VIEW=name  the report viewer program\n"
      "  /2 .. /9  load user-definable set 2 to 9\n"
      "  --init    put the default user-definables files into the current directory\n\n"
      "Commands, on the collection of the current directory:\n%s\n"
      "Keys: ALT+1 .. ALT+9 and ALT+0 work as F1 .. F9 and F10, for terminals that\n"
      "keep the function keys for their own menus.\n\n"
      "Settings: STACKWISE_FAST, STACKWISE_AUDIO, STACKWISE_TONELOG, STACKWISE_PRINTER\n"
      "(a file, |command or pdf:PATH), STACKWISE_PRINTER_CHARSET (cp437 or utf-8),\n"
      "STACKWISE_PAPER (a4 or letter), NO_COLOR, STACKWISE_SHARE, ESCDELAY, PAGER, SHELL,\n"
      "XDG_CONFIG_HOME.\n\n"
      "The manual: man stackwise, and %s.\n",
      sw::interchange::CommandSummary().c_str(), sw::ManualPath().c_str());
}

// Copies the default files in, never over a name that is taken: each is
// created exclusively through the file door.
int InitCollection() {
  const std::string from = sw::DefaultsFolder();
  if (!sw::IsFolder(from)) {
    std::fprintf(stderr, "stackwise: no default files found in %s\n", from.c_str());
    return 1;
  }
  int status = 0;
  // One file that fails does not stop the others; the status remembers it. The names carry no
  // folder, so the copies land in the current directory.
  for (const std::string& name : sw::RegularFilesIn(from)) {
    std::string bytes;
    sw::FileOutcome read = sw::ReadWhole(from + "/" + name, bytes);
    bool taken = false;
    // A failed read is passed on as the outcome of the write, so the one error branch below
    // reports both and no empty file is created for it.
    sw::FileOutcome written =
        read.Ok() ? sw::CreateNew(name, bytes, sw::Durability::kFlushed, taken) : read;
    // Tested before the outcome, so that a name already in use is reported as kept and leaves the
    // exit status alone.
    if (taken) {
      std::printf("kept     %s\n", name.c_str());
    } else if (!written.Ok()) {
      std::fprintf(stderr, "stackwise: %s: %s\n", name.c_str(), written.reason.c_str());
      status = 1;
    } else {
      std::printf("created  %s\n", name.c_str());
    }
  }
  return status;
}

// A directory without the user-definables is not a collection yet.
void SuggestInitWhereNoCollection() {
  sw::DiskServices disk(".");
  if (!disk.FileExists("USERDEF1.DAT"))
    std::fprintf(stderr, "Run 'stackwise --init' to set up a new collection in this directory.\n");
}

}  // namespace

// Commands go their own way before anything else and without the lock taken below. What remains
// are the switches of the interactive program, which are checked, joined into one line and given
// to Program once the lock is settled.
int main(int argc, char** argv) {
  if (argc > 1 && sw::interchange::IsCommand(argv[1])) return sw::interchange::RunCommand(argc, argv);
  if (!sw::interchange::CheckProgramArguments(argc, argv, std::cerr)) return 2;
  std::string commandLine;
  // The first of --help, --version and --init ends the run, and switches collected before it are
  // dropped. This happens before the lock is taken, so help works while another copy is running.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      PrintHelp();
      return 0;
    }
    if (arg == "--version") {
      std::printf("stackwise %s\n", STACKWISE_VERSION);
      return 0;
    }
    if (arg == "--init") return InitCollection();
    // The blank goes between arguments and not in front of the first: /S and /2 become "/S /2".
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += arg;
  }

  // One program per collection: a second start changes nothing.
  sw::DirectoryLock lock = sw::DirectoryLock::Acquire(".");
  if (!lock.MayProceed()) {
    std::fprintf(stderr, "stackwise: %s\n", lock.Message().c_str());
    return 1;
  }
  // The holder of the lock clears what a killed run left behind.
  if (lock.MayWrite()) {
    // Both steps change the collection's files, so they stay inside the test for writing, and they
    // are done before the program itself opens the directory.
    sw::DiskServices here(".");
    here.RemoveLeftoverTemporaries();
    sw::interchange::RecordHistoryJournal(here, "", std::cerr);
  }

  // Declared outside the try because both the normal end and the ProgramEnd handler fill them in.
  int status = 0;
  std::string farewell;
  try {
    // The order of these objects matters: later ones refer to earlier ones and are destroyed
    // before them, so Program goes first and the terminal and clock go last.
    sw::SystemClock clock(sw::FastFromEnvironment());
    sw::TerminalBackend terminal;
    sw::Console console(terminal, clock);
    sw::Sound sound;
    sound.SetBackend(sw::ToneBackendFromEnvironment());
    // An unset variable gives a null pointer, and the log file is then left alone.
    if (const char* log = std::getenv("STACKWISE_TONELOG")) sound.SetLogFile(log);
    std::unique_ptr<sw::Printer> printer = sw::PrinterFromEnvironment();
    // The notice holds the console by reference, which is sound because the console is declared
    // earlier and outlives the printer.
    printer->SetWaitNotice([&console] { console.Refresh(); });
    // The printer never writes onto one of the collection's own files.
    printer->SetOutputCheck([](const std::string& path) { return sw::RefusedOutput(path, "."); });
    sw::DiskServices disk(".");
    // Where no lock can be made, the collection is browsed and never written.
    disk.SetReadOnly(!lock.MayWrite());
    sw::SystemShell shell(console);
    sw::Program program({console, sound, *printer, disk, shell}, commandLine);
    // The screens have to be connected before the program runs.
    sw::WireScreens(program);
    status = sw::RunProgram(program, &farewell);
    sound.Drain();
  } catch (const sw::ProgramEnd& end) {
    // An end thrown from deep inside the program still supplies a status and a message, and then
    // takes the same way out as a normal return.
    status = end.status();
    farewell = end.message();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stackwise: %s\n", e.what());
    return 1;
  }
  // By now the objects of the try block are gone, the terminal included, so the message is printed
  // after the full-screen session is over.
  if (!farewell.empty()) std::fprintf(stderr, "%s\n", farewell.c_str());
  // The hint is kept for runs that ended with an error; the general exception handler above
  // returns without it.
  if (status != 0) SuggestInitWhereNoCollection();
  return status;
}
