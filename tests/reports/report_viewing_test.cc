/*
 * Runs the report list on scripted keys and checks what reaches the shell, the printer, the sound
 * log and the screen. Fixtures store reports in a collection, then PrintViewReports reads a key
 * string; when it runs out, KeyScriptEnded is thrown, which leaves a waiting prompt on row 24 for
 * the test to read. The trust tests name a viewer in the settings and follow the question, its
 * answer and the trust file through several runs on one collection. The last test calls the lookup
 * and quoting functions directly, with its own set of installed programs.
 */
#include "reports/report_viewing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

#include <sys/stat.h>

#include "data/report_file.h"
#include "reports/report_fixture.h"

namespace sw {
namespace {

using test::Card;
using test::ReportCollection;

// A collection with two stored reports: 001 of 60 lines, 002 of 11.
struct StoredReports : ReportCollection {
  // The key strings rely on this order of reports: {ENTER} alone takes 001, and {DOWN}{ENTER}
  // takes 002.
  StoredReports() {
    ReportFile first("SWREPORT.001", "Rookies", false);
    for (int i = 1; i <= 51; ++i) {
      first.AddMatch("TOPSBSBL.D92", Card("TOPPS", i, "", "P", 1, 1, 2));
    }
    first.Commit(disk);
    ReportFile second("SWREPORT.002", "Wish", true);
    second.AddMatch("TOPSBSBL.D92", Card("TOPPS", 3, "", "Zero", 0, 1, 3));
    second.AddMatch("TOPSBSBL.D92", Card("TOPPS", 4, "", "Zero", 0, 1, 3));
    second.Commit(disk);
  }
};

TEST(PrintViewReportsTest, ViewRunsTheViewerOnTheChosenFile) {
  StoredReports t;
  t.program.settings.reportViewer = "TRUE";  // found on PATH in small letters
  t.program.viewerNamedOnCommandLine = true;  // /VIEW=TRUE
  t.Keys("{DOWN}{ENTER}V");
  ScreenMemory before = t.con.Memory();
  PrintViewReports(ReportShelfContextOf(t.program));
  ASSERT_EQ(t.shell.commands.size(), 1u);
  EXPECT_EQ(t.shell.commands[0], "true '" + t.dir.File("SWREPORT.002") + "'");
  // CellOffset(24, 1) is 23 * 160 = 3680, so rows 1 to 23 must be back as they were; row 24, where
  // the prompts appear, is left out.
  EXPECT_TRUE(
      std::equal(before.begin(), before.begin() + CellOffset(24, 1), t.con.Memory().begin()));
}

TEST(PrintViewReportsTest, PrintSendsPagesWithoutAFinalFormFeed) {
  StoredReports t;
  t.Keys("{ENTER}P ");
  PrintViewReports(ReportShelfContextOf(t.program));
  const std::string& out = t.printer.Output();
  EXPECT_NE(out.find(std::string(37, ' ') + "Page 1 \r\n\f\r\n"), std::string::npos);
  // "Page 2 " is 7 characters and its line end 2, so these 9 must be the very end of the output. A
  // form feed after the last page would push them forward and fail the test.
  EXPECT_EQ(out.substr(out.size() - 9), "Page 2 \r\n");
  EXPECT_TRUE(t.shell.commands.empty());
}

TEST(PrintViewReportsTest, RefusalsAndMessages) {
  struct Case {
    const char* what;
    std::string index;  // "" for no index file
    std::string keys;
    std::string message;
  } cases[] = {
      {"no index", "", "", "You must 'Create' Reports before Printing/Viewing - press any key..."},
      {"a line whose file is gone", "007  * Gone *\r\n", "{ENTER}",
       "Missing SWREPORT.007!  Press any key to cancel..."},
      {"a line that names no report", "1;x  * Bad *\r\n", "{ENTER}",
       "Missing SWREPORT.1;x!  Press any key to cancel..."},
  };
  for (const Case& c : cases) {
    ReportCollection t;
    // An empty index string writes no file at all, so the first case tests a missing SWREPORT.DAT,
    // not an empty one.
    if (!c.index.empty()) t.dir.Write("SWREPORT.DAT", c.index);
    t.Keys(c.keys);
    // The keys run out at the message's wait.
    EXPECT_THROW(PrintViewReports(ReportShelfContextOf(t.program)), KeyScriptEnded) << c.what;
    EXPECT_EQ(Trim(t.Row(24)), c.message) << c.what;
    // A name taken from the index must not reach the shell when its file is missing, not even one
    // with a semicolon in it.
    EXPECT_TRUE(t.shell.commands.empty());
  }
}

TEST(PrintViewReportsTest, OtherKeysAtTheQuestionAreRefused) {
  StoredReports t;
  // X neither prints, views nor leaves, so {ESC} is still needed to get out; no keys left over
  // shows that both were read.
  t.Keys("{ENTER}X{ESC}");
  PrintViewReports(ReportShelfContextOf(t.program));
  EXPECT_EQ(t.backend.KeysLeft(), 0u);
  const std::vector<ToneEvent>& made = t.sound.Made();
  EXPECT_NE(std::find(made.begin(), made.end(), ToneEvent{100, 2}), made.end());  // refused
  EXPECT_TRUE(t.shell.commands.empty());
  EXPECT_EQ(t.printer.Output(), "");
}

// A report viewer named in the settings file runs only where the user has
// allowed it; a report that is a script must not run unasked.
struct PlantedViewer : StoredReports {
  // PAGER belongs to the whole process, so it has to be put back afterwards. The initialiser of
  // saved runs before this body and so still sees the old value.
  PlantedViewer() {
    program.settings.reportViewer = "SH";  // found on PATH in small letters
    ::setenv("PAGER", "test-pager", 1);
  }
  // A PAGER that was not set is removed again rather than left empty. Two of these objects may
  // overlap: the later one saved "test-pager" and is destroyed first, so the earlier one restores
  // the real value last.
  ~PlantedViewer() {
    if (saved)
      ::setenv("PAGER", saved->c_str(), 1);
    else
      ::unsetenv("PAGER");
  }
  // The path of report 002 in the single quotes that the expected command lines carry.
  std::string Shown() const { return "'" + dir.File("SWREPORT.002") + "'"; }
  std::optional<std::string> saved =
      std::getenv("PAGER") ? std::optional<std::string>(std::getenv("PAGER")) : std::nullopt;
};

constexpr const char* kQuestion = "This collection views reports with SH. Run it? (Y/N)";

TEST(ViewerTrustTest, AskedOncePerDirectoryAndNoMeansThePager) {
  PlantedViewer t;
  t.Keys("{DOWN}{ENTER}V");
  // The keys run out at the question.
  EXPECT_THROW(PrintViewReports(ReportShelfContextOf(t.program)), KeyScriptEnded);
  EXPECT_EQ(Trim(t.Row(24)), kQuestion);
  EXPECT_TRUE(t.shell.commands.empty());

  // N runs the pager and is not remembered, so the next run asks again and takes the Y. The run
  // after that has no answer in its keys and would throw if it were asked.
  t.Keys("{DOWN}{ENTER}VN");
  PrintViewReports(ReportShelfContextOf(t.program));
  t.Keys("{DOWN}{ENTER}VY");
  PrintViewReports(ReportShelfContextOf(t.program));
  t.Keys("{DOWN}{ENTER}V");  // trusted now: no question
  PrintViewReports(ReportShelfContextOf(t.program));
  EXPECT_EQ(t.shell.commands, (std::vector<std::string>{"test-pager " + t.Shown(),
                                                         "sh " + t.Shown(), "sh " + t.Shown()}));
  EXPECT_EQ(t.backend.KeysLeft(), 0u);

  // The same collection elsewhere, with the same user's trust, asks again.
  PlantedViewer copy;
  // Trust goes with the directory, not just the viewer's name, so carrying the trust over does not
  // cover this second collection.
  copy.program.viewerTrust = t.program.viewerTrust;
  copy.Keys("{DOWN}{ENTER}V");
  EXPECT_THROW(PrintViewReports(ReportShelfContextOf(copy.program)), KeyScriptEnded);
  EXPECT_EQ(Trim(copy.Row(24)), kQuestion);
}

TEST(ViewerTrustTest, NoQuestionForTheUsersOwnChoice) {
  struct Case {
    const char* what;
    const char* viewer;
    bool namedOnCommandLine;
    std::string command;  // before the file name
  } cases[] = {
      {"named on the command line", "SH", true, "sh"},
      {"the default name", "VIEW", false, "test-pager"},
      {"a viewer that is not there", "NO-SUCH1", false, "test-pager"},
  };
  for (const Case& c : cases) {
    PlantedViewer t;
    t.program.settings.reportViewer = c.viewer;
    t.program.viewerNamedOnCommandLine = c.namedOnCommandLine;
    // There is no answer after V, so a question in any of these cases would end the keys and throw
    // out of the test.
    t.Keys("{DOWN}{ENTER}V");
    PrintViewReports(ReportShelfContextOf(t.program));
    EXPECT_EQ(t.shell.commands, std::vector<std::string>{c.command + " " + t.Shown()}) << c.what;
  }
}

// Y runs the viewer, but what cannot be kept is asked again next time.
TEST(ViewerTrustTest, AnUnreadableTrustFileAsksEveryTime) {
  PlantedViewer t;
  // A directory cannot be read or written as a file, so the Y has nowhere to be kept.
  std::filesystem::create_directories(t.TrustFile());  // a folder where the file belongs
  for (int time = 0; time < 2; ++time) {
    t.Keys("{DOWN}{ENTER}VY");
    PrintViewReports(ReportShelfContextOf(t.program));
    EXPECT_EQ(t.backend.KeysLeft(), 0u);  // the Y went to a question
  }
  EXPECT_EQ(t.shell.commands, std::vector<std::string>(2, "sh " + t.Shown()));
}

// A trusted-viewers file others may write is ignored: the user is told why
// and asked as if it trusted nothing.
TEST(ViewerTrustTest, ATrustFileOthersMayWriteIsIgnoredWithAWarning) {
  PlantedViewer t;
  t.Keys("{DOWN}{ENTER}VY");
  PrintViewReports(ReportShelfContextOf(t.program));  // trusted from now on
  // Mode 0666 gives group and others write permission. The test stops here if chmod fails, as the
  // rest depends on the loosened mode.
  ASSERT_EQ(::chmod(t.TrustFile().c_str(), 0666), 0);
  t.Keys("{DOWN}{ENTER}V");
  EXPECT_THROW(PrintViewReports(ReportShelfContextOf(t.program)), KeyScriptEnded);
  EXPECT_EQ(Trim(t.Row(24)), "trusted-viewers ignored (writable by others).  Press any key to continue...");
  // The space dismisses the warning, and the keys then run out at the question; the run above
  // stopped one step earlier, at the warning itself.
  t.Keys("{DOWN}{ENTER}V ");
  EXPECT_THROW(PrintViewReports(ReportShelfContextOf(t.program)), KeyScriptEnded);
  EXPECT_EQ(Trim(t.Row(24)), kQuestion);
  t.Keys("{DOWN}{ENTER}V N");
  PrintViewReports(ReportShelfContextOf(t.program));
  // The two runs that threw added no command: nothing is run before the question is answered.
  EXPECT_EQ(t.shell.commands, (std::vector<std::string>{"sh " + t.Shown(), "test-pager " + t.Shown()}));
}

TEST(ViewerLookupTest, ViewerPagerAndQuoting) {
  std::set<std::string> installed = {"list", "view", "more", "/opt/v x"};
  // Captures the set by reference, so programs inserted further down count as installed from then
  // on.
  auto canRun = [&](const std::string& name) { return installed.count(name) > 0; };
  struct Case {
    const char* viewer;
    bool namedOnCommandLine;
    const char* program;
  } cases[] = {
      {"LIST", false, "list"},      {"list    ", false, "list"},
      {"VIEW", false, ""},  // the pager, not Vim's view
      {"view", false, ""},          {"VIEW", true, "view"},
      {"NOTHERE", true, ""},        {"/opt/v x", false, "/opt/v x"},
  };
  // Names are tried in small letters too and lose trailing blanks, so "list    " gives "list". An
  // empty result means that the pager is to be used.
  for (const Case& c : cases)
    EXPECT_EQ(FindViewer(c.viewer, c.namedOnCommandLine, canRun), c.program) << c.viewer;
  EXPECT_EQ(PagerCommand(nullptr, canRun), "more");
  EXPECT_EQ(PagerCommand("", canRun), "more");
  // A pager that the user has set is taken as it stands, arguments included, without asking
  // whether it is installed.
  EXPECT_EQ(PagerCommand("most -s", canRun), "most -s");
  installed.insert({"less", "VIEW"});
  EXPECT_EQ(PagerCommand(nullptr, canRun), "less");
  // The default name gives way to the pager only while no program is called VIEW in capitals; the
  // small "view" was passed over above.
  EXPECT_EQ(FindViewer("VIEW", false, canRun), "VIEW");

  EXPECT_EQ(ViewerCommandLine("list", "SWREPORT.001", "less"), "list 'SWREPORT.001'");
  // The pager goes in unquoted so that "more -d" stays a command with its argument, while a
  // viewer's path with a blank is quoted as one word.
  EXPECT_EQ(ViewerCommandLine("", "SWREPORT.001", "more -d"), "more -d 'SWREPORT.001'");
  EXPECT_EQ(ViewerCommandLine("/opt/v x", "SWREPORT.001", "less"), "'/opt/v x' 'SWREPORT.001'");
  // Each quote inside the name becomes '\'' (close, escaped quote, reopen), so the semicolon stays
  // inside the quoted word and starts no second command.
  EXPECT_EQ(ViewerCommandLine("list", "SWREPORT.0';rm -rf ~'", "less"),
            "list 'SWREPORT.0'\\'';rm -rf ~'\\'''");
  // Unlike the checks above, these two search the real PATH, so sh must be installed where the
  // tests run.
  EXPECT_TRUE(ProgramOnPath("sh"));
  EXPECT_FALSE(ProgramOnPath("no-such-viewer-here"));
}

}  // namespace
}  // namespace sw
