// Text from data files and settings never steers a shell command or a file
// path. The collection lives in a directory whose own name is full of shell
// syntax, inside a sandbox the test watches: a hostile report index and
// viewer setting lead to viewer commands that are run for real, and hostile
// card types and manufacturers are chosen in the real selection screens.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/main_flow.h"
#include "workspace/program.h"
#include "app/wiring.h"
#include "text/convert.h"
#include "platform/memory_display.h"
#include "data/report_file.h"
#include "data/userdefs_file.h"
#include "reliability/reliability_fixture.h"
#include "reports/report_viewing.h"
#include "test_program.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

// Every command below that escaped its quotes would make this file.
constexpr const char* kInjected = "PWNED";

// A collection in a hostile-named folder of a sandbox; a program on it.
struct HostileCollection {
  test::TempDir sandbox;
  std::string dir = sandbox.File("it's a \"dir\"; $(touch PWNED) `touch PWNED` & ..");
  bool made = fs::create_directory(dir);
  FakeClock clock;
  MemoryBackend backend;
  Console con{backend, clock};
  Sound sound;
  MemoryPrinter printer;
  DiskServices disk{dir};
  RecordingShell shell;
  Program program{{con, sound, printer, disk, shell}, ""};

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  }
  // Every file anywhere in the sandbox, relative to it.
  std::vector<std::string> AllFiles() const {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(sandbox.path()))
      if (!entry.is_directory())
        files.push_back(fs::relative(entry.path(), sandbox.path()).string());
    return files;
  }
  bool AnythingInjected() const {
    for (const std::string& file : AllFiles())
      if (fs::path(file).filename() == kInjected) return true;
    return false;
  }
};

// Runs a command line with /bin/sh in a directory, with PATH set.
int RunInShell(const std::string& command, const std::string& directory, const std::string& path) {
  pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    ::setenv("PATH", path.c_str(), 1);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

// A viewer that logs its label, the number of its arguments and each one.
void MakeLoggingViewer(const std::string& file, const std::string& label, const std::string& log) {
  std::ofstream(file) << "#!/bin/sh\nprintf '%s|' " << label << " \"$#\" \"$@\" >> '" << log
                      << "'\nprintf '\\n' >> '" << log << "'\n";
  ::chmod(file.c_str(), 0755);
}

// Index lines that try to name other files, or to break out of quotes.
const std::vector<std::string> kHostileIndex = {
    "004  * Fine *                                    1    $    1.00",
    "../../etc/passwd",
    "$(touch PWNED)",
    "`touch PWNED`",
    "'; touch PWNED; '",
    "\"; touch PWNED; \"",
    "00/../../x",
    "...",
    "",
    "004'$(touch PWNED)'\"`touch PWNED`\"",
    "-rf",
};

TEST(HostileNamesTest, ViewerCommandsKeepHostileIndexLinesAndViewersQuoted) {
  struct Case {
    const char* viewer;
    bool runnable;  // a script of this name is on PATH; else the pager shows it
  } cases[] = {{"A B;C", true}, {"V;TOUCH", false}, {"$(TOUCH)", false}, {"`ID`", false},
               {"../V", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.viewer);
    HostileCollection t;
    ASSERT_TRUE(t.made);
    const std::string bin = t.sandbox.File("bin");
    const std::string log = t.sandbox.File("viewer.log");
    fs::create_directory(bin);
    if (c.runnable) MakeLoggingViewer(bin + "/" + c.viewer, "viewer", log);
    MakeLoggingViewer(bin + "/pager", "pager", log);
    ReportFile report("SWREPORT.004", "Fine", false);
    report.AddMatch("TOPSBSBL.D92", test::SomeCards(1, 1)[0]);
    ASSERT_TRUE(report.Commit(t.disk));
    std::string index;
    for (const std::string& line : kHostileIndex) index += line + "\r\n";
    t.Write(kReportIndexFile, index);
    t.program.settings.reportViewer = c.viewer;
    t.program.viewerNamedOnCommandLine = true;  // as /VIEW= gives it: no question

    const std::string path = bin + ":/usr/bin:/bin";
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", path.c_str(), 1);
    ::setenv("PAGER", (bin + "/pager").c_str(), 1);
    for (size_t line = 0; line < kHostileIndex.size(); ++line) {
      std::string keys;
      for (size_t down = 0; down < line; ++down) keys += "{DOWN}";
      t.backend.AddKeys(keys + "{ENTER}V");
      PrintViewReports(ReportShelfContextOf(t.program));
    }
    ::setenv("PATH", savedPath.c_str(), 1);
    ::unsetenv("PAGER");

    // Only the two lines that start with 004 name a report.
    ASSERT_EQ(t.shell.commands.size(), 2u);
    for (const std::string& command : t.shell.commands)
      EXPECT_EQ(RunInShell(command, t.dir, path), 0) << command;
    std::ifstream in(log);
    std::string logged((std::istreambuf_iterator<char>(in)), {});
    const std::string once =
        std::string(c.runnable ? "viewer" : "pager") + "|1|" + t.dir + "/SWREPORT.004|\n";
    EXPECT_EQ(logged, once + once);
    EXPECT_FALSE(t.AnythingInjected());
  }
}

// The settings file and the user-definable set as a hostile hand made them.
void WriteHostileDefinables(const HostileCollection& t, const std::string& cardType,
                            const std::string& manufacturer) {
  std::vector<std::string> settings = {"../../ETC/X.001", "$(X);`Y`"};
  settings.push_back(cardType);
  settings.resize(kSettingsLines, "");
  std::vector<std::string> set = {"../F1", "$(F2)", "`F3`"};
  set.push_back(manufacturer);
  set.resize(kSetFileLines, "../..");
  std::string settingsText, setText;
  for (const auto& line : settings) settingsText += line + "\r\n";
  for (const auto& line : set) setText += line + "\r\n";
  t.Write(kSettingsFile, settingsText);
  t.Write("USERDEF1.DAT", setText);
}

TEST(HostileNamesTest, HostileCardTypesAndManufacturersNameFilesOnlyByTheNamingRule) {
  struct Case {
    const char* cardType;
    const char* manufacturer;
    const char* fileName;  // "" when the selection refuses the names
  } cases[] = {
      {"../BASEBALL", "TOP/PS/..", "TOPSBSBL.D92"},
      {"FOOT/BALL", "/ETC/PASSWD", "ETWDFOOT.D92"},
      {"$(RM -RF ~)", "A;B`C`$(D)", "ABCDRMRF.D92"},
      {"..\\..\\CARDS", "'; X; '", ""},
      {"../..", "TOPPS", ""},
      {"HOCKEY", "../../..", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cardType) + " / " + c.manufacturer);
    HostileCollection t;
    ASSERT_TRUE(t.made);
    WriteHostileDefinables(t, c.cardType, c.manufacturer);
    std::vector<std::string> before = t.AllFiles();
    WireScreens(t.program);
    // Past the title; the first card type, manufacturer and year; create.
    t.backend.AddKeys(" {ENTER}{ENTER}{ENTER}Y");
    RunProgram(t.program);

    EXPECT_EQ(t.program.selection.fileName, c.fileName);
    std::vector<std::string> after = t.AllFiles();
    const std::string folder = fs::path(t.dir).filename().string() + "/";
    const std::regex dataFile("[A-Z0-9]{8}\\.D92");
    for (const std::string& file : after) {
      if (std::find(before.begin(), before.end(), file) != before.end()) continue;
      EXPECT_TRUE(file.rfind(folder, 0) == 0 &&
                  std::regex_match(file.substr(folder.size()), dataFile))
          << "made " << file;
    }
    EXPECT_EQ(after.size(), before.size() + (*c.fileName ? 1u : 0u));
    EXPECT_FALSE(t.AnythingInjected());
  }
}

// The report number comes from the last three characters of the stored name
// alone: whatever the settings file says, reports are SWREPORT.nnn.
TEST(HostileNamesTest, ReportFileNamesComeOnlyFromTheNumbering) {
  for (const char* stored : {"../../ETC/PAS", "SWREPORT.../", "$(RM).004", "A;B`C`.12",
                             "/tmp/x.999", "SWREPORT.-12"}) {
    std::string setting = stored;
    std::string name = NextReportName(setting, ReportStep::kForward);
    EXPECT_TRUE(std::regex_match(name, std::regex("SWREPORT\\.[0-9]{3}"))) << stored;
    EXPECT_EQ(setting, name);
  }
}

}  // namespace
}  // namespace sw
