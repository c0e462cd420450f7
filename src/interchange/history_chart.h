// The value chart: high and low value of each period as two lines over a
// date axis, dollars on the other axis, the latest values labelled. Drawn
// with cairo (platform/cairo_calls.h, loaded the first time a chart is
// drawn) as an SVG or PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interchange/value_history_report.h"

namespace sw {

enum class ChartFormat { kSvg, kPng };

// Draws the chart of the periods (at least one) under the title and writes
// it to a file, replacing it. Returns why it could not be written (or
// drawn: cairo that cannot be loaded gives the loader's reason), or an
// empty text when it was.
std::string WriteHistoryChart(const std::string& path, ChartFormat format,
                              const std::vector<PeriodValues>& periods, HistoryPeriod by,
                              const std::string& title, int width, int height);

// The same chart's bytes (an SVG document or a PNG image); empty, with the
// reason in `failure`, when it cannot be drawn.
std::string DrawHistoryChart(ChartFormat format, const std::vector<PeriodValues>& periods, HistoryPeriod by,
                             const std::string& title, int width, int height, std::string& failure);

// A latest value as the chart labels it, from its whole cents:
// "$1,234.05", "-$0.29".
std::string DollarLabel(int64_t cents);

}  // namespace sw
