// stackwise page: the collection (its totals, every card, the value chart),
// the want list and the trade list as one self-contained HTML file.
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "text/convert.h"
#include "platform/clock.h"
#include "platform/file_door.h"
#include "data/checklist_file.h"
#include "interchange/command_steps.h"
#include "interchange/history_chart.h"
#include "interchange/page.h"
#include "interchange/page_template.h"
#include "interchange/value_history_report.h"

namespace sw::interchange {

namespace {

using nlohmann::json;

constexpr const char* kCommand = "page";
constexpr const char* kDefaultPage = "stackwise.html";

// "K. Griffey", or the last name alone when the card has no initial.
std::string CardName(const CardRecord& card) {
  std::string initial = Trim(card.initial), last = Trim(card.lastName);
  return TableText(initial.empty() ? last : last.empty() ? initial : initial + " " + last);
}

json TallyJson(const Tally& tally) {
  return {{"records", tally.records}, {"copies", tally.copies}, {"low", tally.lowValue}, {"high", tally.value}};
}

// A group of the totals (a manufacturer, a year) under its name.
json NamedTallies(const std::vector<std::pair<std::string, Tally>>& tallies) {
  json list = json::array();
  for (const auto& [name, tally] : tallies) {
    json entry = TallyJson(tally);
    entry["name"] = name;
    list.push_back(std::move(entry));
  }
  return list;
}

// The value chart, as `history --svg` draws it for the whole collection,
// or null when there is no history to draw.
json ValueChart(const std::string& directory, std::ostream& err) {
  ValueHistory history = ReadValueHistory(directory);
  if (!history.failure.empty()) {
    err << "stackwise page: " << history.failure << "; the page has no value chart\n";
    return nullptr;
  }
  std::vector<PeriodValues> periods = AggregateHistory(history.lines, HistoryPeriod::kDay);
  if (periods.empty()) return nullptr;
  std::string failure;
  std::string svg = DrawHistoryChart(ChartFormat::kSvg, periods, HistoryPeriod::kDay, "Whole collection", 800, 400,
                                     failure);
  if (!failure.empty()) {
    err << "stackwise page: the value chart cannot be drawn (" << failure << ")\n";
    return nullptr;
  }
  return svg;
}

// The collection: the summary's lines, the totals per manufacturer and per
// year, every card as one row (the columns of `columns`), the chart.
json CollectionJson(DiskServices& disk, const Vocabulary& vocabulary, const CommandIo& io, int& status) {
  json cards = json::array();
  std::map<std::string, Tally> makers;
  // By the search order's key: the rare cards first, then year by year.
  std::map<std::pair<int, std::string>, Tally> years;
  auto visit = [&](const FileRecords<CardRecord>& read, const std::string& cardType) {
    const std::string type = TableText(cardType);
    const std::string year = read.file.YearColumn();
    const std::string file = UpperCase(read.file.name);
    Tally& ofYear = years[{read.file.kind == DataKind::kRare ? 0 : read.file.year, year}];
    for (const CardRecord& card : read.records) {
      std::string maker = TableText(Trim(card.manufacturer));
      makers[maker].Count(card);
      ofYear.Count(card);
      cards.push_back(json::array({type, maker, year, card.number,
                                   CardName(card),
                                   card.quantity, CountedPrice(card.lowValue), CountedPrice(card.highValue),
                                   TableText(Trim(card.userFields[0])), TableText(Trim(card.userFields[1])),
                                   TableText(Trim(card.userFields[2])), file}));
    }
  };
  CollectionSummary summary = SummarizeFiles(disk, vocabulary, "", kCommand, io.err, visit);
  if (!summary.whole) status = 1;
  json lines = json::array();
  for (const SummaryLine& line : summary.lines) {
    json entry = TallyJson(line.tally);
    entry["type"] = TableText(line.type);
    entry["file"] = line.file;
    lines.push_back(std::move(entry));
  }
  std::vector<std::pair<std::string, Tally>> byMaker(makers.begin(), makers.end()), byYear;
  for (const auto& [key, tally] : years) byYear.emplace_back(key.second, tally);
  json columns = json::array({"Card type", "Manufacturer", "Year", "No.", "Name", "Qty", "Low", "High"});
  for (const std::string& field : vocabulary.FieldNames()) columns.push_back(TableText(Trim(field)));
  columns.push_back("File");
  return {{"summary", std::move(lines)},
          {"makers", NamedTallies(byMaker)},
          {"years", NamedTallies(byYear)},
          {"columns", std::move(columns)},
          {"cards", std::move(cards)},
          {"chart", ValueChart(io.directory, io.err)}};
}

json WantsJson(DiskServices& disk, const Vocabulary& vocabulary, const WantedNames& names, const CommandIo& io,
               int& status) {
  json list = json::array();
  OwnedCards owned(disk);
  owned.SayUnreadFiles(kCommand, io.err, status);
  for (const WantedSet& set : FindWantedSets(disk, vocabulary, "", owned, kCommand, io.err, status)) {
    json named = json::object();
    if (names)
      for (int number : set.missing)
        if (std::string name = names(set, number); !name.empty()) named[std::to_string(number)] = name;
    list.push_back({{"type", set.type},
                    {"maker", set.manufacturer},
                    {"year", set.year},
                    {"note", set.note},
                    {"first", set.first},
                    {"last", set.last},
                    {"have", set.Have()},
                    {"size", set.Size()},
                    {"percent", set.PercentOwned()},
                    {"missing", set.missing},
                    {"ranges", FoldedRanges(set.missing)},
                    {"names", std::move(named)}});
  }
  return list;
}

json TradesJson(DiskServices& disk, const Vocabulary& vocabulary, int keep, const CommandIo& io, int& status) {
  json rows = json::array();
  for (const Spare& s : FindSpareCopies(disk, vocabulary, "", keep, kCommand, io.err, status))
    rows.push_back({{"type", TableText(s.type)},
                    {"maker", TableText(Trim(s.card.manufacturer))},
                    {"year", s.file.YearColumn()},
                    {"file", UpperCase(s.file.name)},
                    {"number", s.card.number},
                    {"name", CardName(s.card)},
                    {"quantity", s.card.quantity},
                    {"spare", s.spare},
                    {"high", CountedPrice(s.card.highValue)},
                    {"value", s.value}});
  return {{"keep", keep}, {"rows", std::move(rows)}};
}

std::string LocalDate() {
  const LocalTime local = LocalTimeAt(WallTime());
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.year, local.month, local.day);
  return text;
}

// Writes the page to standard output ("-") or whole to its file, replaced
// in one step; false once the reason it could not be has been said.
bool WritePage(const std::string& page, const std::string& output, const CommandIo& io) {
  if (output == "-") {
    io.out << page;
    return static_cast<bool>(io.out.flush());
  }
  const std::string path = output.empty() ? io.directory + "/" + kDefaultPage : output;
  const std::string name = BaseName(path);
  if (name.empty() || name == "." || name == "..") {
    io.err << "stackwise page: " << output << ": not a file name\n";
    return false;
  }
  if (!MayWriteOutput(kCommand, path, io)) return false;
  DiskServices folder(FolderOf(path));
  try {
    folder.WriteNamedFile(name, page, Durability::kFlushed);
  } catch (const Failure& failure) {
    std::string reason = folder.LastProblem().reason;
    io.err << "stackwise page: " << path << ": cannot be written ("
           << (reason.empty() ? FailureWords(failure.code()) : reason) << ")\n";
    return false;
  }
  io.out << "The page is in " << path << "\n";
  return true;
}

// Says each line of `text` once, in order: the lists read the same files,
// and a file's problem is told once.
void SayOnce(const std::string& text, std::ostream& err) {
  std::set<std::string> said;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (said.insert(line).second) err << line << "\n";
}

// The page of the options: warnings on `io.err`, a failure to write it on
// `failures`.
int GatherPage(const PageOptions& options, const CommandIo& io, const WantedNames& names, std::ostream& failures) {
  DiskServices disk(io.directory);
  Vocabulary vocabulary;
  if (!ReadVocabularyFor(kCommand, disk, io, VocabularyHint::kInit, vocabulary)) return 1;
  // Without --wants or --trades the page holds everything; with them only
  // the lists named, to post.
  const bool chosen = options.wants || options.trades.has_value();
  const bool everything = options.all || !chosen;
  int status = 0;
  json data = {{"made", LocalDate()}};
  if (everything) data["collection"] = CollectionJson(disk, vocabulary, io, status);
  if (everything || options.wants) data["wants"] = WantsJson(disk, vocabulary, names, io, status);
  if (everything || options.trades) data["trades"] = TradesJson(disk, vocabulary, options.trades.value_or(1), io, status);
  if (!WritePage(PageWithData(data), options.output, CommandIo{io.directory, io.out, failures})) return 1;
  return status;
}

}  // namespace

WantedNames NoWantedNames() {
  return [](const WantedSet&, int) { return std::string(); };
}

std::string ScriptSafeJson(const json& data) {
  std::string text = data.dump(-1, ' ', false, json::error_handler_t::replace);
  std::string safe;
  safe.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    // Outside strings JSON has none of these, so the escapes stay valid JSON.
    if (c == '<') safe += "\\u003c";
    else if (c == '>') safe += "\\u003e";
    else if (c == '&') safe += "\\u0026";
    else safe += c;
  }
  return safe;
}

std::string PageWithData(const json& data) {
  static constexpr std::string_view kMarker = "@DATA@";
  const std::string_view page = PageTemplate();
  const size_t at = page.find(kMarker);
  std::string text(page.substr(0, at));
  text += ScriptSafeJson(data);
  text += page.substr(at + kMarker.size());
  return text;
}

int MakePage(const PageOptions& options, const CommandIo& io, const WantedNames& names) {
  std::ostringstream warnings;
  int status = GatherPage(options, CommandIo{io.directory, io.out, warnings}, names, io.err);
  SayOnce(warnings.str(), io.err);
  return status;
}

int MakePage(const PageOptions& options, const CommandIo& io) {
  // The want list names the missing cards from their sets' checklists, each
  // read once.
  DiskServices disk(io.directory);
  std::map<std::string, std::map<int, std::string>> checklists;
  WantedNames names = [&](const WantedSet& set, int number) -> std::string {
    auto [at, fresh] = checklists.try_emplace(set.cardFile);
    if (fresh && !set.cardFile.empty()) at->second = ChecklistNames(disk, set.cardFile);
    auto found = at->second.find(number);
    return found == at->second.end() ? "" : TableText(found->second);
  };
  return MakePage(options, io, names);
}

}  // namespace sw::interchange
