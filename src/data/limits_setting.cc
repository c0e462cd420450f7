/*
 * Stores the choice of limits as one word on the first line of a small text file and reads it
 * back. Both directions share the same two word constants, so what is written is always understood
 * again. Reading ends in classic limits unless that word is MODERN.
 */
#include "data/limits_setting.h"

#include <vector>

#include "text/convert.h"
#include "platform/failure.h"

namespace sw {

namespace {

constexpr char kClassicWord[] = "CLASSIC";
constexpr char kModernWord[] = "MODERN";

std::string WarningFor(const std::string& problem) {
  return std::string(kLimitsFileName) + " " + problem + "; the classic limits apply.";
}

}  // namespace

LimitsSetting ReadLimitsSetting(DiskServices& disk) {
  if (!disk.FileExists(kLimitsFileName)) return {};
  std::vector<std::string> lines;
  try {
    lines = disk.ReadTextFile(kLimitsFileName);
  } catch (const Failure& failure) {
    return {LimitsKind::kClassic,
            WarningFor("cannot be read (failure " + std::to_string(failure.code()) + ")")};
  }
  // An empty file has no lines[0] to look at; its empty word matches neither constant and so ends
  // in the warning below.
  const std::string word = lines.empty() ? std::string() : UpperCase(Trim(lines[0]));
  if (word == kModernWord) return {LimitsKind::kModern, {}};
  if (word == kClassicWord) return {};
  return {LimitsKind::kClassic, WarningFor("does not say CLASSIC or MODERN")};
}

void WriteLimitsSetting(DiskServices& disk, LimitsKind kind) {
  disk.WriteTextFile(kLimitsFileName,
                     {kind == LimitsKind::kModern ? kModernWord : kClassicWord,
                      "The collection's limits: CLASSIC or MODERN (see stackwise limits)."});
}

}  // namespace sw
