#include "reports/report_viewing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/report_file.h"
#include "reports/report_fixture.h"

namespace sw {
namespace {

using test::Card;
using test::ReportCollection;

// A collection with two stored reports: 001 of 60 lines, 002 of 11.
struct StoredReports : ReportCollection {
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
  t.Keys("{DOWN}{ENTER}V");
  ScreenMemory before = t.con.Memory();
  PrintViewReports(t.program);
  ASSERT_EQ(t.shell.commands.size(), 1u);
  EXPECT_EQ(t.shell.commands[0], "true '" + t.dir.File("SWREPORT.002") + "'");
  EXPECT_TRUE(
      std::equal(before.begin(), before.begin() + CellOffset(24, 1), t.con.Memory().begin()));
}

TEST(PrintViewReportsTest, PrintSendsPagesWithoutAFinalFormFeed) {
  StoredReports t;
  t.Keys("{ENTER}P ");
  PrintViewReports(t.program);
  const std::string& out = t.printer.Output();
  EXPECT_NE(out.find(std::string(37, ' ') + "Page 1 \r\n\f\r\n"), std::string::npos);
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
    if (!c.index.empty()) t.dir.Write("SWREPORT.DAT", c.index);
    t.Keys(c.keys);
    // The keys run out at the message's wait.
    EXPECT_THROW(PrintViewReports(t.program), KeyScriptEnded) << c.what;
    EXPECT_EQ(Trim(t.Row(24)), c.message) << c.what;
    EXPECT_TRUE(t.shell.commands.empty());
  }
}

TEST(PrintViewReportsTest, OtherKeysAtTheQuestionAreRefused) {
  StoredReports t;
  t.Keys("{ENTER}X{ESC}");
  PrintViewReports(t.program);
  EXPECT_EQ(t.backend.KeysLeft(), 0u);
  const std::vector<ToneEvent>& made = t.sound.Made();
  EXPECT_NE(std::find(made.begin(), made.end(), ToneEvent{100, 2}), made.end());  // refused
  EXPECT_TRUE(t.shell.commands.empty());
  EXPECT_EQ(t.printer.Output(), "");
}

TEST(ViewerCommandLineTest, ViewerLookupAndQuoting) {
  std::set<std::string> installed = {"list", "/opt/v x"};
  auto canRun = [&](const std::string& name) { return installed.count(name) > 0; };
  struct Case {
    const char* viewer;
    const char* file;
    const char* pager;
    const char* command;
  } cases[] = {
      {"LIST", "SWREPORT.001", nullptr, "list 'SWREPORT.001'"},
      {"list    ", "SWREPORT.001", nullptr, "list 'SWREPORT.001'"},
      {"VIEW", "SWREPORT.001", "more -d", "more -d 'SWREPORT.001'"},
      {"VIEW", "SWREPORT.001", "", "less 'SWREPORT.001'"},
      {"/opt/v x", "SWREPORT.001", nullptr, "'/opt/v x' 'SWREPORT.001'"},
      {"LIST", "SWREPORT.0';rm -rf ~'", nullptr, "list 'SWREPORT.0'\\'';rm -rf ~'\\'''"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ViewerCommandLine(c.viewer, c.file, canRun, c.pager), c.command) << c.viewer;
  }
  EXPECT_TRUE(ProgramOnPath("sh"));
  EXPECT_FALSE(ProgramOnPath("no-such-viewer-here"));
}

}  // namespace
}  // namespace sw
