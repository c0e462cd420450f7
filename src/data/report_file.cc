#include "data/report_file.h"

#include <algorithm>
#include <cstdio>

#include "console/convert.h"

namespace sw {

namespace {

constexpr const char* kReportPrefix = "SWREPORT.";
constexpr const char* kBanner = "STACKWISE  -  Sports Trading Card Inventory Report";
constexpr const char* kHeading =
    " Yr.   Mfg.       Card#   *Player*         Qty.    *LO*       *HI*    HI x Qty.";
constexpr const char* kWishListTotal = "(Wish List - Grand Totals are not applicable)";
constexpr long kMostQuantityShown = 999999;

std::string Rule() { return " " + std::string(78, '-'); }

// A sum of money for the total and index lines: "-----.--" once it would
// need six digits before the point (rounding included).
std::string MoneyOrDashes(double value) {
  std::string text = Picture(value, "#####.##");
  return text.front() == '%' ? "-----.--" : text;
}

// The last two characters of a card file's name: the year's two digits, or
// RR for the rare cards.
std::string_view YearCode(std::string_view dataFileName) {
  while (!dataFileName.empty() && dataFileName.back() == ' ') dataFileName.remove_suffix(1);
  return dataFileName.size() < 2 ? dataFileName : dataFileName.substr(dataFileName.size() - 2);
}

std::string PlayerColumns(const CardRecord& card) {
  std::string lastName = FixedText(card.lastName, 16);
  if (Trim(card.initial).empty()) return "  " + lastName + "    ";
  return "  " + FixedText(card.initial, 2) + " " + lastName + " ";
}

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
  std::string dollar = first ? "  $" : "   ";
  std::string line = " '" + std::string(YearCode(dataFileName)) + " ";
  line += FixedText(card.manufacturer, 12) + "  ";
  line += Picture(card.number, "###");
  line += PlayerColumns(card);
  line += Picture(card.quantity, "##");
  line += dollar + Picture(card.lowValue, "#####.##");
  line += dollar + Picture(card.highValue, "#####.##");
  line += dollar + Picture(card.quantity * card.highValue, "#####.##");
  return line;
}

std::string ReportTotalLine(bool wishList, long quantityTotal, double valueTotal) {
  if (wishList) return std::string(18, ' ') + kWishListTotal;
  std::string line = " Grand Total:" + std::string(27, ' ');
  line += Picture(static_cast<double>(std::min(quantityTotal, kMostQuantityShown)), "######");
  line += std::string(24, ' ') + "$" + MoneyOrDashes(valueTotal);
  return line;
}

std::string ReportIndexLine(std::string_view reportName, std::string_view memo, long matches,
                            bool wishList, double valueTotal) {
  std::string_view number = reportName.size() > 3 ? reportName.substr(reportName.size() - 3)
                                                  : reportName;
  std::string line = FixedText(number, 3) + "  " + FixedText(FramedMemo(memo), 37) + " ";
  line += Picture(static_cast<double>(matches), "######");
  line += wishList ? "  [Wish List]" : "    $" + MoneyOrDashes(valueTotal);
  return line;
}

ReportFile::ReportFile(std::string name, std::string_view memo, bool wishList)
    : name_(std::move(name)), memo_(memo), wishList_(wishList), lines_(ReportHeader(memo)) {}

void ReportFile::AddMatch(std::string_view dataFileName, const CardRecord& card) {
  ++matches_;
  lines_.push_back(ReportMatchLine(dataFileName, card, matches_ == 1));
  quantityTotal_ += card.quantity;
  valueTotal_ += card.quantity * card.highValue;
}

std::vector<std::string> ReportFile::Lines() const {
  std::vector<std::string> lines = lines_;
  lines.push_back(Rule());
  lines.push_back(ReportTotalLine(wishList_, quantityTotal_, valueTotal_));
  return lines;
}

std::string ReportFile::IndexLine() const {
  return ReportIndexLine(name_, memo_, matches_, wishList_, valueTotal_);
}

bool ReportFile::Commit(DiskServices& disk) const {
  if (matches_ == 0) return false;
  disk.WriteTextFile(name_, Lines());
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
