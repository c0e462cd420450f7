/*
 * Compares the figures of the summary, the value history, the file info panel and the master
 * report on the same files, then checks the findings of the check command and the exit status of
 * the commands that read a collection. The comparisons with the screen run inside a TestProgram,
 * whose directory the commands share; the others use a fresh Collection. Expected texts are mostly
 * whole outputs, so the wording and order of findings are part of what is tested. Where check runs
 * on damaged files, the directory is compared before and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "workspace/record_table.h"
#include "workspace/file_info.h"
#include "interchange_fixture.h"
#include "reports/file_table.h"
#include "reports/report_search.h"

namespace sw::test {
namespace {

// Amounts whose sum in doubles is not the sum of their cents.
std::vector<CardRecord> AwkwardCards(int seed) {
  // Copies run from 1 to 7 and prices end in 7 cents: with seed 3, card 1 has 3 % 7 + 1 = 4 copies
  // at 0.1 * 4 + 0.07 = 0.47. Such products and their sum are inexact in binary, so each report
  // must round alike to agree.
  std::vector<CardRecord> cards;
  for (int i = 0; i < 12; ++i)
    cards.push_back(Card("TOPPS", i, "", "Player", (i * seed) % 7 + 1, 0.1, 0.1 * (i + seed) + 0.07));
  return cards;
}

// The value a summary line gives for a file or a total ("cards", "total").
std::string SummaryValue(const std::string& summary, const std::string& type, const std::string& file) {
  // The line end in front ties the match to the start of a line, so a type or file name further
  // along a line is not taken.
  size_t at = summary.find("\n" + type + "," + file + ",");
  if (at == std::string::npos) return "missing";
  size_t end = summary.find("\r\n", at + 1);
  std::string line = summary.substr(at + 1, end - at - 1);
  // The text after the last comma is the line's last column, the high value.
  return line.substr(line.rfind(',') + 1);
}

TEST(SummaryTest, AgreesWithTheFileInfoPanelAndTheMasterReport) {
  TestProgram t("/S");
  t.LoadDefaults();
  const std::vector<std::string> names = {"TOPSBSBL.D87", "TOPSBSBL.DRR", "MIXDBSBL.D50"};
  for (size_t i = 0; i < names.size(); ++i) t.dir.Write(names[i], BytesOf(AwkwardCards(static_cast<int>(i) + 3)));
  // 3 sets at 33.33 make the 99.99 expected of the sets line at the end.
  t.dir.Write("TOPSBSBL.SET", BytesOf<SetRecord>({MakeSet("1989", 3, 33.33, "1", "792", "TOPPS", 1)}));
  std::ostringstream out, err;
  ASSERT_EQ(interchange::SummarizeCollection({.cardType = "", .csv = true},
                                             interchange::CommandIo{t.dir.path(), out, err}),
            0);
  std::string summary = out.str();

  for (const std::string& name : names) {
    // The panel works on the loaded cards, so the file is opened first and ShowTotal then draws
    // its total, which is read back from the screen as 8 characters. The file is closed before the
    // next round opens another.
    OpenCardFile(t.program.ui, t.disk, t.program.cards, name);
    ShowTotal(t.program.ui, t.program.cards.totalValue, t.program.cards.totalValue);
    t.disk.Close(1);
    EXPECT_EQ(SummaryValue(summary, "Baseball", name), Trim(t.Text(13, 69, 8))) << name;
  }

  // The MASTER REPORT's index line shows its total in columns 54 to 62.
  t.program.selection.cardType = "BASEBALL";
  t.program.selection.cardTypeCode = "BSBL";
  ReportSpec spec;
  spec.kind = ReportKind::kMaster;
  spec.memo = "All";
  spec.files = BuildFileTable(t.disk, "BSBL");
  t.Keys("N");  // no printed copy
  reporting::SavedArea info(t.program.ui, 15, 67, 8, 17);
  RunReport(ReportContextOf(t.program), spec, INT32_MAX, info);
  std::string index = t.dir.Read("SWREPORT.DAT");
  // The 8 characters from position 54 need a length of 62; stopping here gives a clear failure in
  // place of a cut or throwing substr.
  ASSERT_GE(index.size(), 62u);
  EXPECT_EQ(SummaryValue(summary, "Baseball", "cards"), Trim(index.substr(54, 8)));
  EXPECT_EQ(SummaryValue(summary, "Baseball", "sets"), "99.99");
}

// 1.15 and 0.29 are a hair below their cents in binary, 0.57 x 3 too: a
// sum cut instead of rounded loses a cent.
TEST(SummaryTest, TheValueHistoryRoundsToTheCentAndAgreesWithTheSummaryAndFileInfo) {
  TestProgram t("/S");
  t.LoadDefaults();
  // The first two cards have their prices swapped, so low and high totals come out equal: 0.29 +
  // 1.15 + 3 x 0.57 = 3.15, from 3 records and 1 + 1 + 3 = 5 copies.
  const std::vector<std::pair<std::string, CardRecord>> files = {
      {"TOPSBSBL.D90", Card("TOPPS", 1, "", "A", 1, 0.29, 1.15)},
      {"TOPSBSBL.D91", Card("TOPPS", 2, "", "B", 1, 1.15, 0.29)},
      {"TOPSBSBL.D92", Card("TOPPS", 3, "", "C", 3, 0.57, 0.57)},
  };
  for (const auto& [name, card] : files) t.dir.Write(name, BytesOf<CardRecord>({card}));
  // Gives the output of a command that must end with status 0, with its error text in the failure
  // message.
  auto run = [&](std::vector<std::string> args) {
    std::ostringstream out, err;
    EXPECT_EQ(interchange::RunCommand(args, interchange::CommandIo{t.dir.path(), out, err}), 0) << err.str();
    return out.str();
  };
  std::string history = run({"history", "--record", "--csv"});
  EXPECT_NE(history.find(",3,5,3.15,3.15,\r\n"), std::string::npos) << history;
  std::string lines = t.dir.Read("SWVALUE.CSV");
  std::string summary = run({"summary", "--csv"});
  // These are the records, copies, low and high values that end each file's history line; 3 x 0.57
  // has to read 1.71, where cutting would give 1.70.
  for (const std::string value : {"1,1,0.29,1.15", "1,1,1.15,0.29", "1,3,1.71,1.71"})
    EXPECT_NE(lines.find(value + "\r\n"), std::string::npos) << value << "\n" << lines;
  EXPECT_EQ(SummaryValue(summary, "Collection", "total"), "3.15");
  for (const auto& [name, card] : files) {
    OpenCardFile(t.program.ui, t.disk, t.program.cards, name);
    ShowTotal(t.program.ui, t.program.cards.totalValue, t.program.cards.totalValue);
    t.disk.Close(1);
    const std::string shown = Trim(t.Text(13, 69, 8));
    EXPECT_EQ(SummaryValue(summary, "Baseball", name), shown) << name;
    EXPECT_NE(lines.find(name + ",Baseball,1," + std::to_string(card.quantity)), std::string::npos);
    EXPECT_NE(lines.find(shown + "\r\n"), std::string::npos) << name << " " << shown;
  }
}

TEST(SummaryTest, APriceThatIsNoNumberCountsAsNothingAndIsExportedAsNothing) {
  Collection c;
  c.dir.Write("TOPSBSBL.D92",
              BytesOf<CardRecord>({Card("TOPPS", 1, "", "A", 2, 1, 2.5),
                                   Card("TOPPS", 2, "", "B", 1, 1, std::numeric_limits<double>::quiet_NaN()),
                                   Card("TOPPS", 3, "", "C", 1, 1, std::numeric_limits<double>::infinity())}));
  CommandResult exported = c.Run({"export"});
  // Only the high price is not a number, so the low one keeps its 1.00 and the record stays in the
  // export. The message on the error stream tells that the 0.00 was not in the file.
  EXPECT_NE(exported.out.find("Baseball,TOPPS,1992,2,,B,1,1.00,0.00,"), std::string::npos);
  EXPECT_NE(exported.err.find("TOPSBSBL.D92: record 2: a price that is not a number is written as 0.00"),
            std::string::npos);
  CommandResult result = c.Run({"summary"});
  EXPECT_EQ(result.status, 0);
  // Only 2 x 2.50 counts toward the value, but the other two cards still count as records and
  // copies: 3 records and 2 + 1 + 1 = 4 copies. The summary ends with status 0 all the same.
  EXPECT_NE(result.out.find("Baseball      TOPSBSBL.D92         3        4         5.00\n"), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("Collection    total                3        4         5.00\n"), std::string::npos);
}

TEST(CheckTest, ReportsOneLineForEachKindOfDamageAndChangesNothing) {
  Collection c;
  // One record of 80 bytes and the 7 bytes of `partial` give the 87 that the finding names.
  c.dir.Write("TOPSBSBL.D90", BytesOf<CardRecord>({Card("TOPPS", 1, "", "A", 1, 1, 1)}) + "partial");
  std::vector<CardRecord> many(51, Card("TOPPS", 1, "", "A", 1, 1, 1));
  c.dir.Write("TOPSBSBL.D91", BytesOf(many));
  // Each record has its own damage, and the third has two: a line feed in the name and a low price
  // just above 99999.99. They must give separate lines, in the order of the record's fields.
  c.dir.Write("TOPSBSBL.D92",
              BytesOf<CardRecord>({Card("TOPPS", 1, "", "A", 120, 1, 1),
                                   Card("TOPPS", 2, "", "B", 1, 1, std::numeric_limits<double>::quiet_NaN()),
                                   Card("TOPPS", 3, "", "C\nD", 1, 100000, 1)}));
  c.dir.Write("TOPSBSBL.SET", BytesOf<SetRecord>({MakeSet("1989", -1, 1, "1", "792", "TOPPS", 1)}));
  c.dir.Write("USERDEF2.DAT", "Condition\r\nPosition\r\n");
  // The index line names a report file that is not in the directory, which is the damage here.
  c.dir.Write("SWREPORT.DAT", "001  * All *                                     1    $     1.00\r\n");
  auto before = c.Contents();
  CommandResult result = c.Run({"check"});
  EXPECT_EQ(result.status, 1);
  // The whole output is compared, so a second line for the same damage, or any finding about the
  // default files, would fail the test.
  EXPECT_EQ(result.out,
            "TOPSBSBL.D90: its length of 87 bytes is not a whole number of 80-byte records\n"
            "TOPSBSBL.D91: holds 51 cards, more than 50\n"
            "TOPSBSBL.D92: record 1: quantity: 120 is outside 0 to 99\n"
            "TOPSBSBL.D92: record 2: high price: is not a number\n"
            "TOPSBSBL.D92: record 3: last name: holds the control byte 0x0A\n"
            "TOPSBSBL.D92: record 3: low price: 100000.00 is outside 0 to 99999.99\n"
            "TOPSBSBL.SET: record 1: quantity: -1 is outside 0 to 99\n"
            "USERDEF2.DAT: has 2 lines; its layout needs 175\n"
            "SWREPORT.DAT: line 1: names SWREPORT.001, which is missing\n");
  EXPECT_EQ(c.Contents(), before);

  // The default files alone give no finding, so the status 1 above comes from the planted damage.
  Collection sound;
  EXPECT_EQ(sound.Run({"check"}).status, 0);
}

// What a killed run leaves and a clock that ran ahead are named; nothing
// is removed or changed by the check itself.
TEST(CheckTest, ReportsWhatAKilledRunLeftAndLinesDatedInTheFuture) {
  Collection c;
  // The first name has the form of the program's own temporary files and is reported, in capitals;
  // SWAPLIST.TMP shares the letters SW and the ending but belongs to the user, so it must not be
  // named.
  c.dir.Write(".SWa1B2c3.TMP", "a copy cut short");
  c.dir.Write("SWAPLIST.TMP", "the user's own");
  c.dir.Write("SWVALUE.JNL", "time,file,card_type,records,copies,low_value,high_value\r\n");
  c.dir.Write("SWVALUE.CSV",
              "time,file,card_type,records,copies,low_value,high_value\r\n"
              "2026-12-23T12:00:00+01:00,TOPSBSBL.D92,Baseball,1,1,1.00,1.00\r\n"
              "2099-06-01T12:00:00+00:00,TOPSBSBL.D92,Baseball,1,1,1.00,9.00\r\n");
  auto before = c.Contents();
  CommandResult result = c.Run({"check"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "SWVALUE.CSV: line 3: is dated in the future (2099-06-01T12:00:00+00:00); the clock may have run ahead\n"
            ".SWA1B2C3.TMP: a temporary file of a run that was killed; the next command that changes files removes it\n"
            "SWVALUE.JNL: the value history of a run that was killed; the next command that changes files records it\n");
  // The check promises that the next changing command will clean up, so both leftovers must still
  // be there afterwards.
  EXPECT_EQ(c.Contents(), before);
}

TEST(CheckTest, AFileAtItsLimitIsSoundAndOneMoreRecordIsNamed) {
  // Each limit is tried at its last allowed count and one above. The limit for cards moves from 50
  // to 999 with the setting, while sets may number 999 under classic limits too.
  struct Case {
    const char* limits;
    const char* file;
    int records;
    std::string finding;
  } cases[] = {
      {"--classic", "TOPSBSBL.D92", 50, ""},
      {"--classic", "TOPSBSBL.D92", 51, "TOPSBSBL.D92: holds 51 cards, more than 50\n"},
      {"--modern", "TOPSBSBL.D05", 999, ""},
      {"--modern", "TOPSBSBL.D05", 1000, "TOPSBSBL.D05: holds 1000 cards, more than 999\n"},
      {"--classic", "TOPSBSBL.SET", 999, ""},
      {"--classic", "TOPSBSBL.SET", 1000, "TOPSBSBL.SET: holds 1000 sets, more than 999\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.records));
    Collection collection;
    // The limits are set before the file is written, because the switch to classic is itself
    // refused while a card file holds more than 50 cards.
    ASSERT_EQ(collection.Run({"limits", c.limits}).status, 0);
    const bool sets = std::string(c.file).ends_with(".SET");
    collection.dir.Write(c.file, sets ? BytesOf(std::vector<SetRecord>(c.records, MakeSet("1989", 1, 1)))
                                      : BytesOf(std::vector<CardRecord>(c.records, Card("TOPPS", 1, "", "A", 1, 1, 1))));
    CommandResult result = collection.Run({"check"});
    EXPECT_EQ(result.out, c.finding);
    EXPECT_EQ(result.status, c.finding.empty() ? 0 : 1);
  }
}

}  // namespace
}  // namespace sw::test

namespace sw::test {
namespace {

// Every command that reads the collection ends with status 1 when a file it
// reads was damaged, could not be read or was left out, and names the file;
// status 0 only when everything was read.
TEST(ReadersStatusTest, AFileNotReadWholeIsNamedAndEndsWithStatusOne) {
  const std::string history = "time,file,card_type,records,copies,low_value,high_value\r\n"
                              "2026-12-23T10:00:00+01:00,TOPSBSBL.D92,Baseball,1,1,1.00,2.00\r\n";
  // One state of the collection: `make` does the damage and `named` is the file a command must
  // then mention.
  struct Setup {
    const char* name;
    std::function<void(Collection&)> make;
    std::string named;  // "" for the sound collection
  };
  // Some setups add a byte to files the loop has written, so `make` has to run after those writes.
  // A directory with a data file's name serves as a file that cannot be read, and D05 lies outside
  // the classic years.
  const std::vector<Setup> setups = {
      {"sound", [](Collection&) {}, ""},
      {"damaged", [](Collection& c) { c.dir.Write("TOPSBSBL.D92", c.dir.Read("TOPSBSBL.D92") + "x"); },
       "TOPSBSBL.D92"},
      {"unreadable", [](Collection& c) { std::filesystem::create_directory(c.dir.File("TOPSBSBL.D91")); },
       "TOPSBSBL.D91"},
      {"outside the limits",
       [](Collection& c) { c.dir.Write("TOPSBSBL.D05", BytesOf<CardRecord>({Card("TOPPS", 1, "", "A", 2, 1, 1)})); },
       "TOPSBSBL.D05"},
      {"a damaged set file", [](Collection& c) { c.dir.Write("TOPSBSBL.SET", c.dir.Read("TOPSBSBL.SET") + "x"); },
       "TOPSBSBL.SET"},
      {"a damaged history line",
       [&](Collection& c) { c.dir.Write("SWVALUE.CSV", history + "2026-12-24,broken\r\n"); }, "SWVALUE.CSV"},
  };
  struct Command {
    std::vector<std::string> args;
    std::vector<std::string> reads;  // the setups whose file it reads
  };
  // The lists follow what each command opens: a plain export reads card files and `--sets` the set
  // file, while wants and reprice open the files of the years they need, so D05 does not concern
  // them.
  const std::vector<Command> commands = {
      {{"summary"}, {"damaged", "unreadable", "outside the limits", "a damaged set file"}},
      {{"export"}, {"damaged", "unreadable", "outside the limits"}},
      {{"export", "--sets"}, {"a damaged set file"}},
      {{"trades"}, {"damaged", "unreadable", "outside the limits"}},
      {{"check"}, {"damaged", "unreadable", "outside the limits", "a damaged set file", "a damaged history line"}},
      {{"wants"}, {"damaged", "unreadable", "a damaged set file"}},
      {{"reprice", "PRICES.CSV"}, {"damaged", "unreadable"}},
      {{"history", "--record"}, {"damaged", "unreadable", "outside the limits", "a damaged set file"}},
      {{"history"}, {"a damaged history line"}},
  };
  for (const Setup& setup : setups) {
    for (const Command& command : commands) {
      const bool reads = std::find(command.reads.begin(), command.reads.end(), setup.name) != command.reads.end();
      // A command that does not read the damaged file is left out, not expected to succeed. The
      // sound setup names no file and so runs with every command, which shows that status 1 comes
      // from the damage.
      if (!setup.named.empty() && !reads) continue;
      SCOPED_TRACE(std::string(setup.name) + ": " + command.args[0] + (command.args.size() > 1 ? " " + command.args[1] : ""));
      // A new collection for each pair, since reprice and `history --record` write to it and would
      // alter what the next command finds.
      Collection c;
      c.dir.Write("TOPSBSBL.D92", BytesOf<CardRecord>({Card("TOPPS", 1, "K.", "Griffey", 2, 1, 2)}));
      // Sets being built of 1992 and 1991: wants reads both years' files.
      c.dir.Write("TOPSBSBL.SET", BytesOf<SetRecord>({MakeSet("1992", 0, 1, "1", "5"), MakeSet("1991", 0, 1, "1", "5")}));
      c.dir.Write("PRICES.CSV", "card_type,manufacturer,year,card_number,low_price,high_price\r\n"
                                "Baseball,Topps,1992,1,1,3\r\nBaseball,Topps,1991,1,1,3\r\n");
      // The setup with the damaged history writes the file itself, with the sound line followed by
      // the broken one.
      if (setup.named != "SWVALUE.CSV") c.dir.Write("SWVALUE.CSV", history);
      setup.make(c);
      std::vector<std::string> args = command.args;
      // The command takes the price table by path, and the directory is known only now, so the
      // bare name in the table of commands is completed here.
      if (args[0] == "reprice") args[1] = c.dir.File(args[1]);
      CommandResult result = c.Run(args);
      if (setup.named.empty()) {
        EXPECT_EQ(result.status, 0) << result.err;
        continue;
      }
      EXPECT_EQ(result.status, 1) << result.out << result.err;
      // The findings of check are its output proper, while the other commands keep that stream for
      // their result and name the file on the error stream.
      const std::string& said = args[0] == "check" ? result.out : result.err;
      EXPECT_NE(said.find(setup.named), std::string::npos) << said;
    }
  }
}

}  // namespace
}  // namespace sw::test
