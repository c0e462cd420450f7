#include "data/report_file.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "text/convert.h"

namespace sw {

namespace {

constexpr const char* kReportPrefix = "SWREPORT.";
constexpr const char* kBanner = "STACKWISE  -  Sports Trading Card Inventory Report";
constexpr const char* kHeading =
    " Yr.   Mfg.       Card#   *Player*         Qty.    *LO*       *HI*    HI x Qty.";
constexpr const char* kWishListTotal = "(Wish List - Grand Totals are not applicable)";
constexpr long kMostQuantityShown = 999999;

std::string Rule() { return " " + std::string(78, '-'); }

// The last two characters of a card file's name: the year's two digits, or
// RR for the rare cards.
std::string_view YearCode(std::string_view dataFileName) {
  while (!dataFileName.empty() && dataFileName.back() == ' ') dataFileName.remove_suffix(1);
  return dataFileName.size() < 2 ? dataFileName : dataFileName.substr(dataFileName.size() - 2);
}

// The text in exactly `width` characters: cut, or filled with blanks.
void AppendFixed(std::string& out, std::string_view text, size_t width) {
  text = text.substr(0, width);
  out.append(text);
  out.append(width - text.size(), ' ');
}

void AppendPlayerColumns(std::string& out, const CardRecord& card) {
  out += "  ";
  if (card.initial.find_first_not_of(' ') == std::string::npos) {
    AppendFixed(out, card.lastName, 16);
    out += "    ";
    return;
  }
  AppendFixed(out, card.initial, 2);
  out += ' ';
  AppendFixed(out, card.lastName, 16);
  out += ' ';
}

// A match line appended to `out` piece by piece: a MASTER REPORT writes
// tens of thousands, so no line builds temporaries of its own.
void AppendMatchLine(std::string& out, std::string_view dataFileName, const CardRecord& card,
                     bool first) {
  const char* dollar = first ? "  $" : "   ";
  out += " '";
  out += YearCode(dataFileName);
  out += ' ';
  AppendFixed(out, card.manufacturer, 12);
  out += "  ";
  AppendPicture(out, card.number, "###");
  AppendPlayerColumns(out, card);
  AppendPicture(out, card.quantity, "##");
  out += dollar;
  AppendPicture(out, card.lowValue, "#####.##");
  out += dollar;
  AppendPicture(out, card.highValue, "#####.##");
  out += dollar;
  AppendPicture(out, card.quantity * Countable(card.highValue), "#####.##");
}

constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kMatchLineBytes = 79;
// A search stops at 99999 matches.
constexpr size_t kReservedMatches = 99999;

}  // namespace

std::string FramedMemo(std::string_view memo) {
  return "* " + TrimRight(memo.substr(0, kReportMemoWidth)) + " *";
}

std::string NextReportName(std::string& reportFileName, ReportStep step) {
  std::string last = TrimRight(reportFileName);
  if (last.empty()) last = std::string(kReportPrefix) + "000";
  std::string_view digits = last;
  if (digits.size() > 3) digits = digits.substr(digits.size() - 3);
  long n = static_cast<long>(TextNumber(digits));
  if (n < 0) n = 0;  // only a hand-edited settings file holds one
  n += step == ReportStep::kForward ? 1 : -1;
  if (n == 1000) {
    n = 1;
  } else if (n > 1000 || n < 0) {
    n = 0;
  }
  char number[4];
  std::snprintf(number, sizeof number, "%03ld", n);
  reportFileName = kReportPrefix + std::string(number);
  return reportFileName;
}

std::string NextFreeReportName(DiskServices& disk, std::string& reportFileName) {
  std::set<std::string> indexed;
  if (disk.FileExists(kReportIndexFile)) {
    for (const std::string& line : disk.ReadTextFile(kReportIndexFile))
      if (line.size() >= 3) indexed.insert(UpperCase(ReportNameOfIndexLine(line)));
  }
  const std::string before = reportFileName;
  std::string first = NextReportName(reportFileName, ReportStep::kForward);
  for (std::string name = first;;) {
    if (indexed.count(name) == 0 && !disk.NameTaken(name)) return name;
    name = NextReportName(reportFileName, ReportStep::kForward);
    if (name == first) break;  // every number is taken
  }
  // Every number has its report: as after 999, the next replaces the oldest.
  reportFileName = before;
  return NextReportName(reportFileName, ReportStep::kForward);
}

std::vector<std::string> ReportHeader(std::string_view memo) {
  std::string framed = FramedMemo(memo);
  size_t indent = 40 - framed.size() / 2;
  return {
      std::string(11, ' ') + kBanner,
      " ",
      std::string(indent, ' ') + framed,
      " ",
      Rule(),
      kHeading,
      Rule(),
  };
}

std::string ReportMatchLine(std::string_view dataFileName, const CardRecord& card, bool first) {
  std::string line;
  line.reserve(80);
  AppendMatchLine(line, dataFileName, card, first);
  return line;
}

std::string ReportTotalLine(bool wishList, long quantityTotal, double valueTotal) {
  if (wishList) return std::string(18, ' ') + kWishListTotal;
  std::string line = " Grand Total:" + std::string(27, ' ');
  line += Picture(static_cast<double>(std::min(quantityTotal, kMostQuantityShown)), "######");
  line += std::string(24, ' ') + "$" + MoneyText(valueTotal);
  return line;
}

std::string ReportIndexLine(std::string_view reportName, std::string_view memo, long matches,
                            bool wishList, double valueTotal) {
  std::string_view number = reportName.size() > 3 ? reportName.substr(reportName.size() - 3)
                                                  : reportName;
  std::string line = FixedText(number, 3) + "  " + FixedText(FramedMemo(memo), 37) + " ";
  line += Picture(static_cast<double>(matches), "######");
  line += wishList ? "  [Wish List]" : "    $" + MoneyText(valueTotal);
  return line;
}

ReportFile::ReportFile(std::string name, std::string_view memo, bool wishList)
    : name_(std::move(name)), memo_(memo), wishList_(wishList) {
  std::vector<std::string> header = ReportHeader(memo);
  for (const std::string& line : header) {
    text_ += line;
    text_ += kLineEnd;
  }
  memoLine_ = header[2];
}

void ReportFile::AddMatch(std::string_view dataFileName, const CardRecord& card) {
  // Room for the most lines a report can hold, taken once: the pages are
  // only used as lines fill them, and a long report is never copied to
  // grow (which costs a MASTER REPORT a fifth of its time).
  if (matches_ == 0) text_.reserve(text_.size() + kReservedMatches * (kMatchLineBytes + 2));
  ++matches_;
  AppendMatchLine(text_, dataFileName, card, matches_ == 1);
  text_ += kLineEnd;
  quantityTotal_ += card.quantity;
  valueTotal_ += card.quantity * Countable(card.highValue);
}

std::string ReportFile::Ending() const {
  return Rule() + std::string(kLineEnd) + ReportTotalLine(wishList_, quantityTotal_, valueTotal_) +
         std::string(kLineEnd);
}

std::vector<std::string> ReportFile::Lines() const {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text_.size();) {
    size_t end = text_.find(kLineEnd, start);
    lines.push_back(text_.substr(start, end - start));
    start = end + kLineEnd.size();
  }
  lines.push_back(Rule());
  lines.push_back(ReportTotalLine(wishList_, quantityTotal_, valueTotal_));
  return lines;
}

std::string ReportFile::IndexLine() const {
  return ReportIndexLine(name_, memo_, matches_, wishList_, valueTotal_);
}

bool ReportFile::Commit(DiskServices& disk) {
  if (matches_ == 0) return false;
  // The ending goes on for the write and comes off again, failure or not:
  // the text is not copied, which a report of 49,950 lines would feel.
  const size_t body = text_.size();
  text_ += Ending();
  try {
    // A report is made again from the card files, so it is not synced.
    disk.WriteTextBytes(name_, text_, Durability::kUnflushed);
  } catch (...) {
    text_.resize(body);
    throw;
  }
  text_.resize(body);
  disk.AppendTextFile(kReportIndexFile, {IndexLine()});
  return true;
}

std::vector<std::string> ReadReportIndex(DiskServices& disk) {
  std::vector<std::string> lines = disk.ReadTextFile(kReportIndexFile);
  if (lines.size() > static_cast<size_t>(kReportIndexCapacity)) {
    lines.erase(lines.begin(), lines.end() - kReportIndexCapacity);
  }
  for (auto& line : lines) line = TrimRight(line);
  return lines;
}

std::string ReportNameOfIndexLine(std::string_view line) {
  return kReportPrefix + std::string(line.substr(0, 3));
}

}  // namespace sw
