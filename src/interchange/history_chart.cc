/*
 * Turns a list of periods, each with a low and a high value in cents, into an SVG or PNG line
 * chart. WriteHistoryChart hands its arguments to DrawHistoryChart, which loads cairo, makes a
 * surface that writes into a string, lets ChartPainter paint on it and returns the bytes; the
 * writer then replaces the target file with them. The painter first fixes the plot's edges and
 * dollar scale, then draws from the back to the front. Failures travel as text: an empty failure
 * means success. Cairo is reached through a table of function pointers passed from helper to
 * helper.
 */
#include "interchange/history_chart.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <memory>
#include <tuple>
#include <utility>

#include "platform/cairo_calls.h"
#include "platform/file_door.h"

namespace sw {

namespace {

constexpr const char* kFont = "DejaVu Sans";
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Each part runs from 0 to 1, the range cairo takes.
struct Colour {
  double r, g, b;
};
constexpr Colour kInk{0.13, 0.14, 0.16};
constexpr Colour kMuted{0.42, 0.45, 0.50};
constexpr Colour kGrid{0.89, 0.90, 0.92};
constexpr Colour kAxis{0.62, 0.64, 0.68};
constexpr Colour kHigh{0.15, 0.39, 0.92};
constexpr Colour kLow{0.92, 0.53, 0.10};

void SetColour(const CairoCalls& cairo, cairo_t* cr, Colour c, double alpha = 1) {
  cairo.cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// The font stays set on the context and decides what TextWidth measures, so it must be chosen
// before measuring as well as before drawing.
void SetFont(const CairoCalls& cairo, cairo_t* cr, double size, bool bold = false) {
  cairo.cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo.cairo_set_font_size(cr, size);
}

double TextWidth(const CairoCalls& cairo, cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo.cairo_text_extents(cr, text.c_str(), &extents);
  // The advance is how far the pen moves, so spaces at the ends count; the extent's width would
  // cover only the inked part.
  return extents.x_advance;
}

// Text for cairo, which draws nothing of a string that is not UTF-8: every
// byte that does not start a whole UTF-8 character becomes "?".
std::string Drawable(const std::string& text) {
  std::string shown;
  for (size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // Length 0 marks a byte that cannot start a character: a continuation byte (0x80 to 0xBF),
    // 0xC0 and 0xC1, which could only begin overlong forms, and 0xF5 upward.
    size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                    : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
    bool whole = length > 0 && i + length <= text.size();
    for (size_t k = 1; whole && k < length; ++k)
      whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (whole && length > 2) {  // no overlong forms, surrogates or codes past U+10FFFF
      unsigned char second = static_cast<unsigned char>(text[i + 1]);
      whole = !(lead == 0xE0 && second < 0xA0) && !(lead == 0xED && second >= 0xA0) &&
              !(lead == 0xF0 && second < 0x90) && !(lead == 0xF4 && second >= 0x90);
    }
    // Control characters are valid UTF-8 but have no glyph, so they become "?" too. That includes
    // a zero byte, which would otherwise end the C string given to cairo early.
    if (whole && lead >= 0x20 && lead != 0x7F) {
      shown.append(text, i, length);
      i += length;
    } else {
      shown += '?';
      // Only one byte is skipped, so a good character right after a broken one survives: 0xE2
      // followed by "A" gives "?A".
      ++i;
    }
  }
  return shown;
}

enum class Align { kLeft, kCentre, kRight };

// Draws text with its baseline at y, placed by its left edge, centre or right edge.
void DrawText(const CairoCalls& cairo, cairo_t* cr, const std::string& text, double x, double y,
              Align align) {
  double width = TextWidth(cairo, cr, text);
  if (align == Align::kCentre) x -= width / 2;
  if (align == Align::kRight) x -= width;
  cairo.cairo_move_to(cr, x, y);
  cairo.cairo_show_text(cr, text.c_str());
}

// "$" and the whole dollars in groups of three: -$1,234.
std::string WholeDollars(bool negative, long long whole) {
  // The sign comes as a separate argument because the whole part may be 0: -50 cents must still
  // show as -$0.50.
  std::string digits = std::to_string(whole);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits left are a multiple of three: in 1234567 that is before
    // the 2 (six left) and before the 5 (three left), giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return (negative ? "-$" : "$") + grouped;
}

// $1,234 or, for steps below a dollar, $1,234.50.
std::string Dollars(double value, bool cents) {
  bool negative = value < 0;
  double magnitude = std::fabs(value);
  // With cents, half a cent is added before the floor so that the carry reaches the dollars: 1.996
  // becomes 2, and the remainder of -0.4 hundredths rounds to 0, giving $2.00.
  long long whole = static_cast<long long>(cents ? std::floor(magnitude + 0.005) : std::llround(magnitude));
  std::string text = WholeDollars(negative, whole);
  if (cents) {
    int hundredths = static_cast<int>(std::llround((magnitude - static_cast<double>(whole)) * 100));
    // The remainder can come out slightly below zero after that carry; the clamp keeps both digits
    // within '0' to '9'.
    hundredths = std::clamp(hundredths, 0, 99);
    text += '.';
    text += static_cast<char>('0' + hundredths / 10);
    text += static_cast<char>('0' + hundredths % 10);
  }
  return text;
}

// The dollar axis: a tidy step (1, 2, 2.5 or 5 times a power of ten) and
// the range it spans.
struct ValueAxis {
  double low = 0, high = 1, step = 1;
};

// Widens the range to whole steps so that the grid lines fall on round amounts. For 300 to 1234
// with 5 ticks, low drops to 0, the rough step is 246.8, its power of ten 100 and its fraction
// 2.468, so the step is 250 and the axis runs from 0 to 1250.
ValueAxis TidyAxis(double low, double high, int ticks) {
  // A chart of value starts at zero unless the values keep far above it.
  if (low > 0 && low < high * 0.6) low = 0;
  // Flat values would give a range of zero, whose logarithm is no use as a step. They get room
  // around them instead: 50 to 50 becomes 45 to 55, and 0 to 0 becomes 0 to 1.
  if (high - low < 0.01) {
    high = low + std::max(1.0, std::fabs(low) * 0.1);
    if (low > 0) low = std::max(0.0, low - std::fabs(low) * 0.1);
  }
  double rough = (high - low) / std::max(ticks, 2);
  double power = std::pow(10, std::floor(std::log10(rough)));
  double fraction = rough / power;
  double nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 2.5 ? 2.5 : fraction <= 5 ? 5 : 10;
  ValueAxis axis;
  // A step below one cent could not be told apart in the labels.
  axis.step = std::max(0.01, nice * power);
  // The tiny 1e-9 here and below absorbs division error, so a value already on a step does not
  // gain an extra empty step.
  axis.low = std::floor(low / axis.step + 1e-9) * axis.step;
  axis.high = std::ceil(high / axis.step - 1e-9) * axis.step;
  // Y divides by high minus low, so the axis must never be empty.
  if (axis.high <= axis.low) axis.high = axis.low + axis.step;
  return axis;
}

// The calendar date of a period, read from its name (2026-12-25, 2026-W52
// or 2026-12).
struct PeriodDate {
  int year = 0, month = 1, day = 1, week = 1;
  int64_t dayNumber = 0;  // days since 1970-01-01, for day periods
};

// Reads the numbers from fixed positions: the year at 0, the week at 6 (after the "W"), the month
// at 5 and the day at 8. A part that a short name lacks counts as 1.
PeriodDate DateOf(const std::string& period, HistoryPeriod by) {
  PeriodDate date;
  auto number = [&](size_t at, size_t length) {
    return at + length <= period.size() ? std::atoi(period.substr(at, length).c_str()) : 1;
  };
  date.year = number(0, 4);
  if (by == HistoryPeriod::kWeek) {
    date.week = number(6, 2);
  } else {
    date.month = number(5, 2);
    if (by == HistoryPeriod::kDay) date.day = number(8, 2);
  }
  using namespace std::chrono;
  year_month_day ymd{std::chrono::year(date.year), std::chrono::month(static_cast<unsigned>(date.month)),
                     std::chrono::day(static_cast<unsigned>(date.day))};
  // An impossible date keeps day number 0 rather than being converted.
  if (ymd.ok()) date.dayNumber = sys_days(ymd).time_since_epoch().count();
  return date;
}

// Which periods get a date on the axis: every n days, weeks, months or
// years, on calendar boundaries, the finest rule whose labels do not crowd.
struct TickRule {
  enum Unit { kDays, kWeeks, kMonths, kYears } unit;
  int every;
};

// Tells how many chart periods one unit spans, to compare a rule's spacing with the room for
// labels. A month is 30.44 periods by day and about 4.35 by week. The table is indexed by Unit, so
// its order must follow the enum.
double PeriodsPerUnit(TickRule::Unit unit, HistoryPeriod by) {
  static constexpr double kDaysIn[] = {1, 7, 30.44, 365.25};
  double days = kDaysIn[unit];
  return by == HistoryPeriod::kDay ? days : by == HistoryPeriod::kWeek ? days / 7 : days / 30.44;
}

bool OnTick(const TickRule& rule, const PeriodDate& date, HistoryPeriod by) {
  bool day = by == HistoryPeriod::kDay;
  switch (rule.unit) {
    case TickRule::kDays:
      return date.dayNumber % rule.every == 0;
    case TickRule::kWeeks:
      // Weeks are counted from the start of their year: every 13 starts with W01, W14 and W27.
      if (!day) return (date.week - 1) % rule.every == 0;
      // 1970-01-01 was a Thursday: Mondays are the days 4 after a multiple of 7.
      return (date.dayNumber + 3) % 7 == 0 && (date.dayNumber + 3) / 7 % rule.every == 0;
    case TickRule::kMonths:
      // Daily periods get a month tick only on the 1st. Counting from January makes every 3 mean
      // January, April, July and October.
      return (!day || date.day == 1) && (date.month - 1) % rule.every == 0;
    case TickRule::kYears:
      return (by == HistoryPeriod::kWeek ? date.week == 1 : date.month == 1 && (!day || date.day == 1)) &&
             date.year % rule.every == 0;
  }
  return false;
}

// The rules must stay ordered from the closest ticks to the widest: DrawDateAxis takes the first
// that leaves enough room and falls back to the last.
std::vector<TickRule> TickRules(HistoryPeriod by) {
  std::vector<TickRule> rules;
  if (by == HistoryPeriod::kDay) rules = {{TickRule::kDays, 1}, {TickRule::kDays, 2}, {TickRule::kWeeks, 1},
                                          {TickRule::kWeeks, 2}};
  if (by == HistoryPeriod::kWeek)
    rules = {{TickRule::kWeeks, 1}, {TickRule::kWeeks, 2}, {TickRule::kWeeks, 4}, {TickRule::kWeeks, 13},
             {TickRule::kWeeks, 26}};
  if (by != HistoryPeriod::kWeek)
    for (int every : {1, 2, 3, 6}) rules.push_back({TickRule::kMonths, every});
  for (int every : {1, 2, 5, 10, 25, 50}) rules.push_back({TickRule::kYears, every});
  return rules;
}

// The date shown at a tick, and the year beneath the first tick and
// wherever the year changes.
struct DateLabel {
  std::string text;
  std::string year;
};

DateLabel LabelOf(const PeriodDate& date, HistoryPeriod by, bool monthsOnly) {
  DateLabel label{"", std::to_string(date.year)};
  // The month comes from text and may be out of range; then the name is left empty instead of
  // reading past the table.
  std::string month = date.month >= 1 && date.month <= 12 ? kMonths[date.month - 1] : "";
  if (by == HistoryPeriod::kWeek) {
    label.text = "W" + std::string(date.week < 10 ? "0" : "") + std::to_string(date.week);
  } else if (by == HistoryPeriod::kDay && !monthsOnly) {
    label.text = month + " " + std::to_string(date.day);
  } else {
    label.text = month;
  }
  return label;
}

std::string Subtitle(const std::vector<PeriodValues>& periods, HistoryPeriod by) {
  const char* unit = by == HistoryPeriod::kDay ? "day" : by == HistoryPeriod::kWeek ? "week" : "month";
  std::string text = std::string("High and low value by ") + unit + ", " + periods.front().period;
  if (periods.size() > 1) text += " to " + periods.back().period;
  return text;
}

// Draws one chart on a cairo context it does not own. It keeps references to the periods and the
// title, so both must outlive it, and it needs at least one period because it reads the first and
// the last. LayOut sets the edges and the axis that X and Y use to turn an index and an amount
// into pixels, so it must run before the other drawing steps. Sizes are given for an 800 by 400
// chart and scaled by S; at 1600 by 600 the smaller ratio, 1.5, is used.
class ChartPainter {
 public:
  ChartPainter(const CairoCalls& calls, cairo_t* cr, const std::vector<PeriodValues>& periods,
               HistoryPeriod by, const std::string& title, int width, int height)
      : calls_(calls), cr_(cr), periods_(periods), by_(by), title_(title), width_(width), height_(height),
        scale_(std::clamp(std::min(width / 800.0, height / 400.0), 0.5, 4.0)) {}

  void Paint() {
    calls_.cairo_set_source_rgb(cr_, 1, 1, 1);
    calls_.cairo_paint(cr_);
    // From here on the order is also the stacking: the grid lies under the band, the band under
    // the lines, and the high line over the low one.
    LayOut();
    DrawHeading();
    DrawValueAxis();
    DrawDateAxis();
    DrawBand();
    DrawLine(&PeriodValues::lowCents, kLow, 1.8);
    DrawLine(&PeriodValues::highCents, kHigh, 2.6);
    DrawLatestValues();
  }

 private:
  double S(double v) const { return v * scale_; }
  // Periods are spaced evenly by their index, not by date, so a gap in the history takes no extra
  // width. A single period sits in the middle, which also avoids dividing by zero.
  double X(size_t i) const {
    if (periods_.size() == 1) return left_ + (right_ - left_) / 2;
    return left_ + (right_ - left_) * static_cast<double>(i) / static_cast<double>(periods_.size() - 1);
  }
  // Pixel rows grow downward, so the axis's low end maps to bottom_ and its high end to top_.
  double Y(int64_t cents) const {
    double dollars = static_cast<double>(cents) / 100;
    return bottom_ - (bottom_ - top_) * (dollars - axis_.low) / (axis_.high - axis_.low);
  }

  // The order matters: the height gives the number of ticks, the ticks give the axis, and the axis
  // labels must be known before their widths can set the left edge.
  void LayOut() {
    double low = 1e300, high = -1e300;
    for (const PeriodValues& p : periods_) {
      // Both values take part in both limits because a low value can exceed the high one.
      low = std::min({low, static_cast<double>(p.lowCents) / 100, static_cast<double>(p.highCents) / 100});
      high = std::max({high, static_cast<double>(p.lowCents) / 100, static_cast<double>(p.highCents) / 100});
    }
    top_ = S(78);
    bottom_ = height_ - S(48);
    // Aims at one grid line per 48 scaled pixels: at 800 by 400 the plot is 274 high, which asks
    // for 5.
    axis_ = TidyAxis(low, high, std::max(2, static_cast<int>((bottom_ - top_) / S(48))));
    cents_ = axis_.step < 1;
    SetFont(calls_, cr_, S(12));
    double widest = 0;
    for (double v = axis_.low; v <= axis_.high + axis_.step / 2; v += axis_.step)
      widest = std::max(widest, TextWidth(calls_, cr_, Dollars(v, cents_)));
    left_ = S(24) + widest + S(12);
    // DrawLatestValues writes these labels in the same bold font; measured in another, they could
    // run past the right edge.
    SetFont(calls_, cr_, S(12), true);
    double label = std::max(TextWidth(calls_, cr_, DollarLabel(periods_.back().highCents)),
                            TextWidth(calls_, cr_, DollarLabel(periods_.back().lowCents)));
    right_ = width_ - S(28) - label;
  }

  void DrawHeading() {
    SetColour(calls_, cr_, kInk);
    SetFont(calls_, cr_, S(20), true);
    DrawText(calls_, cr_, Drawable(title_), S(24), S(34), Align::kLeft);
    SetColour(calls_, cr_, kMuted);
    SetFont(calls_, cr_, S(12));
    DrawText(calls_, cr_, Subtitle(periods_, by_), S(24), S(56), Align::kLeft);
    // The legend, at the right of the heading.
    double x = width_ - S(24);
    // The legend is laid out from right to left, each entry moving x past its text and line, so
    // the pair listed first ends up rightmost.
    for (auto [name, colour] : {std::pair{"Low value", kLow}, std::pair{"High value", kHigh}}) {
      SetFont(calls_, cr_, S(12));
      SetColour(calls_, cr_, kInk);
      DrawText(calls_, cr_, name, x, S(34), Align::kRight);
      x -= TextWidth(calls_, cr_, name) + S(8);
      SetColour(calls_, cr_, colour);
      calls_.cairo_set_line_width(cr_, S(3));
      calls_.cairo_move_to(cr_, x - S(18), S(30));
      calls_.cairo_line_to(cr_, x, S(30));
      calls_.cairo_stroke(cr_);
      x -= S(18) + S(20);
    }
  }

  void DrawValueAxis() {
    SetFont(calls_, cr_, S(12));
    calls_.cairo_set_line_width(cr_, std::max(1.0, S(1)));
    // The half step beyond the top keeps the last line when repeated adding leaves v slightly
    // above axis_.high.
    for (double v = axis_.low; v <= axis_.high + axis_.step / 2; v += axis_.step) {
      // The half pixel centres a one-pixel line on a pixel row; on a whole coordinate it would
      // blur over two rows.
      double y = std::round(Y(std::llround(v * 100))) + 0.5;
      SetColour(calls_, cr_, std::fabs(v - axis_.low) < axis_.step / 2 ? kAxis : kGrid);
      calls_.cairo_move_to(cr_, left_ - S(6), y);
      calls_.cairo_line_to(cr_, right_ + S(6), y);
      calls_.cairo_stroke(cr_);
      SetColour(calls_, cr_, kMuted);
      DrawText(calls_, cr_, Dollars(v, cents_), left_ - S(12), y + S(4), Align::kRight);
    }
  }

  void DrawDateAxis() {
    SetFont(calls_, cr_, S(12));
    std::vector<PeriodDate> dates;
    double widest = 0;
    for (const PeriodValues& p : periods_) {
      dates.push_back(DateOf(p.period, by_));
      widest = std::max(widest, TextWidth(calls_, cr_, LabelOf(dates.back(), by_, false).text));
    }
    // Pixels between neighbouring periods. A single period gets a huge value, so the finest rule
    // passes.
    double room = periods_.size() > 1 ? (right_ - left_) / static_cast<double>(periods_.size() - 1) : 1e9;
    double apart = (widest + S(16)) / room;  // periods between two labels at least
    std::vector<TickRule> rules = TickRules(by_);
    TickRule rule = rules.back();
    // Takes the first rule wide enough. With 365 days over 700 pixels, room is about 1.92; labels
    // 40 wide plus 16 of space need 29.1 periods, so two weeks (14) fail and one month (30.44) is
    // chosen.
    for (const TickRule& candidate : rules) {
      if (candidate.every * PeriodsPerUnit(candidate.unit, by_) >= apart) {
        rule = candidate;
        break;
      }
    }
    std::vector<size_t> ticks;
    for (size_t i = 0; i < dates.size(); ++i)
      if (OnTick(rule, dates[i], by_)) ticks.push_back(i);
    // The chosen boundaries may miss all the periods, as when daily values contain no 1st of a
    // month; the first period is then labelled so the axis still shows a date.
    if (ticks.empty()) ticks.push_back(0);

    bool monthsOnly = rule.unit == TickRule::kMonths || rule.unit == TickRule::kYears;
    std::string shownYear;
    calls_.cairo_set_line_width(cr_, std::max(1.0, S(1)));
    for (size_t i : ticks) {
      DateLabel label = LabelOf(dates[i], by_, monthsOnly);
      double x = std::round(X(i)) + 0.5;
      SetColour(calls_, cr_, kAxis);
      calls_.cairo_move_to(cr_, x, bottom_);
      calls_.cairo_line_to(cr_, x, bottom_ + S(5));
      calls_.cairo_stroke(cr_);
      SetColour(calls_, cr_, kMuted);
      DrawText(calls_, cr_, label.text, x, bottom_ + S(20), Align::kCentre);
      // shownYear starts empty, so the first tick shows its year.
      if (label.year != shownYear) {
        DrawText(calls_, cr_, label.year, x, bottom_ + S(36), Align::kCentre);
        shownYear = label.year;
      }
    }
  }

  // Adds points to the current path and leaves stroking or filling to the caller. A reversed trace
  // starts with a line instead of a move, so it continues from where the previous trace ended.
  void TracePath(int64_t PeriodValues::*value, bool reverse) {
    for (size_t k = 0; k < periods_.size(); ++k) {
      size_t i = reverse ? periods_.size() - 1 - k : k;
      double x = X(i), y = Y(periods_[i].*value);
      if (k == 0 && !reverse)
        calls_.cairo_move_to(cr_, x, y);
      else
        calls_.cairo_line_to(cr_, x, y);
    }
  }

  // The range between low and high value, lightly shaded.
  void DrawBand() {
    if (periods_.size() < 2) return;
    // Going out along the high values and back along the low ones makes a single closed outline to
    // fill.
    TracePath(&PeriodValues::highCents, false);
    TracePath(&PeriodValues::lowCents, true);
    calls_.cairo_close_path(cr_);
    SetColour(calls_, cr_, kHigh, 0.10);
    calls_.cairo_fill(cr_);
  }

  void DrawLine(int64_t PeriodValues::*value, Colour colour, double width) {
    SetColour(calls_, cr_, colour);
    calls_.cairo_set_line_width(cr_, S(width));
    calls_.cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    calls_.cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    // One period has no line, only the point drawn below.
    if (periods_.size() > 1) {
      TracePath(value, false);
      calls_.cairo_stroke(cr_);
    }
    // Points while there is room for them.
    if ((right_ - left_) / static_cast<double>(periods_.size()) >= S(14)) {
      for (size_t i = 0; i < periods_.size(); ++i) {
        // The stroke or fill before it has cleared the path; otherwise cairo would join the arc to
        // the previous point with a line.
        calls_.cairo_arc(cr_, X(i), Y(periods_[i].*value), S(width + 1), 0, 2 * M_PI);
        calls_.cairo_fill(cr_);
      }
    }
  }

  // The last values, beside the end of their lines, kept from overlapping.
  void DrawLatestValues() {
    const PeriodValues& last = periods_.back();
    double x = X(periods_.size() - 1);
    double high = Y(last.highCents), low = Y(last.lowCents);
    // The upper label stays the upper one (a low price list can pass the high).
    double& upper = high <= low ? high : low;
    // Both names refer to high and low themselves, so moving them below moves the labels.
    double& lower = high <= low ? low : high;
    double gap = S(16);
    if (lower - upper < gap) {
      // Spreads the labels evenly around their middle: at 200 and 206 with a gap of 16, the middle
      // 203 gives 195 and 211. The limit keeps the lower label from sinking beneath the plot's
      // bottom.
      double middle = std::min((upper + lower) / 2, bottom_ - gap / 2);
      upper = middle - gap / 2;
      lower = middle + gap / 2;
    }
    SetFont(calls_, cr_, S(12), true);
    for (auto [cents, y, colour] : {std::tuple{last.highCents, high, kHigh}, std::tuple{last.lowCents, low, kLow}}) {
      SetColour(calls_, cr_, colour);
      // The point uses the true position, not the shifted y, so only the text moves away from its
      // value.
      calls_.cairo_arc(cr_, x, Y(cents), S(4.5), 0, 2 * M_PI);
      calls_.cairo_fill(cr_);
      calls_.cairo_set_source_rgb(cr_, 1, 1, 1);
      calls_.cairo_arc(cr_, x, Y(cents), S(2), 0, 2 * M_PI);
      calls_.cairo_fill(cr_);
      SetColour(calls_, cr_, colour);
      DrawText(calls_, cr_, DollarLabel(cents), x + S(10), y + S(4), Align::kLeft);
    }
  }

  const CairoCalls& calls_;
  cairo_t* cr_;
  const std::vector<PeriodValues>& periods_;
  HistoryPeriod by_;
  const std::string& title_;
  int width_, height_;
  double scale_;
  double left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
  ValueAxis axis_;
  bool cents_ = false;
};

// Cairo may deliver the output in many pieces, so each is appended to the string passed as
// closure.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

}  // namespace

// Returns the finished image, or an empty string with the reason in failure.
std::string DrawHistoryChart(ChartFormat format, const std::vector<PeriodValues>& periods, HistoryPeriod by,
                             const std::string& title, int width, int height, std::string& failure) {
  if (periods.empty()) {
    failure = "no values to draw";
    return "";
  }
  // Without cairo the chart cannot be drawn: the loader says why.
  const CairoCalls* loaded = CairoLibrary(failure);
  if (loaded == nullptr) return "";
  const CairoCalls& cairo = *loaded;
  // Declared before the surface so that it is destroyed after it: an SVG surface may still write
  // here while being destroyed on an early return.
  std::string bytes;
  Surface surface(format == ChartFormat::kSvg
                      ? cairo.cairo_svg_surface_create_for_stream(AppendBytes, &bytes, width, height)
                      : cairo.cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
                  cairo.cairo_surface_destroy);
  // Sized in pixels, as a viewer or browser shows them.
  if (format == ChartFormat::kSvg)
    cairo.cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
  {
    // The inner block ends the context before the surface is written out and finished.
    Context cr(cairo.cairo_create(surface.get()), cairo.cairo_destroy);
    ChartPainter(cairo, cr.get(), periods, by, title, width, height).Paint();
    // Cairo keeps the first error on the context and ignores later drawing, so one check after
    // painting covers all the steps, including a surface that could not be created.
    if (cairo.cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
      failure = cairo.cairo_status_to_string(cairo.cairo_status(cr.get()));
      return "";
    }
  }
  cairo_status_t status = CAIRO_STATUS_SUCCESS;
  if (format == ChartFormat::kPng)
    status = cairo.cairo_surface_write_to_png_stream(surface.get(), AppendBytes, &bytes);
  // Finishing makes the SVG surface write its remaining bytes, so it must come before the last
  // status check and before bytes is returned.
  cairo.cairo_surface_finish(surface.get());
  if (status == CAIRO_STATUS_SUCCESS) status = cairo.cairo_surface_status(surface.get());
  if (status != CAIRO_STATUS_SUCCESS) {
    failure = cairo.cairo_status_to_string(status);
    return "";
  }
  return bytes;
}

// Returns an empty string on success and otherwise the reason. The chart is complete in memory
// before the file is touched, so a failed drawing leaves an existing file as it was.
std::string WriteHistoryChart(const std::string& path, ChartFormat format,
                              const std::vector<PeriodValues>& periods, HistoryPeriod by,
                              const std::string& title, int width, int height) {
  std::string failure;
  std::string bytes = DrawHistoryChart(format, periods, by, title, width, height, failure);
  if (!failure.empty()) return failure;

  // A chart can be drawn again from the history: replaced whole, unflushed.
  FileOutcome written = ReplaceWhole(path, bytes, Durability::kUnflushed);
  if (written.Ok()) return {};
  // A system error number is turned into its message; without one the outcome's own reason is
  // used.
  return written.error != 0 ? std::strerror(written.error) : written.reason;
}

// Works on whole cents without floating point: -123456 splits into 1234 and 56 and gives
// -$1,234.56.
std::string DollarLabel(int64_t cents) {
  // Negating as unsigned is defined even for the smallest int64_t, whose positive value does not
  // fit in the signed type.
  const uint64_t magnitude = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  const unsigned hundredths = static_cast<unsigned>(magnitude % 100);
  return WholeDollars(cents < 0, static_cast<long long>(magnitude / 100)) + "." +
         static_cast<char>('0' + hundredths / 10) + static_cast<char>('0' + hundredths % 10);
}

}  // namespace sw
