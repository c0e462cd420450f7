#include "reports/report_search.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/keys.h"
#include "reports/report_context.h"
#include "text/convert.h"
#include "data/collection_limits.h"
#include "reports/report_printing.h"

namespace sw {

using namespace reporting;

namespace {

// The estimate's share of the header, and of each match line with its line end.
constexpr int64_t kHeaderBytes = 323;
constexpr int64_t kMatchLineBytes = 81;

constexpr double kMatchesFrameSeconds = 1.0 / 60;

constexpr char kEmptyBar = static_cast<char>(176);
constexpr char kBarBlock = static_cast<char>(178);

// A count without blanks, as NumberText writes a whole number.
std::string Count(long n) { return std::to_string(n); }

bool FieldEquals(const std::string& field, const std::string& upperText) {
  return UpperCase(TrimRight(field)) == upperText;
}

// The whole records of a card file as bytes; a part record at the end is
// left out. Read in blocks of `cardsPerFile` cards, a full file in one read.
std::vector<uint8_t> ReadCardFile(DiskServices& disk, const std::string& name, int cardsPerFile,
                                  int64_t& records) {
  const int readBlock = kCardRecordBytes * cardsPerFile;
  disk.OpenRecordFileToRead(name, 2, readBlock);
  records = disk.FileLength(2) / kCardRecordBytes;
  int64_t blocks = (records * kCardRecordBytes + readBlock - 1) / readBlock;
  std::vector<uint8_t> bytes(static_cast<size_t>(blocks * readBlock));
  for (int64_t block = 1; block <= blocks; ++block) {
    disk.GetRecord(2, block, bytes.data() + (block - 1) * readBlock);
  }
  disk.Close(2);
  return bytes;
}

// Bytes of a damaged record must not break the report file into lines (CR,
// LF) or end it early (Ctrl+Z), and an amount that is no number counts as 0
// rather than spoiling the totals.
bool HasControls(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 32; });
}

bool IsLineSafe(const CardRecord& card) {
  return !HasControls(card.manufacturer) && !HasControls(card.initial) &&
         !HasControls(card.lastName) && std::isfinite(card.lowValue) &&
         std::isfinite(card.highValue);
}

// The card as its report line shows it: control characters as blanks.
CardRecord LineSafeCard(CardRecord card) {
  auto blankControls = [](std::string& text) {
    for (char& c : text)
      if (static_cast<unsigned char>(c) < 32) c = ' ';
  };
  blankControls(card.manufacturer);
  blankControls(card.initial);
  blankControls(card.lastName);
  if (!std::isfinite(card.lowValue)) card.lowValue = 0;
  if (!std::isfinite(card.highValue)) card.highValue = 0;
  return card;
}

}  // namespace

CardMatcher::CardMatcher(const ReportSpec& spec)
    : spec_(spec),
      amount_(TextNumber(spec.amount)),
      filterAmount_(TextNumber(spec.filterAmount)),
      searchTerm_(UpperCase(spec.searchTerm)) {}

bool CardMatcher::Matches(const CardRecord& card) const {
  return QuantityPasses(card.quantity) && KindPasses(card) && FilterPasses(card);
}

bool CardMatcher::QuantityPasses(int quantity) const {
  if (spec_.wishList) return quantity == 0;
  return quantity != 0 || spec_.includeZero;
}

bool CardMatcher::KindPasses(const CardRecord& card) const {
  switch (spec_.kind) {
    case ReportKind::kLowAbove:
      return card.lowValue > amount_;
    case ReportKind::kHighAbove:
      return card.highValue > amount_;
    case ReportKind::kPlayer: {
      std::string candidate = spec_.initialMode
                                  ? Trim(UpperCase(card.initial) + " " + UpperCase(card.lastName))
                                  : UpperCase(TrimRight(card.lastName));
      return candidate == spec_.playerName;
    }
    default:  // year and manufacturer reports narrowed the files already
      return true;
  }
}

bool CardMatcher::FilterPasses(const CardRecord& card) const {
  switch (spec_.filter) {
    case ReportFilter::kUserField1:
    case ReportFilter::kUserField2:
    case ReportFilter::kUserField3:
      return FieldEquals(card.userFields[static_cast<int>(spec_.filter) - 1], searchTerm_);
    case ReportFilter::kAnyUserField:
      for (const std::string& field : card.userFields) {
        if (FieldEquals(field, searchTerm_)) return true;
      }
      return false;
    case ReportFilter::kLowAbove:
      return card.lowValue > filterAmount_;
    case ReportFilter::kHighAbove:
      return card.highValue > filterAmount_;
    default:
      return true;
  }
}

namespace {

class ReportSearch {
 public:
  ReportSearch(const ReportContext& p, const ReportSpec& spec, int64_t freeDiskSpace,
               const SavedArea& reportInfo)
      : p_(p), ui_(p.ui), con_(p.con), spec_(spec), matcher_(spec), reportInfo_(reportInfo),
        name_(NextFreeReportName(p.disk, p.settings.reportFileName)),
        report_(name_, spec.memo, spec.wishList),
        statusBackground_(ui_.Scheme().statusBackground),
        helpColor_(ui_.Pick(0, 7)) {
    // A drive that cannot say its free space is not taken for a full one.
    if (freeDiskSpace < 0) freeDiskSpace = INT32_MAX;
    remaining_ = freeDiskSpace - kHeaderBytes - static_cast<int64_t>(report_.MemoLine().size());
  }

  void Run() {
    try {
      Outcome outcome = Search();
      if (outcome == Outcome::kComplete && report_.matches() > 0) Commit();
      CloseProgress();
      if (outcome == Outcome::kCancelled) return Cancelled();
      if (outcome == Outcome::kOutOfSpace) return OutOfSpace();
      if (!committed_) return NoMatches();
    } catch (...) {
      // A failure that unwinds past the report leaves its number unused.
      p_.disk.Close(2);
      if (!committed_) GiveNumberBack();
      throw;
    }
    Completed();
  }

 private:
  enum class Outcome { kComplete, kCancelled, kOutOfSpace };

  Outcome Search() {
    ShowProgressFrame();
    const int count = static_cast<int>(spec_.files.size());
    for (int i = 1; i <= count; ++i) {
      if (EscWaiting(con_)) return Outcome::kCancelled;
      Outcome outcome = SearchFile(spec_.files[static_cast<size_t>(i - 1)], i, count);
      if (outcome != Outcome::kComplete) return outcome;
      if (report_.matches() >= kMostReportMatches) break;
    }
    return Outcome::kComplete;
  }

  Outcome SearchFile(const std::string& fileName, int number, int count) {
    ShowFileProgress(number, count);
    int64_t records = 0;
    std::vector<uint8_t> bytes = ReadCardFile(p_.disk, fileName, p_.limits.cardsPerFile, records);
    if (EscWaiting(con_)) return Outcome::kCancelled;
    const int barRecords = static_cast<int>(std::min<int64_t>(records, INT_MAX));
    int blocks = 0;
    for (int64_t q = 1; q <= records; ++q) {
      const int position = static_cast<int>(std::min<int64_t>(q, barRecords));
      while (blocks < ReadingBlocksAfter(barRecords, position)) StepBar(++blocks);
      if (EscWaiting(con_)) return Outcome::kCancelled;
      CardRecord card = CardRecord::Decode(bytes.data() + (q - 1) * kCardRecordBytes);
      if (matcher_.Matches(card)) {
        report_.AddMatch(fileName, IsLineSafe(card) ? card : LineSafeCard(card));
        remaining_ -= kMatchLineBytes;
        if (ShowMatchesDue()) ShowMatches();
        if (report_.matches() >= kMostReportMatches) break;
      }
      if (remaining_ < kLeastReportSpace) return Outcome::kOutOfSpace;
    }
    if (report_.matches() > shownMatches_) ShowMatches();
    return Outcome::kComplete;
  }

  void ShowProgressFrame() {
    ui_.ClearStatusRow(14);
    ui_.CenterText(24,
                   "Results are being written to: " + name_ + ".  Press [ESC] to cancel Report.");
    con_.SetColor(helpColor_, statusBackground_);
    con_.PrintAt(20, 28, "0%                      100%");
    ui_.CenterText(22, "[No matches yet..]");
  }

  void ShowFileProgress(int number, int count) {
    con_.SetColor(15, statusBackground_);
    ui_.CenterText(19, " Searching File " + Count(number) + " of " + Count(count) + " ");
    con_.PrintAt(20, 31, std::string(20, kEmptyBar));
  }

  void StepBar(int blocks) {
    con_.SetColor(14, statusBackground_);
    con_.PrintAt(20, 30 + blocks, std::string(1, kBarBlock));
  }

  // The count reaches the terminal at most once a frame, so within a file it
  // is printed once a frame's time has passed, and again at the file's end.
  bool ShowMatchesDue() {
    double now = con_.clock().Now();
    if (shownMatches_ > 0 && now - shownAt_ < kMatchesFrameSeconds) return false;
    shownAt_ = now;
    return true;
  }

  void ShowMatches() {
    shownMatches_ = report_.matches();
    con_.SetColor(helpColor_, statusBackground_);
    ui_.CenterText(22, "  Matches located: " + Count(shownMatches_) + "  ");
  }

  void CloseProgress() {
    con_.HideCursor();
    BlankStatusRows(ui_, 19, 20, 25, 34);
    BlankStatusRows(ui_, 22, 22, 25, 34);
    ui_.ClearStatusRow();
    reportInfo_.Restore(ui_);
  }

  // Writes the report file and its index line. When the index line fails,
  // the report file it would have listed goes again, unless the number had
  // a file before (a report of the last round, which the write replaced or not).
  void Commit() {
    const bool hadFile = p_.disk.FileExists(name_);
    try {
      committed_ = report_.Commit(p_.disk);
    } catch (...) {
      if (!hadFile) p_.disk.DiscardFile(name_);
      throw;
    }
  }

  // Once only: a hangup at the last message must not step the number twice.
  void GiveNumberBack() {
    if (numberGivenBack_) return;
    numberGivenBack_ = true;
    NextReportName(p_.settings.reportFileName, ReportStep::kBack);
  }

  void Cancelled() {
    GiveNumberBack();
    ui_.SorryTonesAlways();
    ui_.StatusMessage("Report cancelled.  Press any key...");
    WaitAnyKey(ui_);
  }

  void OutOfSpace() {
    GiveNumberBack();
    ui_.AlarmTones();
    ui_.StatusMessage(std::string("Not enough disk space (see ") + kManualFile +
                      ")!  Any key cancels...");
    WaitAnyKey(ui_);
  }

  void NoMatches() {
    GiveNumberBack();
    ui_.SorryTonesAlways();
    ui_.StatusMessage("Sorry - there were no matches found.  Press any key..");
    WaitAnyKey(ui_);
  }

  void Completed() {
    const long matches = report_.matches();
    SavedArea under(ui_, 16, 65, 13, 18);
    ui_.PromptTonesAlways();
    OpenReportWindow(ui_, 13, 16, 17, 63, 4, 7, 1, " Report Completed ");
    con_.SetColor(ui_.Pick(1, 7), ui_.Pick(7, 0));
    const int column = matches < 1000 ? 19 : matches < 10000 ? 18 : 17;
    con_.PrintAt(14, column,
            matches == 1 ? "There was 1 match found and details have"
                         : "There were " + Count(matches) + " matches found & details have");
    con_.PrintAt(15, column, "been sent to the file " + name_ + ".  Would");
    con_.PrintAt(16, column, "you like a hard copy print-out [Y/N]?");
    con_.ShowCursor(5, 7);
    char answer = WaitForAnswer(ui_, "YN");
    under.Restore(ui_);
    if (answer == 'Y') HardCopy();
    if (answer == key::kEscapeCode) ui_.CancelTones();
    con_.HideCursor();
    ui_.ClearStatusRow(14);
  }

  void HardCopy() {
    ui_.PromptTones();
    ui_.StatusMessage("Press any key when printer is ready or [ESC] to cancel...");
    con_.ShowThinCursor();
    std::string key = con_.GetKey();
    ui_.ClearStatusRow();
    if (key == key::kEscape) return ui_.CancelTones();
    ui_.StatusMessage("PRINTING - Press [ESC] to cancel...");
    con_.ShowThinCursor();
    PrintReportPages(con_, p_.printer, report_.Lines(), true);
    ui_.ClearStatusRow();
  }

  const ReportContext& p_;
  Ui& ui_;
  Console& con_;
  const ReportSpec& spec_;
  CardMatcher matcher_;
  const SavedArea& reportInfo_;
  std::string name_;
  ReportFile report_;
  int statusBackground_;
  int helpColor_;
  int64_t remaining_ = 0;
  bool committed_ = false;
  bool numberGivenBack_ = false;
  long shownMatches_ = 0;
  double shownAt_ = 0;
};

}  // namespace

void RunReport(const ReportContext& context, const ReportSpec& spec, int64_t freeDiskSpace,
               const SavedArea& reportInfo) {
  ReportSearch(context, spec, freeDiskSpace, reportInfo).Run();
}

}  // namespace sw
