// stackwise page: the data the page carries, which lists it holds, the
// names a checklist gives the want list, and where the page is written.
// What the browser makes of it is tested in tests/page/.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "interchange/page.h"
#include "interchange/page_template.h"
#include "interchange_fixture.h"
#include "platform/cairo_calls.h"
#include "platform/shared_library.h"

namespace sw::test {
namespace {

using nlohmann::json;

// Must match the template's tag to the letter, as both DataOf and the template test search for it.
constexpr std::string_view kDataStart = "<script type=\"application/json\" id=\"data\">";

// The data block of a page, parsed.
json DataOf(const std::string& page) {
  // Cuts from the end of the opening tag to the first closing tag after it. That is the block's
  // own end only because the data holds no raw `<`; a name with `</script>` left as it is would
  // cut the JSON short and fail the parse.
  size_t start = page.find(kDataStart);
  EXPECT_NE(start, std::string::npos);
  start += kDataStart.size();
  return json::parse(page.substr(start, page.find("</script>", start) - start));
}

// A collection with a planted name, an accented one, spares and a set being built.
struct PageCollection : Collection {
  // Set 1 to 5 of 1990 has quantity 0, so it is still being built, and cards 2 and 4 are the ones
  // owned. Card 2 has 3 copies at 1 to 2, card 4 has 1 copy at 0.50 to 1.25; the totals, wants and
  // spares expected below all follow from these. The last letter of the accented name is added
  // separately because `\xA4a` would be read as one longer escape.
  PageCollection() {
    dir.Write("TOPSBSBL.D90", BytesOf<CardRecord>({Card("TOPPS", 2, "A.", "</script><!--", 3, 1, 2),
                                                   Card("TOPPS", 4, "", std::string("Pe\xA4") + "a", 1, 0.5, 1.25)}));
    dir.Write("TOPSBSBL.SET", BytesOf<SetRecord>({MakeSet("1990", 0, 0, "1", "5", "TOPPS", 0, "Base")}));
  }
};

TEST(PageTest, DataCannotEndItsBlockAndReadsBackTheSame) {
  json data = {{"name", "</script><!-- & <b>"}, {"n", 1.25}};
  std::string safe = interchange::ScriptSafeJson(data);
  // The three characters must be gone from the text and still come back from the parse, so they
  // have to be written as JSON escapes, not dropped.
  EXPECT_EQ(safe.find_first_of("<>&"), std::string::npos) << safe;
  EXPECT_EQ(json::parse(safe), data);
  // The template has the one place for the data, inside the data block.
  std::string_view page = interchange::PageTemplate();
  EXPECT_NE(page.find(std::string(kDataStart) + "@DATA@</script>"), std::string_view::npos);
  // First and last find agree only if the mark occurs once; a second one would leave a stray mark
  // or a second copy of the data.
  EXPECT_EQ(page.find("@DATA@"), page.rfind("@DATA@"));
  // The policy admits a script by its hash, so an inline script with any other text is not run by
  // the browser; `unsafe-inline` must not appear beside it.
  EXPECT_NE(page.find("default-src 'none'; script-src 'sha256-"), std::string_view::npos);
  EXPECT_EQ(page.find("unsafe-inline"), std::string_view::npos);
}

TEST(PageTest, ThePageCarriesEveryCardTheTotalsAndBothLists) {
  PageCollection collection;
  CommandResult result = collection.Run({"page", "-o", "-"});
  ASSERT_EQ(result.status, 0) << result.err;
  // The page may have just as many `<` as its template. The planted name alone would add two if it
  // went in unescaped.
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '<') -
                std::count(interchange::PageTemplate().begin(), interchange::PageTemplate().end(), '<'),
            0)
      << "no markup comes from the data";
  json data = DataOf(result.out);
  const json& cards = data["collection"]["cards"];
  ASSERT_EQ(cards.size(), 2u);
  // The order is type, manufacturer, year, number, name, quantity, low, high, three user fields
  // and the file, which puts the first user field at index 8, as the column check below expects.
  EXPECT_EQ(cards[0], json::parse(R"(["Baseball","TOPPS","1990",2,"A. </script><!--",3,1.0,2.0,"","","",
                                      "TOPSBSBL.D90"])"));
  EXPECT_EQ(cards[1][4], "Pe\u00f1a");
  EXPECT_EQ(data["collection"]["columns"][8], "Condition");
  // The summary's lines, with the low value beside the high.
  const json& total = data["collection"]["summary"].back();
  EXPECT_EQ(total["type"], "Collection");
  EXPECT_EQ(total["records"], 3) << "the set counts as the summary counts it";
  // Copies are 3 + 1, with the unfinished set adding 0. The low total is 3 x 1.00 + 0.50 = 3.50
  // and the high one 3 x 2.00 + 1.25 = 7.25.
  EXPECT_EQ(total["copies"], 4);
  EXPECT_DOUBLE_EQ(total["low"].get<double>(), 3.5);
  EXPECT_DOUBLE_EQ(total["high"].get<double>(), 7.25);
  EXPECT_EQ(data["collection"]["years"][0]["name"], "1990");
  EXPECT_TRUE(data["collection"]["chart"].is_null()) << "no history, no chart";
  // Of cards 1 to 5 the collection has 2 and 4, so three are missing and 2 of 5 make 40 percent.
  EXPECT_EQ(data["wants"][0]["ranges"], "1, 3, 5");
  EXPECT_EQ(data["wants"][0]["percent"], 40);
  EXPECT_EQ(data["trades"]["keep"], 1);
  // One copy is kept by default, which leaves 2 of the 3 copies of card 2 to trade.
  EXPECT_EQ(data["trades"]["rows"][0]["spare"], 2);

  // The chart is drawn from the recorded history, so one recorded line is enough to turn the null
  // into SVG text.
  ASSERT_EQ(collection.Run({"history", "--record"}).status, 0);
  json charted = DataOf(collection.Run({"page", "-o", "-"}).out);
  EXPECT_NE(charted["collection"]["chart"].get<std::string>().find("<svg"), std::string::npos);
}

// Without cairo the chart cannot be drawn: the page says so and goes
// without it, everything else in place.
TEST(PageTest, WithoutCairoThePageHasNoChart) {
  PageCollection collection;
  ASSERT_EQ(collection.Run({"history", "--record"}).status, 0);
  SharedLibraryStandIn standIn(kCairoLibrary, "libcairo-missing.so.2");
  CommandResult result = collection.Run({"page", "-o", "-"});
  // A chart that cannot be drawn is told on the error stream but does not make the run fail.
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("stackwise page: the value chart cannot be drawn (libcairo-missing.so.2: "),
            std::string::npos)
      << result.err;
  json data = DataOf(result.out);
  EXPECT_TRUE(data["collection"]["chart"].is_null());
  EXPECT_EQ(data["collection"]["cards"].size(), 2u);
}

TEST(PageTest, WantsAndTradesAloneLeaveTheCollectionOut) {
  PageCollection collection;
  struct Case {
    std::vector<std::string> args;
    bool collection, wants, trades;
  };
  // Naming a list leaves the collection out, and naming both gives both; `--all` brings the
  // collection and the wants back beside the trades.
  const std::vector<Case> cases = {
      {{"page", "-o", "-", "--wants"}, false, true, false},
      {{"page", "-o", "-", "--trades", "2"}, false, false, true},
      {{"page", "-o", "-", "--wants", "--trades", "0"}, false, true, true},
      {{"page", "-o", "-", "--all", "--trades", "0"}, true, true, true},
  };
  for (const Case& c : cases) {
    CommandResult result = collection.Run(c.args);
    ASSERT_EQ(result.status, 0) << result.err;
    json data = DataOf(result.out);
    EXPECT_EQ(data.contains("collection"), c.collection) << c.args.back();
    EXPECT_EQ(data.contains("wants"), c.wants) << c.args.back();
    EXPECT_EQ(data.contains("trades"), c.trades) << c.args.back();
  }
  // Keeping 2 leaves 1 spare of card 2 and none of card 4, hence one row. A count of 100 is
  // refused with status 2, that of a wrong command line, not the 1 of a run with a problem.
  EXPECT_EQ(DataOf(collection.Run({"page", "-o", "-", "--trades", "2"}).out)["trades"]["rows"].size(), 1u);
  EXPECT_EQ(collection.Run({"page", "--trades", "100"}).status, 2);
}

TEST(PageTest, AFileNotReadWholeIsToldOnceAndThePageStillWritten) {
  PageCollection collection;
  // The extra byte makes the length no whole number of records. The complete record before it is
  // still used, so the page has 2 + 1 = 3 cards.
  collection.dir.Write("TOPSBSBL.D91", FileOf({Card(7, "Whole", 2)}) + "x");
  CommandResult result = collection.Run({"page", "-o", "-"});
  EXPECT_EQ(result.status, 1);
  const std::string problem = "stackwise page: TOPSBSBL.D91: ";
  ASSERT_NE(result.err.find(problem), std::string::npos) << result.err;
  // Equal first and last positions mean one message, although the page holds three lists made from
  // the same files.
  EXPECT_EQ(result.err.find(problem), result.err.rfind(problem)) << result.err;
  EXPECT_EQ(DataOf(result.out)["collection"]["cards"].size(), 3u);
}

TEST(PageTest, TheWantListShowsTheNamesAChecklistGives) {
  PageCollection collection;
  std::ostringstream out, err;
  interchange::PageOptions options;
  options.output = "-";
  options.wants = true;
  // Stands in for a checklist that knows only card 3 and gives an empty name for the rest. The
  // missing cards 1 and 5 must then be absent from the names, not present with empty text. The
  // markup in the name has to reach the data as plain text.
  auto names = [](const interchange::WantedSet& set, int number) {
    return set.typeCode == "BSBL" && set.manufacturer == "TOPPS" && set.year == "1990" && number == 3
               ? std::string("<i>Ryan</i>")
               : std::string();
  };
  ASSERT_EQ(interchange::MakePage(options, {collection.dir.path(), out, err}, names), 0) << err.str();
  EXPECT_EQ(DataOf(out.str())["wants"][0]["names"], json::parse(R"({"3": "<i>Ryan</i>"})"));
  // With no checklist in the collection the names are an empty object, not null.
  EXPECT_EQ(DataOf(collection.Run({"page", "-o", "-"}).out)["wants"][0]["names"], json::object());
}

TEST(PageTest, TheWantListNamesTheMissingCardsFromTheirSetsChecklist) {
  PageCollection collection;
  // Card 2 is in the checklist but owned, so only card 3 gets a name. The import writes `Topps`
  // where the set has `TOPPS`, so the match must not depend on letter case.
  CommandResult imported = collection.Run(
      {"checklist", "import",
       collection.Table("list.csv",
                        "card_type,manufacturer,year,card_number,first_initial,last_name\r\n"
                        "Baseball,Topps,1990,2,A.,Owned\r\n"
                        "Baseball,Topps,1990,3,N.,<i>Pe\u00f1a</i>\r\n")});
  ASSERT_EQ(imported.status, 0) << imported.err;
  CommandResult page = collection.Run({"page", "--wants", "-o", "-"});
  ASSERT_EQ(page.status, 0) << page.err;
  EXPECT_EQ(DataOf(page.out)["wants"][0]["names"], json::parse("{\"3\": \"N. <i>Pe\u00f1a</i>\"}"));
}

TEST(PageTest, ThePageIsWrittenWholeAndNeverThroughALink) {
  PageCollection collection;
  CommandResult result = collection.Run({"page"});
  ASSERT_EQ(result.status, 0) << result.err;
  // Without `-o` the page goes into the collection directory, and the output tells its full path
  // instead of carrying the page.
  EXPECT_EQ(result.out, "The page is in " + collection.dir.File("stackwise.html") + "\n");
  std::string page = collection.dir.Read("stackwise.html");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("</html>"), std::string::npos);

  std::filesystem::create_directory(collection.dir.File("out"));
  std::string named = collection.dir.File("out/Cards.html");
  ASSERT_EQ(collection.Run({"page", "-o", named}).status, 0);
  EXPECT_TRUE(std::filesystem::exists(named)) << "the name keeps its letter case";

  collection.dir.Write("victim.txt", "keep me");
  // Writing through the link would replace the file it points to, so the command must refuse and
  // the target must keep its bytes.
  std::filesystem::create_symlink(collection.dir.File("victim.txt"), collection.dir.File("link.html"));
  CommandResult linked = collection.Run({"page", "-o", collection.dir.File("link.html")});
  EXPECT_EQ(linked.status, 1);
  EXPECT_NE(linked.err.find("cannot be written (not a regular file (a symbolic link))"), std::string::npos)
      << linked.err;
  EXPECT_EQ(collection.dir.Read("victim.txt"), "keep me");
  // A path in a directory that does not exist ends with status 1 as well.
  EXPECT_EQ(collection.Run({"page", "-o", collection.dir.File("missing/page.html")}).status, 1);
}

}  // namespace
}  // namespace sw::test
