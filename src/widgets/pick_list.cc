#include "widgets/pick_list.h"

#include <algorithm>

#include "text/cp437.h"
#include "text/convert.h"
#include "data/selection.h"

namespace sw {

namespace {

constexpr char kUpDownArrow = 18;

bool IsFormList(PickListRole role) {
  return role == PickListRole::kManufacturerField || role == PickListRole::kUserFieldWindow;
}

bool OffersListEditor(PickListRole role) {
  return role == PickListRole::kCardTypeSelection ||
         role == PickListRole::kManufacturerSelection || role == PickListRole::kManufacturerList;
}

bool OffersSetLoader(PickListRole role) {
  return role == PickListRole::kCardTypeSelection || role == PickListRole::kManufacturerSelection;
}

bool OffersReportCreation(PickListRole role) {
  return role == PickListRole::kManufacturerSelection || role == PickListRole::kYearSelection;
}

// The selection lists offer printing and viewing reports; the row-24 hint
// names the keys each of them offers.
const char* ReportHint(PickListRole role) {
  // A role without a hint here also has ALT+P refused, as PrintViewReports tests for nullptr.
  switch (role) {
    case PickListRole::kCardTypeSelection:
      return "[ALT] + [L] = LOAD a different UD set        [ALT] + [P] = Print/View Report";
    case PickListRole::kManufacturerSelection:
      return "[ALT+L] = Load UDs     [ALT+C] = Create Report     [ALT+P] = Print/View Report";
    case PickListRole::kYearSelection:
      return "[ALT+C] = Create Report      [ALT+P] = Print/View Report";
    default:
      return nullptr;
  }
}


// The year an entry of a year list names (the lists pad it with blanks:
// " 1992 "), or "" for <RARE>, SETs and anything else.
std::string YearOf(const std::string& entry) {
  size_t begin = entry.find_first_not_of(' ');
  if (begin == std::string::npos) return "";
  std::string year = entry.substr(begin, entry.find_last_not_of(' ') + 1 - begin);
  bool digits = year.size() == 4 && std::all_of(year.begin(), year.end(), [](char c) { return c >= '0' && c <= '9'; });
  return digits ? year : "";
}

// The lists of years (the selection's, Change File's, the reports'): the
// years newest first, then <RARE> and perhaps SETs.
bool IsYearList(const std::vector<std::string>& items) {
  return !items.empty() && !YearOf(items.front()).empty() &&
         std::find(items.begin(), items.end(), "<RARE>") != items.end();
}

class PickListRun {
 public:
  PickListRun(Ui& ui, EditorFlags& flags, const PickListSpec& list)
      : ui_(ui), con_(ui.console()), flags_(flags), list_(list) {
    count_ = static_cast<int>(list.items.size());
    years_ = IsYearList(list.items);
    // A list shorter than its window shows only its own entries.
    rows_ = std::max(1, std::min(list.bottomRow - list.topRow + 1, count_));
    bool color = ui.IsColorDisplay();
    normalForeground_ = color ? list.normalForeground : 7;
    normalBackground_ = color ? list.normalBackground : 0;
    barForeground_ = color ? list.barForeground : 0;
    barBackground_ = color ? list.barBackground : 7;
    ShowTop();
  }

  std::string Run() {
    // Must come before Start, which reads entry 1 at once.
    if (count_ == 0) {
      flags_.listDone = true;  // nothing to choose from
      return "";
    }
    Start();
    for (;;) {
      con_.DrainKeys();
      std::string key = con_.GetKey();
      // Typed letters become capitals for the first-letter search; extended keys have two
      // characters and pass unchanged.
      if (key.size() == 1) key[0] = UpperCase(key[0]);
      Step step = Act(key);
      if (step == Step::kRedraw) Redraw();
      if (step == Step::kLeave) return result_;
    }
  }

 private:
  // kLeave ends Run with result_, so it must be set before that step is returned.
  enum class Step { kStay, kRedraw, kLeave };

  const std::string& Entry(int number) const {
    return list_.items[static_cast<size_t>(number - 1)];
  }
  // With topRow 11 and first_ 4, entry 6 stands on row 13.
  int RowOf(int number) const { return list_.topRow + number - first_; }

  void Start() {
    con_.HideCursor();
    con_.SetColor(normalForeground_, normalBackground_);
    // The bare texts are enough here; Redraw pads them because it paints over other entries.
    for (int i = 1; i <= rows_; ++i) {
      con_.Locate(list_.topRow + i - 1, list_.leftColumn + 1);
      con_.Print(Entry(i).substr(0, static_cast<size_t>(std::max(list_.width, 0))));
    }
    moreShown_ = count_ != rows_;
    if (moreShown_) PlaceMoreSign();
    DrawBar();
    flags_.listDone = false;
  }

  // The sign sits under the list, in the colour of the frame it is drawn on.
  void PlaceMoreSign() {
    // The sign is ten cells wide and is centred under the bar, which is two cells wider than an
    // entry: entries of 6 give a bar of 8 and a shift of -1, entries of 10 give 12 and 1, entries
    // of 12 give 14 and 2. The length of the first entry stands for all of them.
    size_t firstLength = Entry(1).size();
    moreColumn_ = list_.leftColumn + (firstLength == 6 ? -1 : firstLength == 10 ? 1 : 2);
    moreColumn_ = std::clamp(moreColumn_, 1, kColumns);
    moreRow_ = std::min(list_.topRow + rows_, kRows);
    moreForeground_ = ui_.CellForeground(moreRow_, moreColumn_);
    DrawMoreSign();
  }

  void DrawMoreSign() {
    // With 20 entries in 8 rows, last_ is 8 at the top (down arrow) and 20 at the end (up arrow);
    // between them both directions are shown.
    char arrow = last_ == rows_ ? glyph::kDownArrow : last_ == count_ ? glyph::kUpArrow : kUpDownArrow;
    con_.SetColor(moreForeground_, normalBackground_);
    con_.Locate(moreRow_, moreColumn_);
    con_.Print(std::string("(") + arrow + " more " + arrow + ")");
  }

  void DrawBar() {
    int width = std::max(list_.width, 0);
    con_.SetColor(barForeground_, barBackground_);
    con_.Locate(RowOf(bar_), list_.leftColumn);
    con_.Print(std::string(static_cast<size_t>(width + 2), ' '));
    con_.Locate(RowOf(bar_), list_.leftColumn + 1);
    con_.Print(Entry(bar_).substr(0, static_cast<size_t>(width)));
  }

  void Redraw() {
    if (ui_.SoundOn()) ui_.sound().Tone(500, 0.2);
    con_.HideCursor();
    con_.SetColor(normalForeground_, normalBackground_);
    // The cells on both sides of the text are painted too, which wipes out the old bar before
    // DrawBar sets the new one.
    for (int i = first_; i <= last_; ++i) {
      con_.Locate(RowOf(i), list_.leftColumn);
      con_.Print(" " + FixedText(Entry(i), static_cast<size_t>(std::max(list_.width, 0))) + " ");
    }
    DrawBar();
    if (moreShown_) DrawMoreSign();
  }

  // Shows `rows_` entries from `first`.
  void ShowFrom(int first) {
    // Neither checks the range nor moves the bar: callers keep `first` between 1 and count_ -
    // rows_ + 1 and set bar_ themselves.
    first_ = first;
    last_ = first + rows_ - 1;
  }
  void ShowTop() { ShowFrom(1); }
  void ShowEnd() { ShowFrom(count_ - rows_ + 1); }

  Step Done(std::string result) {
    result_ = std::move(result);
    flags_.listDone = true;
    return Step::kLeave;
  }

  Step Refuse() {
    ui_.RefuseBeep();
    return Step::kStay;
  }

  // Back to the previous field or on to the next: only a form field knows them.
  Step FormMarker(char marker) {
    return IsFormList(list_.role) ? Done(std::string(1, marker)) : Refuse();
  }

  Step Act(const std::string& key) {
    bool digit = key.size() == 1 && key[0] >= '0' && key[0] <= '9';
    if (!digit) typedYear_.clear();
    if (digit && years_) return FindByYearDigits(key[0]);
    if (key.size() >= 2 && key[0] == '\0') return ActOnExtended(key[1]);
    if (key.size() != 1) return Refuse();
    unsigned char c = static_cast<unsigned char>(key[0]);
    switch (c) {
      case '\r': return Done(ChosenEntry());
      case 27: return Cancel();
      case '\t': return EndForm(false);
      case '\b': return FormMarker(kBackMarker);
      default:
        if (c >= 33 && c <= 126) return FindByFirstLetter(static_cast<char>(c));
        return Refuse();
    }
  }

  Step ActOnExtended(char code) {
    switch (code) {
      case scan::Down: return Down();
      case scan::Up: return Up();
      case scan::PgDn: return PageDown();
      case scan::PgUp: return PageUp();
      case scan::Home:
        ShowTop();
        bar_ = 1;
        return Step::kRedraw;
      case scan::End:
        ShowEnd();
        bar_ = count_;
        return Step::kRedraw;
      case scan::F10: return EndForm(true);
      case scan::Left: return FormMarker(kBackMarker);
      case scan::Right: return FormMarker(kKeepMarker);
      default: break;
    }
    // Codes that are no cursor key are tried as ALT+letter; the methods called check the role
    // themselves.
    switch (AltLetter(code)) {
      case 'C': return RequestReport();
      case 'P': return PrintViewReports();
      case 'E': return RunHandler(OffersListEditor(list_.role), list_.handlers.editList);
      case 'L': return RunHandler(OffersSetLoader(list_.role), list_.handlers.loadSet);
      default: return Refuse();
    }
  }

  // The bar moves inside the view first, then pulls the view along by one entry, and from the last
  // entry wraps to the top. With 8 rows and the bar on 8, the view becomes 2 to 9 and the bar 9.
  Step Down() {
    if (bar_ < last_) {
      ++bar_;
    } else if (bar_ < count_) {
      ShowFrom(first_ + 1);
      ++bar_;
    } else {
      ShowTop();
      bar_ = 1;
    }
    return Step::kRedraw;
  }

  Step Up() {
    if (first_ < bar_) {
      --bar_;
    } else if (bar_ >= 2) {
      ShowFrom(first_ - 1);
      --bar_;
    } else if (IsFormList(list_.role)) {
      // In a form, Up on the first entry leaves for the previous field instead of wrapping to the
      // end.
      return Done(std::string(1, kBackMarker));
    } else {
      ShowEnd();
      bar_ = count_;
    }
    return Step::kRedraw;
  }

  // With 20 entries in 8 rows and the bar on 3, the first PgDn shows 9 to 16 with the bar on 11,
  // the second shows 13 to 20 with the bar on 15, and the third puts the bar on 20.
  Step PageDown() {
    if (last_ + rows_ <= count_) {
      ShowFrom(first_ + rows_);
      bar_ += rows_;
    } else if (last_ < count_) {
      // The bar's row must be taken before ShowEnd changes first_.
      int barRow = bar_ - first_;
      ShowEnd();
      bar_ = first_ + barRow;
    } else {
      bar_ = count_;
    }
    return Step::kRedraw;
  }

  // The reverse of PageDown: from 13 to 20 with the bar on 15 it goes to 5 to 12 with the bar on
  // 7, then to the top with the bar on 3, then to entry 1.
  Step PageUp() {
    if (first_ > rows_) {
      ShowFrom(first_ - rows_);
      bar_ -= rows_;
    } else if (first_ >= 2) {
      int barRow = bar_ - first_;
      ShowTop();
      bar_ = first_ + barRow;
    } else {
      bar_ = 1;
    }
    return Step::kRedraw;
  }

  // The next entry after the bar that starts with the key, wrapping round
  // to the bar's own entry; the key is in capitals, the entries as stored.
  Step FindByFirstLetter(char key) {
    for (int step = 1; step <= count_; ++step) {
      // With the bar on 20 of 20, step 1 gives entry 1 and step 20 gives 20 again.
      int number = (bar_ - 1 + step) % count_ + 1;
      const std::string& entry = Entry(number);
      if (entry.empty() || entry[0] != key) continue;
      bar_ = number;
      // An entry found outside the view becomes its top row, except near the end, where the view
      // stays full: entry 18 of 20 in 8 rows shows 13 to 20.
      if (bar_ < first_ || bar_ > last_) ShowFrom(std::min(bar_, count_ - rows_ + 1));
      return Step::kRedraw;
    }
    return Step::kStay;
  }

  // In a list of years the digits typed one after another find a year: the
  // first digit moves as a first letter does; with more, the bar moves to
  // the first year from the bar on that starts with them, else to the year
  // that ends in them (89 for 1989). Digits that match nothing start again
  // from the last one; a fifth digit starts a new year.
  Step FindByYearDigits(char digit) {
    if (typedYear_.size() == 4) typedYear_.clear();
    typedYear_ += digit;
    const bool first = typedYear_.size() == 1;
    auto matches = [this](const std::string& entry, bool atStart) {
      std::string year = YearOf(entry);
      if (year.empty()) return false;
      return atStart ? year.compare(0, typedYear_.size(), typedYear_) == 0
                     : year.compare(4 - typedYear_.size(), typedYear_.size(), typedYear_) == 0;
    };
    // The first digit looks from the entry after the bar, as a first letter
    // does; the digits after it from the bar itself.
    for (bool atStart : {true, false}) {
      if (first && !atStart) break;
      for (int step = first ? 1 : 0; step < count_ + (first ? 1 : 0); ++step) {
        int number = (bar_ - 1 + step) % count_ + 1;
        if (!matches(Entry(number), atStart)) continue;
        MoveBarTo(number);
        return Step::kRedraw;
      }
    }
    if (first) return Step::kStay;
    typedYear_.clear();
    return FindByYearDigits(digit);
  }

  // The bar on an entry, scrolling the window to it if it is out of sight.
  void MoveBarTo(int number) {
    bar_ = number;
    if (bar_ < first_ || bar_ > last_) ShowFrom(std::min(bar_, count_ - rows_ + 1));
  }

  // The bar's entry; the user-field window turns DATE$ into today's date.
  std::string ChosenEntry() {
    const std::string& entry = Entry(bar_);
    if (list_.role == PickListRole::kUserFieldWindow && IsDatePlaceholder(entry))
      return ShortDate(con_.clock().Today());
    return entry;
  }

  Step Cancel() {
    ui_.CancelTones();
    // Outside a form Esc is reported only by the empty text.
    if (IsFormList(list_.role)) {
      flags_.finishedByF10 = true;
      flags_.cancelled = true;
    }
    return Done("");
  }

  // Tab and F10 in a form list take the bar's entry and end the form.
  Step EndForm(bool byF10) {
    if (!IsFormList(list_.role)) return Refuse();
    flags_.formActive = false;
    flags_.finishedByF10 = byF10;
    return Done(ChosenEntry());
  }

  Step RequestReport() {
    if (!OffersReportCreation(list_.role) || list_.reentry) return Refuse();
    return Done(std::string(1, kReportMarker));
  }

  Step PrintViewReports() {
    const PickListHandlers& h = list_.handlers;
    const char* hint = ReportHint(list_.role);
    // The handlers are tested before they are called, since calling an empty std::function throws.
    if (!hint || list_.reentry || !h.printViewReports || !h.reportIndexExists ||
        !h.reportIndexExists())
      return Refuse();
    h.printViewReports();
    // Only row 24 is drawn again, so the handler has to leave the list as it found it.
    ui_.ClearRow24(14, ui_.Scheme().statusBackground);
    ui_.CenterText(24, hint);
    return Step::kStay;
  }

  // ALT+E and ALT+L: the list may change, so the caller builds it again.
  Step RunHandler(bool offered, const std::function<void()>& handler) {
    if (!offered || !handler) return Refuse();
    handler();
    // listDone, not this marker, tells the caller to rebuild the entries.
    result_ = std::string(1, kKeepMarker);
    flags_.listDone = false;
    return Step::kLeave;
  }

  Ui& ui_;
  Console& con_;
  EditorFlags& flags_;
  const PickListSpec& list_;
  int count_ = 0;
  int rows_ = 1;
  int first_ = 1;
  int last_ = 1;
  int bar_ = 1;
  int normalForeground_, normalBackground_, barForeground_, barBackground_;
  bool moreShown_ = false;
  int moreRow_ = 0;
  int moreColumn_ = 0;
  int moreForeground_ = 0;
  std::string result_;
  bool years_ = false;     // a list of years: digits typed find a year
  std::string typedYear_;  // the digits typed one after another so far
};

}  // namespace

std::string PickList(Ui& ui, EditorFlags& flags, const PickListSpec& list) {
  return PickListRun(ui, flags, list).Run();
}

bool IsDatePlaceholder(const std::string& entry) { return UpperCase(TrimRight(entry)) == "DATE$"; }

std::string ShortDate(const std::string& today) {
  // The pieces are cut at fixed places (0, 3 and 8), so a shorter text is returned as it is.
  if (today.size() < 10) return today;
  return today.substr(0, 2) + "/" + today.substr(3, 2) + "/" + today.substr(8, 2);
}

}  // namespace sw
