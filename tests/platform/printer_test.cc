#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <functional>
#include <memory>
#include <string>
#include <atomic>
#include <thread>
#include <vector>

#include "app/error_handler.h"
#include "platform/printer_failure.h"
#include "test_program.h"

namespace sw {
namespace {

using test::TempDir;
using test::TestProgram;

// Thrown by the test handler so a failing job stops as under the real one.
struct Stopped {
  int code;
};

// The codes a printer handed to its failure handler.
std::vector<int> FailuresOf(Printer& printer, const std::function<void(Printer&)>& print) {
  std::vector<int> codes;
  printer.SetFailureHandler([&codes](int code) {
    codes.push_back(code);
    throw Stopped{code};
  });
  try {
    print(printer);
  } catch (const Stopped&) {
  }
  return codes;
}

void PrintTwoPages(Printer& printer) {
  printer.Line("page 1");
  printer.FormFeed();
  printer.Line("page 2");
  printer.EndJob();
}

// Standard output and error go to a file while it lives: what a print
// command prints would land on the screen there.
class CapturedOutput {
 public:
  explicit CapturedOutput(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    savedOut_ = ::dup(STDOUT_FILENO);
    savedErr_ = ::dup(STDERR_FILENO);
    ::dup2(fd, STDOUT_FILENO);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
  }
  ~CapturedOutput() {
    ::dup2(savedOut_, STDOUT_FILENO);
    ::dup2(savedErr_, STDERR_FILENO);
    ::close(savedOut_);
    ::close(savedErr_);
  }

 private:
  int savedOut_;
  int savedErr_;
};

TEST(PrinterTest, FilePrinterAppendsEveryJobToWhatIsThere) {
  TempDir dir;
  dir.Write("PRN.TXT", "old\r\n");
  FilePrinter printer(dir.File("PRN.TXT"));
  EXPECT_TRUE(FailuresOf(printer, PrintTwoPages).empty());
  printer.Print("third");
  printer.EndJob();
  EXPECT_EQ(dir.Read("PRN.TXT"), "old\r\npage 1\r\n\f\r\npage 2\r\nthird");
}

// A file or device printer that does not take what is sent (a pipe nobody
// reads yet, or one whose reader stopped) never holds the program: the
// wait check is asked while it waits, and a cancel drops the rest of the
// print until the next one starts.
TEST(PrinterTest, APrinterThatKeepsTheProgramWaitingAsksTheWaitCheck) {
  TempDir dir;
  const std::string path = dir.File("LPT1");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  FilePrinter printer(path);
  printer.SetFailureHandler([](int code) { FAIL() << "printer failure " << code; });
  int asked = 0;
  bool cancel = true;
  printer.SetWaitCheck([&] { return ++asked >= 3 && cancel; });

  // Nobody reads: the open waits, asking, until the third answer cancels.
  printer.StartPrint();
  printer.Line("page 1");
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(printer.TakeCancel());
  EXPECT_FALSE(printer.TakeCancel()) << "a cancel is told once";
  printer.Line("more of the cancelled print");
  EXPECT_EQ(asked, 3) << "what follows a cancel is dropped without waiting";
  printer.EndJob();

  // A reader that takes nothing: the pipe fills, the write waits in pieces.
  int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  asked = 0;
  printer.StartPrint();
  printer.Print(std::string(1 << 20, 'x'));
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(printer.TakeCancel());
  printer.EndJob();

  // A reader that drains it slowly: everything arrives, and the check was
  // asked meanwhile without cancelling.
  char drop[65536];
  while (::read(reader, drop, sizeof drop) > 0) {
  }
  asked = 0;
  cancel = false;
  const size_t total = 1 << 20;
  size_t got = 0;
  std::atomic<bool> ended = false;
  std::thread drain([&] {
    ::fcntl(reader, F_SETFL, 0);  // the drain waits for bytes
    char chunk[4096];
    while (got < total) {
      ssize_t n = ::read(reader, chunk, sizeof chunk);
      if (n < 0) break;
      if (n == 0) {
        // No writer yet (the printer opens at its first line) or any more.
        if (ended) break;
        ::usleep(1000);
        continue;
      }
      got += static_cast<size_t>(n);
      ::usleep(200);
    }
  });
  printer.StartPrint();
  printer.Print(std::string(total, 'y'));
  printer.EndJob();
  ended = true;
  drain.join();
  ::close(reader);
  EXPECT_EQ(got, total);
  EXPECT_GT(asked, 0);
  EXPECT_FALSE(printer.TakeCancel());
}

TEST(PrinterTest, PipedJobEndsAtItsFormFeedAndAtTheEndOfThePrint) {
  TempDir dir;
  PipePrinter printer("cat >> '" + dir.File("out") + "'");
  printer.SetFailureHandler([](int code) { FAIL() << "printer failure " << code; });
  int waits = 0;  // the screen is shown before each job keeps the program waiting
  printer.SetWaitNotice([&waits] { ++waits; });
  printer.Line("page 1");
  EXPECT_FALSE(dir.Exists("out")) << "nothing goes out before the job ends";
  EXPECT_EQ(waits, 0);
  printer.FormFeed();
  EXPECT_EQ(dir.Read("out"), "page 1\r\n\f\r\n");
  printer.Line("page 2");
  printer.EndJob();
  EXPECT_EQ(dir.Read("out"), "page 1\r\n\f\r\npage 2\r\n");
  printer.EndJob();  // an empty job runs no command
  EXPECT_EQ(dir.Read("out"), "page 1\r\n\f\r\npage 2\r\n");
  EXPECT_EQ(waits, 2);
}

TEST(PrinterTest, PrintCommandOutputNeverReachesTheTerminal) {
  TempDir dir;
  PipePrinter printer("echo request id is lp-1; echo warning >&2; cat > '" + dir.File("out") +
                      "'");
  std::vector<int> codes;
  {
    CapturedOutput captured(dir.File("terminal"));
    codes = FailuresOf(printer, PrintTwoPages);
  }
  EXPECT_TRUE(codes.empty());
  EXPECT_EQ(dir.Read("terminal"), "");
  EXPECT_EQ(dir.Read("out"), "page 2\r\n");  // each job replaced the file
}

TEST(PrinterTest, CommandThatStopsReadingDoesNotEndTheProgram) {
  // No SIGPIPE: the command's exit status decides.
  PipePrinter printer("true");
  EXPECT_TRUE(FailuresOf(printer, [](Printer& p) {
                p.Print(std::string(1 << 20, 'x'));
                p.EndJob();
              }).empty());
}

TEST(PrinterTest, UnusablePrintersReportTheirFailureCode) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<Printer>()> make;
    int code;
  };
  const std::vector<Case> cases = {
      {"path that cannot be opened",
       [] { return std::make_unique<FilePrinter>("/nonexistent-dir/PRN.TXT"); },
       kDeviceUnavailable},
      {"command that fails", [] { return std::make_unique<PipePrinter>("false"); }, kDeviceFault},
      {"command that does not exist",
       [] { return std::make_unique<PipePrinter>("/nonexistent"); }, kDeviceUnavailable},
      {"command killed by a signal", [] { return std::make_unique<PipePrinter>("kill -9 $$"); },
       kDeviceFault},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Printer> printer = c.make();
    EXPECT_EQ(FailuresOf(*printer, PrintTwoPages), std::vector<int>{c.code}) << c.what;
  }
}

// A collection received from someone else may ship its PRN.TXT as a link
// to a file of the user's (a shell's start-up file): the default printer
// refuses the job and writes nothing through it.
TEST(PrinterTest, DefaultPrinterRefusesAPrinterFilePlantedAsALink) {
  TempDir dir;
  TempDir home;
  home.Write(".bashrc", "alias ls='ls -F'\n");
  std::filesystem::create_symlink(home.File(".bashrc"), dir.File("PRN.TXT"));
  const char* saved = std::getenv("STACKWISE_PRINTER");
  std::string previous = saved != nullptr ? saved : "";
  ::unsetenv("STACKWISE_PRINTER");
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  std::unique_ptr<Printer> printer = PrinterFromEnvironment();
  const std::vector<int> failures = FailuresOf(*printer, [](Printer& p) {
    p.Line(";touch PWNED;");
    p.EndJob();
  });
  printer.reset();
  std::filesystem::current_path(here);
  if (saved != nullptr) ::setenv("STACKWISE_PRINTER", previous.c_str(), 1);

  EXPECT_EQ(failures.size(), 1u);
  EXPECT_EQ(home.Read(".bashrc"), "alias ls='ls -F'\n");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("PRN.TXT")));
}

TEST(PrinterTest, SettingChoosesPipeFileOrPdf) {
  TempDir dir;
  const char* saved = std::getenv("STACKWISE_PRINTER");
  std::string previous = saved != nullptr ? saved : "";
  ::setenv("STACKWISE_PRINTER", ("|cat > '" + dir.File("piped") + "'").c_str(), 1);
  PrintTwoPages(*PrinterFromEnvironment());
  ::setenv("STACKWISE_PRINTER", dir.File("device").c_str(), 1);
  PrintTwoPages(*PrinterFromEnvironment());
  ::setenv("STACKWISE_PRINTER", ("pdf:" + dir.File("out.pdf")).c_str(), 1);
  PrintTwoPages(*PrinterFromEnvironment());
  EXPECT_EQ(dir.Read("out.pdf").substr(0, 5), "%PDF-");
  if (saved != nullptr)
    ::setenv("STACKWISE_PRINTER", previous.c_str(), 1);
  else
    ::unsetenv("STACKWISE_PRINTER");
  EXPECT_EQ(dir.Read("piped"), "page 2\r\n");
  EXPECT_EQ(dir.Read("device"), "page 1\r\n\f\r\npage 2\r\n");
}

// A failing print command reaches the error handler, which shows its
// printer message, drops the job and lets the program go on.
TEST(PrinterTest, FailingCommandShowsThePrinterMessageAndTheProgramGoesOn) {
  TestProgram t;
  PipePrinter printer("false");
  test::ExpectPrinterFailureThenGoOn(t, printer);
}

}  // namespace
}  // namespace sw

namespace sw {
namespace {

// Sets environment variables for a test and puts them back after.
class EnvironmentGuard {
 public:
  void Set(const char* name, const char* value) {
    if (saved_.find(name) == saved_.end()) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~EnvironmentGuard() {
    for (const auto& [name, value] : saved_) value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    std::setlocale(LC_CTYPE, "");
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(PrinterTest, ACommandGetsTheLocalesCharacterSetAFileCodePage437UnlessToldUtf8) {
  TempDir dir;
  const std::string job = "Pe\xA4" "a \xC9\xCD\x01\tx\r\n";  // Peña, box corner and line, a control code, a tab
  struct Case {
    const char* printer;  // "|" for the command, else the file
    const char* locale;
    const char* charset;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"|", "C.UTF-8", nullptr, "Pe\u00F1a \u2554\u2550\u263A\tx\r\n"},
      {"|", "C", nullptr, "Pena +-o\tx\r\n"},  // plain ASCII stand-ins
      {"file", "C.UTF-8", nullptr, job},
      {"file", "C.UTF-8", "cp437", job},
      {"file", "C", "utf-8", "Pe\u00F1a \u2554\u2550\u263A\tx\r\n"},
  };
  for (const Case& c : cases) {
    EnvironmentGuard environment;
    environment.Set("LC_ALL", c.locale);
    environment.Set("STACKWISE_PRINTER_CHARSET", c.charset);
    const std::string out = dir.File("out");
    std::string setting = c.printer[0] == '|' ? "|cat > '" + out + "'" : out;
    environment.Set("STACKWISE_PRINTER", setting.c_str());
    std::remove(out.c_str());
    {
      std::unique_ptr<Printer> printer = PrinterFromEnvironment();
      printer->Print(job);
      printer->EndJob();
    }
    EXPECT_EQ(dir.Read("out"), c.bytes) << c.printer << " " << c.locale;
  }
}

}  // namespace
}  // namespace sw
