/*
 * Plays whole report dialogues with scripted keys over the small baseball collection and checks
 * what they leave: the report file, its index, the screen, the sounds and the printed copy. The
 * key strings are put together from the pieces Finish, Down and kMaster, and ExpectReportFinds
 * runs one such string on a fresh collection. Keys must be queued before CreateReport is called,
 * since a script that runs out ends the call with KeyScriptEnded. Keys left over show that the
 * dialogue asked fewer questions than expected.
 */
#include "reports/report_creation.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "platform/failure.h"
#include "data/collection_limits.h"
#include "reports/report_fixture.h"

namespace sw {
namespace {

using test::ReportCollection;

// The keys after the definition: the memo, the quantity-0 answers, and no
// printed copy.
std::string Finish(const std::string& quantityAnswers = "N") {
  // The default gives "m{ENTER}NN": memo "m", no cards of quantity 0, no printed copy. With "YN"
  // the cards of quantity 0 are added to the others, and with "YY" the second Y makes it a wish
  // list of those cards alone.
  return "m{ENTER}" + quantityAnswers + "N";
}

std::string Down(int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += "{DOWN}";
  return keys;
}

// The sixth entry of the menu, the same keys as Down(5) + "{ENTER}". As this is a plain pointer,
// one side of each + that follows it has to be a std::string.
const char* const kMaster = "{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}";

struct FoundCase {
  const char* what;
  std::string keys;
  // Compared in order, so a case also checks the order of the files: rare cards first, then year
  // by year.
  std::vector<std::string> found;
};

// Creates a report with the case's keys over the collection, after
// `prepare` has changed it: the report finds the case's cards and every
// key is read.
void ExpectReportFinds(const FoundCase& c,
                       const std::function<void(ReportCollection&)>& prepare = nullptr) {
  ReportCollection t;
  // Changes to limits or files have to come before CreateReport, which works from the program's
  // state as it finds it.
  if (prepare) prepare(t);
  t.Keys(c.keys);
  CreateReport(ReportContextOf(t.program));
  EXPECT_EQ(t.Found(), c.found) << c.what;
  EXPECT_EQ(t.backend.KeysLeft(), 0u) << c.what;
}

TEST(CreateReportTest, EachKindFindsItsCards) {
  // The expected cards follow from the fixture's prices. Typing 100 means 1.00, which leaves out
  // Ryan with a LO of 0.50; typing 400 means 4.00, which leaves out the Fleer card whose HI is
  // exactly 4. Zero has a quantity of 0 and appears only where the answers ask for it.
  const FoundCase cases[] = {
      {"LO above 1.00", "{ENTER}100{ENTER}" + Finish(),
       {"RR DONRUSS Griffey", "88 FLEER Sample", "88 TOPPS B. Sample", "92 TOPPS K. Griffey"}},
      {"HI above 4.00, equal is not above", Down(1) + "{ENTER}400{ENTER}" + Finish(),
       {"RR DONRUSS Griffey", "88 TOPPS B. Sample", "92 TOPPS K. Griffey"}},
      {"player", Down(2) + "{ENTER}sample{ENTER}N" + Finish(),
       {"88 FLEER Sample", "88 TOPPS B. Sample"}},
      {"player with initial", Down(2) + "{ENTER}b. sample{ENTER}N" + Finish(),
       {"88 TOPPS B. Sample"}},
      {"year 1988", Down(3) + "{ENTER}" + Down(4) + "{ENTER}N" + Finish(),
       {"88 FLEER Sample", "88 TOPPS B. Sample"}},
      {"rare cards", Down(3) + "{ENTER}{END}{ENTER}N" + Finish(), {"RR DONRUSS Griffey"}},
      {"manufacturer: its own files, not the mixed ones", Down(4) + "{ENTER}{ENTER}N" + Finish(),
       {"88 TOPPS B. Sample", "92 TOPPS K. Griffey", "92 TOPPS Ryan"}},
      {"mixed", Down(4) + "{ENTER}{END}{ENTER}N" + Finish(), {"RR DONRUSS Griffey"}},
      {"master", kMaster + std::string("N") + Finish(),
       {"RR DONRUSS Griffey", "88 FLEER Sample", "88 TOPPS B. Sample", "92 TOPPS K. Griffey",
        "92 TOPPS Ryan"}},
      {"quantity 0 included", kMaster + std::string("N") + Finish("YN"),
       {"RR DONRUSS Griffey", "88 FLEER Sample", "88 TOPPS B. Sample", "92 TOPPS K. Griffey",
        "92 TOPPS Ryan", "92 TOPPS Zero"}},
      {"wish list", kMaster + std::string("N") + Finish("YY"), {"92 TOPPS Zero"}},
  };
  for (const FoundCase& c : cases) ExpectReportFinds(c);
}

TEST(CreateReportTest, ModernLimitsReportTheNewYearsInTheirOrder) {
  const FoundCase cases[] = {
      // 2005 is 21 entries below 2026.
      {"year 2005", Down(3) + "{ENTER}" + Down(21) + "{ENTER}N" + Finish(),
       {"05 UPPER DECK Jeter"}},
      {"master: rare cards, then 1950 up to the newest",
       kMaster + std::string("N") + Finish(),
       {"RR DONRUSS Griffey", "88 FLEER Sample", "88 TOPPS B. Sample", "92 TOPPS K. Griffey",
        "92 TOPPS Ryan", "05 UPPER DECK Jeter"}},
  };
  for (const FoundCase& c : cases) {
    ExpectReportFinds(c, [](ReportCollection& t) {
      // The wider limits are what bring 2005 into the year list. The file's code 05 must then sort
      // after 92; by its digits alone it would come before 88.
      t.program.limits = CollectionLimits::Modern(2026);
      t.dir.Write("UPPRBSBL.D05",
                  test::FileOf({test::Card("UPPER DECK", 7, "", "Jeter", 1, 3, 9)}));
    });
  }
}

// The Y after the report kind opens the list of second conditions, and Down picks from it. In the
// first case RC is found in field 1 of Griffey, field 2 of the Topps Sample and, as "rc", in field
// 3 of the Fleer card. The Donruss card has "RC ROOKIE" and stays out, as the term must be the
// whole field.
TEST(CreateReportTest, TheSecondCondition) {
  const FoundCase cases[] = {
      {"all fields, typed term in either case", kMaster + std::string("Y") + Down(3) +
                                                    "{ENTER}{ENTER}RC{ENTER}" + Finish(),
       {"88 FLEER Sample", "88 TOPPS B. Sample", "92 TOPPS K. Griffey"}},
      {"first field, picked term", kMaster + std::string("Y{ENTER}{DOWN}{ENTER}") + Finish(),
       {"92 TOPPS K. Griffey"}},
      {"player and manufacturer", Down(2) + "{ENTER}sample{ENTER}Y" + Down(6) +
                                      "{ENTER}{DOWN}{ENTER}" + Finish(),
       {"88 FLEER Sample"}},
      {"year and HI above", Down(3) + "{ENTER}" + Down(4) + "{ENTER}Y" + Down(5) +
                                "{ENTER}1000{ENTER}" + Finish(),
       {"88 TOPPS B. Sample"}},
  };
  for (const FoundCase& c : cases) ExpectReportFinds(c);
}

TEST(CreateReportTest, TheReportInfoWindowDescribesTheReport) {
  ReportCollection t;
  // The keys end at the quantity-0 question, with the window still open.
  t.Keys(Down(2) + "{ENTER}b. sample{ENTER}Y" + Down(6) + "{ENTER}{DOWN}{ENTER}rookies{ENTER}");
  // Running out of keys is the way to stop here: the exception leaves the dialogue in the middle
  // of a question, and the screen can be read as the user would see it.
  EXPECT_THROW(CreateReport(ReportContextOf(t.program)), KeyScriptEnded);
  // Typed in small letters and shown with capitals; the memo below is treated the same way.
  EXPECT_EQ(Trim(t.Text(10, 16, 49)), "SEARCHING FOR PLAYER: B. Sample");
  EXPECT_EQ(Trim(t.Text(11, 16, 49)), "\xfe Only Cards made by: \"FLEER\"");
  EXPECT_EQ(Trim(t.Text(13, 16, 49)), "MEMO: \"Rookies\"");
  EXPECT_EQ(t.Text(24, 16, 48), "Include Cards with a Quantity of 0 (zero) [Y/N]?");
  EXPECT_FALSE(t.dir.Exists("SWREPORT.DAT"));
}

TEST(CreateReportTest, EscAtAnyStageWritesNothing) {
  struct Case {
    const char* what;
    std::string keys;
    bool screenRestored;  // the amount and name windows are blanked, not restored
  } cases[] = {
      {"menu", "{ESC}", true},
      {"amount", "{ENTER}{ESC}", false},
      {"player's name", Down(2) + "{ENTER}{ESC}", false},
      {"more specific", kMaster + std::string("{ESC}"), true},
      {"option list", kMaster + std::string("Y{ESC}"), true},
      {"search term", kMaster + std::string("Y{ENTER}{ESC}"), true},
      {"memo", kMaster + std::string("N{ESC}"), true},
      {"quantity 0", kMaster + std::string("Nm{ENTER}{ESC}"), true},
      {"wish list", kMaster + std::string("Nm{ENTER}Y{ESC}"), true},
  };
  for (const Case& c : cases) {
    ReportCollection t;
    t.con.SetColor(7, 0);
    for (int row = 1; row <= 23; ++row) {
      t.con.Locate(row, 1);
      // Each row gets its own letter, from B in row 1 to X in row 23, so a row restored in the
      // wrong place is noticed as well as one not restored.
      t.con.Print(std::string(80, static_cast<char>('A' + row)));
    }
    ScreenMemory before = t.con.Memory();
    t.Keys(c.keys);
    CreateReport(ReportContextOf(t.program));
    EXPECT_EQ(t.backend.KeysLeft(), 0u) << c.what;
    EXPECT_FALSE(t.dir.Exists("SWREPORT.001")) << c.what;
    EXPECT_FALSE(t.dir.Exists("SWREPORT.DAT")) << c.what;
    // Still empty: a dialogue left before the search does not even take a number, unlike a search
    // that is cancelled, which leaves SWREPORT.000.
    EXPECT_EQ(t.program.settings.reportFileName, "") << c.what;
    EXPECT_EQ(Trim(t.Row(24)), "") << c.what;
    if (c.screenRestored) {
      // CellOffset(24, 1) is the end of row 23, so the comparison covers the filled rows only. Row
      // 24, where the questions appear, must be blank and is checked above.
      EXPECT_TRUE(std::equal(before.begin(), before.begin() + CellOffset(24, 1),
                             t.con.Memory().begin()))
          << c.what;
    }
  }
}

TEST(CreateReportTest, ReportsAreNumberedAndIndexed) {
  ReportCollection t;
  t.Keys(kMaster + std::string("N") + Finish());
  CreateReport(ReportContextOf(t.program));
  // The second report is a wish list, so the two index lines differ and show that the new line was
  // added after the first without changing it.
  t.Keys(kMaster + std::string("N") + Finish("YY"));
  CreateReport(ReportContextOf(t.program));
  EXPECT_EQ(t.program.settings.reportFileName, "SWREPORT.002");
  EXPECT_EQ(t.Found("SWREPORT.002"), (std::vector<std::string>{"92 TOPPS Zero"}));
  std::vector<std::string> index = t.disk.ReadTextFile("SWREPORT.DAT");
  ASSERT_EQ(index.size(), 2u);
  EXPECT_EQ(index[0].substr(0, 16), "001  * M *      ");
  EXPECT_EQ(index[1].substr(0, 3), "002");
  EXPECT_EQ(index[1].substr(49), "  [Wish List]");
}

// Every key was read and neither the report `unwritten` nor the index
// exists; the last report number is still that of `kept`.
void ExpectNoReportWritten(ReportCollection& t, const char* unwritten, const char* kept) {
  EXPECT_EQ(t.backend.KeysLeft(), 0u);
  EXPECT_FALSE(t.dir.Exists(unwritten));
  EXPECT_FALSE(t.dir.Exists("SWREPORT.DAT"));
  EXPECT_EQ(t.program.settings.reportFileName, kept);
}

TEST(CreateReportTest, NoMatchesLeavesNoFileAndGivesTheNumberBack) {
  ReportCollection t;
  t.program.settings.reportFileName = "SWREPORT.004";
  // 50000 means 500.00, more than the highest LO of 100, so nothing matches. The space at the end
  // is read in place of the answer about a printed copy, which is not asked for.
  t.Keys("{ENTER}50000{ENTER}" + std::string("m{ENTER}N") + " ");
  CreateReport(ReportContextOf(t.program));
  ExpectNoReportWritten(t, "SWREPORT.005", "SWREPORT.004");
}

TEST(CreateReportTest, EscDuringTheSearchCancels) {
  ReportCollection t;
  t.Keys(kMaster + std::string("N") + "m{ENTER}N");
  // Esc is handed over as type-ahead, apart from the scripted answers, so that the running search
  // finds it and no question of the dialogue takes it.
  t.backend.AddTypeAhead("{ESC}");
  t.Keys(" ");
  CreateReport(ReportContextOf(t.program));
  ExpectNoReportWritten(t, "SWREPORT.001", "SWREPORT.000");
}

TEST(CreateReportTest, NoCardFilesOfTheType) {
  ReportCollection t;
  t.program.selection.cardType = "HOCKEY";
  t.program.selection.cardTypeCode = "HOCK";
  // The single space is all the input there is. If the menu opened without any card files, the
  // script would run out and the test would end with an exception.
  t.Keys(" ");
  CreateReport(ReportContextOf(t.program));
  EXPECT_EQ(t.backend.KeysLeft(), 0u);
  EXPECT_EQ(t.sound.Made(), (std::vector<ToneEvent>{{750, 2}, {600, 3}}));
}

TEST(CreateReportTest, TheHardCopyEndsWithAFormFeed) {
  ReportCollection t;
  t.Keys(kMaster + std::string("Nm{ENTER}NY "));
  CreateReport(ReportContextOf(t.program));
  const std::string& out = t.printer.Output();
  EXPECT_EQ(out.substr(0, 11), std::string(11, ' '));
  // The page line is followed directly by the form feed, so even a report of a single short page
  // is pushed out of the printer, as PrintReportPages does when told to feed after the last page.
  EXPECT_NE(out.find(std::string(37, ' ') + "Page 1 \r\n\f\r\n"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 3), "\f\r\n");
}

}  // namespace
}  // namespace sw
