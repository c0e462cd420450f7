/*
 * Runs the checklist, add, wants, check and new-set commands on a temporary collection and
 * compares exit status, printed text and resulting files. An imported table is split into one
 * checklist file per set, and other commands then use those files to name cards, refuse unknown
 * numbers, report missing ones and find differing names. Tests of refusals take a snapshot of the
 * collection's contents beforehand and expect the same afterwards. One helper calls the add code
 * directly, since it has to feed standard input.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>

#include "data/checklist_file.h"
#include "data/naming.h"
#include "data/userdefs_file.h"
#include "interchange/checklists.h"
#include "interchange_fixture.h"

namespace sw::test {
namespace {

// Two sets' checklists in one table, as the export writes it: a name with a
// letter beyond ASCII and a user field under its name.
const std::string kTable =
    "card_type,manufacturer,year,card_number,first_initial,last_name,Condition,Position,Special\r\n"
    "Baseball,Fleer,RARE,7,,Peña,,SS,\r\n"
    "Baseball,Topps,1987,1,R.,Smith,,P,\r\n"
    "Baseball,Topps,1987,2,N.,Ryan,,P,Rookie\r\n"
    "Baseball,Topps,1987,166,P.,O'Neill,,OF,\r\n";

// Calls AddCopies itself, because the entry "-" among the numbers takes card numbers from the
// stream passed here. Output and errors land in strings, so the result looks like one from Run.
CommandResult AddWithInput(const Collection& c, interchange::AddOptions options, const std::string& input) {
  std::ostringstream out, err;
  std::istringstream in(input);
  CommandResult result;
  result.status = interchange::AddCopies(options, interchange::CommandIo{c.dir.path(), out, err}, &in);
  result.out = out.str();
  result.err = err.str();
  return result;
}

TEST(ChecklistTest, ATableOfChecklistsComesBackWholeAndEachSetIsListed) {
  Collection c;
  CommandResult imported = c.Run({"checklist", "import", c.Table("sets.csv", kTable)});
  EXPECT_EQ(imported.status, 0) << imported.err;
  // The rows are grouped by set: one Fleer row and three Topps rows. The year goes into the
  // extension, 1987 as C87 and RARE as CRR.
  EXPECT_EQ(imported.out, "FLERBSBL.CRR   1 card, 0 refused\nTOPSBSBL.C87   3 cards, 0 refused\n");
  EXPECT_EQ(c.dir.Read("TOPSBSBL.C87"),
            "card_number,first_initial,last_name,Condition,Position,Special\r\n"
            "1,R.,Smith,,P,\r\n2,N.,Ryan,,P,Rookie\r\n166,P.,O'Neill,,OF,\r\n");

  CommandResult exported = c.Run({"checklist", "export"});
  EXPECT_EQ(exported.status, 0);
  EXPECT_EQ(exported.out, kTable);

  // The card file's name in any letter case finds its checklist.
  std::filesystem::rename(c.dir.File("TOPSBSBL.C87"), c.dir.File("topsbsbl.c87"));
  c.dir.Write("TOPSBSBL.D87", FileOf({Card("TOPPS", 166, "P.", "O'Neill", 2, 0, 1)}));
  // Card 2 counts for the Topps checklist although it lies in a mixed file. The Fleer card is in a
  // 1987 file and has a number the RARE checklist lacks, so it does nothing there.
  c.dir.Write("MIXDBSBL.D87", FileOf({Card("Topps", 2, "N.", "Ryan", 1, 0, 1), Card("Fleer", 1, "", "X", 1, 0, 1)}));
  CommandResult listed = c.Run({"checklist"});
  EXPECT_EQ(listed.status, 0);
  // Owned are 2 and 166 out of 1, 2 and 166, and the two copies of 166 count once. Two thirds come
  // out as 66, so the percentage is cut and not rounded.
  EXPECT_EQ(listed.out,
            "card type  manufacturer  year  cards  owned  percent\n"
            "Baseball   Fleer         RARE      1      0       0%\n"
            "Baseball   Topps         1987      3      2      66%\n");

  // Importing a set again replaces its checklist whole.
  CommandResult again = c.Run({"checklist", "import", c.Table("one.csv",
      "card_type,manufacturer,year,card_number,last_name\r\nbaseball,TOPPS,1987,5,Mattingly\r\n")});
  // Card type and manufacturer match in another letter case, and the new rows land in the existing
  // file under its lower-case name.
  EXPECT_EQ(again.out, "TOPSBSBL.C87   1 card (replacing 3), 0 refused\n");
  EXPECT_EQ(c.dir.Read("topsbsbl.c87"),
            "card_number,first_initial,last_name,Condition,Position,Special\r\n5,,Mattingly,,,\r\n");
}

TEST(ChecklistTest, BadRowsAreRefusedByLineAndNothingIsWritten) {
  Collection c;
  c.Run({"checklist", "import", c.Table("old.csv", kTable)});
  std::string table = c.Table("bad.csv",
                              "card_type,manufacturer,year,card_number,last_name,quantity\r\n"
                              "Baseball,Topps,1988,1,Good,\r\n"
                              "Baseball,Topps,1988,1,Twice,\r\n"
                              "Baseball,Topps,1988,2,A Name Far Too Long,\r\n"
                              "Baseball,Nobody,1988,3,X,\r\n"
                              "Baseball,Topps,1949,4,X,\r\n"
                              "Baseball,Topps,1988,12a,X,\r\n"
                              ",,,,,\r\n");
  const auto before = c.Contents();
  CommandResult refused = c.Run({"checklist", "import", table});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("column 'quantity' is not one a checklist holds; left out"), std::string::npos);
  for (const char* line : {"line 3: card number 1 is on line 2 already",
                           "line 4: last name 'A Name Far Too Long' is longer than 16 characters",
                           "line 5: manufacturer 'Nobody' is not in the manufacturer list",
                           "line 6: year '1949' is not 1950 to 1992 or RARE",
                           "line 7: card number '12a' is not a whole number from 0 to 999"})
    EXPECT_NE(refused.err.find(line), std::string::npos) << line << "\n" << refused.err;
  EXPECT_NE(refused.out.find("Nothing written: 5 rows refused (--partial imports the others)."), std::string::npos);
  EXPECT_EQ(c.Contents(), before);

  EXPECT_EQ(c.Run({"checklist", "import", table, "--dry-run"}).status, 1);
  EXPECT_EQ(c.Contents(), before);
  CommandResult noNumber = c.Run({"checklist", "import", c.Table("n.csv", "card_type,manufacturer,year,last_name\r\n")});
  EXPECT_NE(noNumber.err.find("the header has no column card_number"), std::string::npos);

  // The status stays 1 although something was written, because rows were refused. Of the two rows
  // numbered 1, the earlier one is kept.
  CommandResult partial = c.Run({"checklist", "import", table, "--partial"});
  EXPECT_EQ(partial.status, 1);
  EXPECT_EQ(c.dir.Read("TOPSBSBL.C88"), "card_number,first_initial,last_name,Condition,Position,Special\r\n1,,Good,,,\r\n");
}

// A row cut short or run on is refused whole; a name a spreadsheet would
// take for a formula is guarded in the export and comes back as it was.
TEST(ChecklistTest, RowsOfTheWrongLengthAreRefusedAndFormulaNamesComeBack) {
  Collection c;
  std::string table = c.Table("t.csv",
                              "card_type,manufacturer,year,card_number,first_initial,last_name\r\n"
                              "Baseball,Topps,1987,1,,=Smith\r\n"
                              "Baseball,Topps,1987,2,N.\r\n"
                              "Baseball,Topps,1987,3,N.,Ryan,extra\r\n");
  CommandResult refused = c.Run({"checklist", "import", table, "--partial"});
  EXPECT_EQ(refused.status, 1);
  for (const char* line : {"line 3: the row has 5 fields, the header 6", "line 4: the row has 7 fields, the header 6"})
    EXPECT_NE(refused.err.find(line), std::string::npos) << line << "\n" << refused.err;
  // The stored file has the bare name; the guarding apostrophe is put on by the export and taken
  // off by the next import, so a round trip leaves these bytes as they are.
  const std::string file = "card_number,first_initial,last_name,Condition,Position,Special\r\n1,,=Smith,,,\r\n";
  EXPECT_EQ(c.dir.Read("TOPSBSBL.C87"), file);

  CommandResult exported = c.Run({"checklist", "export"});
  EXPECT_EQ(exported.out,
            "card_type,manufacturer,year,card_number,first_initial,last_name,Condition,Position,Special\r\n"
            "Baseball,Topps,1987,1,,'=Smith,,,\r\n");
  CommandResult back = c.Run({"checklist", "import", c.Table("back.csv", exported.out)});
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(c.dir.Read("TOPSBSBL.C87"), file);
}

TEST(ChecklistTest, AddEntersAPackByNumbersRangesAndStandardInput) {
  Collection c;
  c.Run({"checklist", "import", c.Table("sets.csv", kTable)});
  const CardRecord ryan = Card("TOPPS", 2, "N.", "Ryan", 1, 0.5, 1);
  // This record has number 166 but not the checklist's name P. O'Neill, so copies of 166 must not
  // be added to it.
  const CardRecord misnamed = Card("TOPPS", 166, "", "PO'Neill", 1, 0, 3);
  c.dir.Write("TOPSBSBL.D87", FileOf({ryan, misnamed}));

  // Numbers add up across arguments and input: 1-2 gives 1 and 2, the input gives 2, 166 and 1,
  // and the last argument 166. That is two copies each of three cards, six in all.
  interchange::AddOptions options{.cardType = "baseball", .manufacturer = "topps", .year = "1987",
                                  .numbers = {"1-2", "-", "166"}};
  CommandResult dry = AddWithInput(c, {options.cardType, options.manufacturer, options.year, options.numbers, true},
                                   "2, 166\n\n1\n");
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out,
            "    1  R. Smith  +2 (new card)\n"
            "    2  N. Ryan  +2\n"
            "  166  P. O'Neill  +2 (new card)\n"
            "TOPSBSBL.D87  6 copies added to 3 cards, 2 new cards\n"
            "Nothing written (--dry-run).\n");
  EXPECT_FALSE(c.dir.Exists("SWVALUE.CSV"));

  CommandResult added = AddWithInput(c, options, "2, 166\n\n1\n");
  EXPECT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(added.out, "TOPSBSBL.D87  6 copies added to 3 cards, 2 new cards\n");
  CardRecord moreRyan = ryan;
  // One copy was there and two come on top. The new cards go to the end of the file with the user
  // fields of their checklist rows, while the record already there does not take over the
  // checklist's.
  moreRyan.quantity = 3;
  EXPECT_EQ(c.dir.Read("TOPSBSBL.D87"),
            FileOf({moreRyan, misnamed, Card("TOPPS", 1, "R.", "Smith", 2, 0, 0, {"", "P", ""}),
                    Card("TOPPS", 166, "P.", "O'Neill", 2, 0, 0, {"", "OF", ""})}));
  EXPECT_TRUE(c.dir.Exists("SWVALUE.CSV"));  // the file's new value is in the history

  // A number the checklist lacks, or a word that is none, changes nothing.
  const auto before = c.Contents();
  // The checklist has 1, 2 and 166, so both numbers are reported in one run and neither is added.
  CommandResult outside = c.Run({"add", "baseball", "topps", "1987", "3", "9"});
  EXPECT_EQ(outside.status, 1);
  EXPECT_NE(outside.err.find("#9 is not in the checklist TOPSBSBL.C87 (--force adds it)"), std::string::npos);
  EXPECT_NE(outside.err.find("#3 is not"), std::string::npos);
  EXPECT_NE(outside.out.find("Nothing written: 2 numbers refused."), std::string::npos);
  CommandResult word = c.Run({"add", "baseball", "topps", "1987", "12x"});
  EXPECT_EQ(word.status, 1);
  EXPECT_NE(word.err.find("'12x' is not a card number"), std::string::npos);
  EXPECT_EQ(c.Contents(), before);

  CommandResult forced = c.Run({"add", "baseball", "topps", "1987", "9", "--force"});
  EXPECT_EQ(forced.out, "TOPSBSBL.D87  1 copy added to 1 card, 1 new card\n");
  // Forced in without a checklist row, the card has no name or user fields to take over, just its
  // number.
  EXPECT_EQ(RecordsOf<CardRecord>(c.dir.Read("TOPSBSBL.D87")).back(), Card("TOPPS", 9, "", "", 1, 0, 0));

  // Without a checklist new cards have a number only; rare cards are RR.
  CommandResult rare = c.Run({"add", "Baseball", "Donruss", "rr", "4", "4"});
  // The repeated 4 is two copies of one new card, and rr is taken as the year RARE, hence DRR.
  EXPECT_EQ(rare.out, "DOSSBSBL.DRR  2 copies added to 1 card, 1 new card\n");
  EXPECT_EQ(c.dir.Read("DOSSBSBL.DRR"), FileOf({Card("DONRUSS", 4, "", "", 2, 0, 0)}));
}

TEST(ChecklistTest, CardNumbersAreNumbersAndRangesBetweenBlanksAndCommas) {
  struct Case {
    const char* text;
    // What the list holds afterwards, on failure too: "1 two" leaves the 1 read before the bad
    // word, so a caller has to go by the return value and not by an empty list.
    std::vector<int> numbers;
    bool good;
  } cases[] = {
      {"120-123", {120, 121, 122, 123}, true}, {" 3,4  5,,7 ", {3, 4, 5, 7}, true}, {"0 999", {0, 999}, true},
      {"", {}, true},                          {"5-3", {}, false},                  {"1000", {}, false},
      {"4-", {}, false},                       {"-4", {}, false},                   {"1 two", {1}, false},
  };
  for (const auto& c : cases) {
    std::vector<int> numbers;
    std::string error;
    EXPECT_EQ(interchange::ReadCardNumbers(c.text, numbers, error), c.good) << c.text;
    EXPECT_EQ(numbers, c.numbers) << c.text;
  }
}

TEST(ChecklistTest, AddRefusesAFullFileAndTheNintyNinthCopy) {
  Collection c;
  std::vector<CardRecord> cards;
  // Card 1 starts at the limit of 99 copies and the file at its limit of 50 cards, so one command
  // can meet both refusals.
  for (int i = 1; i <= kCardCapacity; ++i) cards.push_back(Card("TOPPS", i, "", "P", i == 1 ? 99 : 1, 0, 1));
  c.dir.Write("TOPSBSBL.D88", FileOf(cards));
  const auto before = c.Contents();
  CommandResult full = c.Run({"add", "baseball", "topps", "1988", "2", "51", "1"});
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("TOPSBSBL.D88 would hold more than 50 cards"), std::string::npos);
  EXPECT_NE(full.err.find("#1 P has 99 copies already"), std::string::npos);
  EXPECT_EQ(c.Contents(), before);
  // Card 2 was held back above along with the two refused numbers. On its own it goes in, since a
  // full file still takes more copies of a card it has.
  EXPECT_EQ(c.Run({"add", "baseball", "topps", "1988", "2"}).status, 0);
}

TEST(ChecklistTest, WantsNamesTheMissingCardsOfASetWithAChecklist) {
  Collection c;
  c.Run({"checklist", "import", c.Table("sets.csv", kTable)});
  // The set record asks for 1 to 3, while the checklist knows 1, 2 and 166. So 3 is missing
  // without a name, and 166 is not asked for.
  c.dir.Write("TOPSBSBL.SET", FileOf({MakeSet("1987", 0, 0, "1", "3")}));
  c.dir.Write("TOPSBSBL.D87", FileOf({Card("TOPPS", 1, "R.", "Smith", 1, 0, 1)}));
  c.dir.Write("FLERBSBL.DRR", FileOf({Card("FLEER", 8, "", "Other", 1, 0, 1)}));
  EXPECT_EQ(c.Run({"wants"}).out, "Baseball  TOPPS  1987  1-3: 1 of 3 owned (33%)\n  missing: 2-3\n");
  EXPECT_EQ(c.Run({"wants", "--names"}).out, "Baseball  TOPPS  1987  1-3: 1 of 3 owned (33%)\n  2  N. Ryan\n  3\n");
  // With --checklists the Fleer checklist, which has no set record, is added; Topps 1987 has both
  // and is listed once. Fleer card 8 is owned but not on the checklist, so it does not count.
  EXPECT_EQ(c.Run({"wants", "--names", "--checklists"}).out,
            "Baseball  TOPPS  1987  1-3: 1 of 3 owned (33%)\n  2  N. Ryan\n  3\n"
            "Baseball  Fleer  RARE  checklist FLERBSBL.CRR: 0 of 1 owned (0%)\n  7  Peña\n");
  EXPECT_EQ(c.Run({"wants", "--checklists", "--csv", "--names"}).out,
            "card_type,manufacturer,year,set_note,card_number,name\r\n"
            "Baseball,TOPPS,1987,,2,N. Ryan\r\nBaseball,TOPPS,1987,,3,\r\nBaseball,Fleer,RARE,,7,Peña\r\n");
  auto json = nlohmann::json::parse(c.Run({"wants", "--json", "--names", "--checklists"}).out);
  EXPECT_EQ(json["sets"][0]["names"], nlohmann::json::parse(R"({"2": "N. Ryan"})"));
  EXPECT_EQ(json["sets"][1]["checklist"], "FLERBSBL.CRR");
  EXPECT_EQ(json["sets"][1]["missing"], nlohmann::json({7}));
}

TEST(ChecklistTest, CheckFindsNamesOtherThanTheChecklistsAndRowsItCannotRead) {
  Collection c;
  c.dir.Write("TOPSBSBL.C87", "card_number,first_initial,last_name\r\n166,P.,O'Neill\r\n7,,Peña\xff\r\n5,,Ryan\r\n");
  // Letter case does not matter, so RYAN passes for Ryan, and card 1 is not in the checklist and
  // draws no report. In this file just 166 differs.
  c.dir.Write("TOPSBSBL.D87", FileOf({Card("TOPPS", 5, "", "RYAN", 1, 0, 1), Card("TOPPS", 1, "", "Free", 1, 0, 1),
                                      Card("TOPPS", 166, "", "PO'Neill", 1, 0, 1)}));
  c.dir.Write("MIXDBSBL.D87", FileOf({Card("Topps", 5, "N.", "Ryan", 1, 0, 1)}));
  CommandResult checked = c.Run({"check"});
  EXPECT_EQ(checked.status, 1);
  // Records are counted from 1. Card 5 of the mixed file is reported for its initial alone, which
  // the checklist row leaves empty.
  EXPECT_EQ(checked.out,
            "MIXDBSBL.D87: record 1: #5 is 'N. Ryan' here, 'Ryan' in the checklist\n"
            "TOPSBSBL.D87: record 3: #166 is 'PO'Neill' here, 'P. O'Neill' in the checklist\n"
            "TOPSBSBL.C87: line 3: cannot be read: last name 'Peña\\xff' has a character that code page 437 lacks\n");
}

TEST(ChecklistTest, AModernSetFilesTodaysBrandsEachUnderACodeOfItsOwn) {
  Collection c;
  CommandResult made = c.Run({"new-set", "2", "--modern"});
  EXPECT_EQ(made.status, 0) << made.err;
  DiskServices disk(c.dir.path());
  UserDefinables defs;
  ReadSetFile(disk, defs, "USERDEF2.DAT");
  EXPECT_EQ(defs.fieldNames, (std::array<std::string, 3>{"Parallel", "Grade", "Serial/Cert"}));
  // The manufacturer's code is part of the card file's name, so two makers with one code would
  // share their files. The second value of insert is false for a repeat.
  std::set<std::string> codes;
  int makers = 0;
  for (const std::string& maker : defs.manufacturers) {
    if (Trim(maker).empty()) continue;
    ++makers;
    EXPECT_TRUE(codes.insert(ManufacturerCode(maker)).second) << maker << " shares its files";
  }
  // Guards against a list so short that the loop above would have checked next to nothing.
  EXPECT_GT(makers, 40);
  EXPECT_EQ(codes.count(""), 0u);
  EXPECT_NE(std::find(defs.windowData[1].begin(), defs.windowData[1].end(), FixedText("BGS 9.5", 10)),
            defs.windowData[1].end());
}

}  // namespace
}  // namespace sw::test
