// The collection's choice of limits, kept in SWLIMITS.DAT beside
// SW_USER.DAT so that the collection carries it to any machine. Line 1 is
// CLASSIC or MODERN; line 2 says what the file is for. No file means
// classic limits.
#pragma once

#include <string>

#include "platform/disk.h"
#include "data/collection_limits.h"

namespace sw {

inline constexpr char kLimitsFileName[] = "SWLIMITS.DAT";

struct LimitsSetting {
  LimitsKind kind = LimitsKind::kClassic;
  // Empty, or why the file was not understood (classic limits then apply),
  // in one line of plain words for the caller to show.
  std::string warning;
};

// Reads the setting. A missing file is classic without a warning; a file
// that cannot be read, or whose first line is neither CLASSIC nor MODERN
// (blanks and letter case aside), is classic with a warning. Read before a
// failure handler is installed on `disk`, or its failures go to the handler.
LimitsSetting ReadLimitsSetting(DiskServices& disk);

// Writes the setting through the disk's safe text-file write (the new file
// reaches the disk before it replaces the old). Failures go to the disk's
// handler, or throw Failure when it has none.
void WriteLimitsSetting(DiskServices& disk, LimitsKind kind);

}  // namespace sw
