#include "data/userdefs_file.h"

#include <vector>

#include "console/convert.h"
#include "console/failure.h"

namespace sw {

namespace {

// The lines of a text file, at least `needed` of them: a shorter file is
// the read-past-end failure.
std::vector<std::string> ReadLayout(DiskServices& disk, const std::string& name, size_t needed) {
  std::vector<std::string> lines = disk.ReadTextFile(name);
  while (lines.size() < needed) {
    disk.Fail(kReadPastEnd);
    lines = disk.ReadTextFile(name);
  }
  return lines;
}

std::string Blanks(int width) { return std::string(static_cast<size_t>(width), ' '); }

}  // namespace

UserDefinables::UserDefinables() {
  cardTypes.fill(Blanks(kCardTypeWidth));
  manufacturers.fill(Blanks(kManufacturerWidth));
  for (auto& list : windowData) list.fill(Blanks(kWindowDataWidth));
}

SetMemos::SetMemos() { memos.fill(Blanks(kMemoWidth)); }

std::string SetFileName(int set) { return "USERDEF" + std::to_string(set) + ".DAT"; }

int SetNumber(const UserDefinables& defs) {
  if (defs.setFileName.size() < 8) return 1;
  char digit = defs.setFileName[7];
  return digit >= '1' && digit <= '9' ? digit - '0' : 1;
}

std::string EntryOfLine(const std::string& line, size_t width) {
  return Trim(line).substr(0, width);
}

void ReadSettingsFile(DiskServices& disk, UserDefinables& defs, UserSettings& settings) {
  std::vector<std::string> lines = ReadLayout(disk, kSettingsFile, kSettingsLines);
  settings.reportFileName = TrimRight(lines[0]).substr(0, 12);
  settings.reportViewer = TrimRight(lines[1]).substr(0, 8);
  for (int i = 0; i < kCardTypeSlots; ++i)
    defs.cardTypes[i] = FixedText(EntryOfLine(lines[2 + i], kCardTypeWidth), kCardTypeWidth);
}

void ReadSetFile(DiskServices& disk, UserDefinables& defs, const std::string& fileName) {
  std::vector<std::string> lines = ReadLayout(disk, fileName, kSetFileLines);
  size_t at = 0;
  for (auto& name : defs.fieldNames) name = TrimRight(EntryOfLine(lines[at++], kFieldNameWidth));
  for (auto& maker : defs.manufacturers)
    maker = FixedText(EntryOfLine(lines[at++], kManufacturerWidth), kManufacturerWidth);
  for (auto& list : defs.windowData)
    for (auto& value : list)
      value = FixedText(EntryOfLine(lines[at++], kWindowDataWidth), kWindowDataWidth);
  defs.setFileName = UpperCase(fileName);
}

void WriteSettingsFile(DiskServices& disk, const UserDefinables& defs, const UserSettings& settings) {
  std::vector<std::string> lines;
  lines.reserve(kSettingsLines);
  lines.push_back(settings.reportFileName);
  lines.push_back(settings.reportViewer);
  for (const auto& type : defs.cardTypes) lines.push_back(FixedText(type, kCardTypeWidth));
  disk.WriteTextFile(kSettingsFile, lines);
}

void WriteSetFile(DiskServices& disk, const UserDefinables& defs) {
  std::vector<std::string> lines;
  lines.reserve(kSetFileLines);
  for (const auto& name : defs.fieldNames) lines.push_back(name);
  for (const auto& maker : defs.manufacturers) lines.push_back(FixedText(maker, kManufacturerWidth));
  for (const auto& list : defs.windowData)
    for (const auto& value : list) lines.push_back(FixedText(value, kWindowDataWidth));
  disk.WriteTextFile(defs.setFileName, lines);
}

void SaveUserDefinables(DiskServices& disk, const UserDefinables& defs,
                        const UserSettings& settings) {
  WriteSettingsFile(disk, defs, settings);
  WriteSetFile(disk, defs);
}

void ReadMemos(DiskServices& disk, SetMemos& memos) {
  std::vector<std::string> lines = ReadLayout(disk, kMemoFile, kMemoLines);
  for (int i = 0; i < kSetCount; ++i) memos.memos[i] = FixedText(lines[i], kMemoWidth);
}

void WriteMemos(DiskServices& disk, const SetMemos& memos) {
  std::vector<std::string> lines;
  for (const auto& memo : memos.memos) lines.push_back(FixedText(memo, kMemoWidth));
  disk.WriteTextFile(kMemoFile, lines);
}

}  // namespace sw
