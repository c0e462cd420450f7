/*
 * Turns fixed-layout text files into memory and back as whole lists of lines, where position alone
 * tells what a line means. Reads pass through ReadLayout, which hands over lines only when there
 * are enough, and then fill the entries in file order; writes rebuild that same order. After a
 * settings or set read the rebuilt lines are kept in UserDefinables, and the matching write
 * compares against them before touching the disk. Memos keep no such copy, so each WriteMemos call
 * writes.
 */
#include "data/userdefs_file.h"

#include <vector>

#include "text/convert.h"
#include "platform/failure.h"

namespace sw {

namespace {

using Lines = std::vector<std::string>;

// The lines of a file of a fixed layout. A shorter file is the read-past-end
// failure; when the handler asks for a retry the file is read again.
// `takeEarly` sees each reading before its length is checked.
Lines ReadLayout(DiskServices& disk, const std::string& name, int needed,
                 const std::function<void(const Lines&)>& takeEarly = {}) {
  while (true) {
    Lines lines = disk.ReadTextFile(name);
    if (takeEarly) takeEarly(lines);
    if (lines.size() >= static_cast<size_t>(needed)) return lines;
    // When this returns, the loop reads again, so takeEarly may run several times and has to
    // overwrite what it took before.
    disk.FailOn(kReadPastEnd, name, TooShort(lines.size(), needed));
  }
}

// A line as a text entry: without its outer blanks, cut to the width, and
// without the blanks the cut may leave at its end.
std::string TextEntry(const std::string& line, int width) {
  // With width 8, "MY VIEW ER" is cut to "MY VIEW " and ends as "MY VIEW".
  return TrimRight(Trim(line).substr(0, static_cast<size_t>(width)));
}

// A line as a fixed-width slot: without its outer blanks, cut or padded.
std::string SlotEntry(const std::string& line, int width) {
  return FixedText(Trim(line), static_cast<size_t>(width));
}

// Moves `next` on by N, so calls must follow the file's order; the index is unchecked and relies
// on ReadLayout's length test.
template <size_t N>
void TakeSlots(const Lines& lines, size_t& next, std::array<std::string, N>& slots, int width) {
  for (auto& slot : slots) slot = SlotEntry(lines[next++], width);
}

template <size_t N>
void PutSlots(Lines& lines, const std::array<std::string, N>& slots, int width) {
  for (const auto& slot : slots) lines.push_back(FixedText(slot, static_cast<size_t>(width)));
}

std::string Blanks(int width) { return std::string(static_cast<size_t>(width), ' '); }

}  // namespace

std::string TooShort(size_t lines, int needed) {
  return "too short (" + std::to_string(lines) + " of " + std::to_string(needed) + " lines)";
}

int ShortLayout(DiskServices& disk, const std::string& name, int needed) {
  size_t lines = disk.ReadTextFile(name).size();
  return lines >= static_cast<size_t>(needed) ? -1 : static_cast<int>(lines);
}

UserDefinables::UserDefinables() {
  cardTypes.fill(Blanks(kCardTypeWidth));
  manufacturers.fill(Blanks(kManufacturerWidth));
  for (auto& list : windowData) list.fill(Blanks(kWindowDataWidth));
}

SetMemos::SetMemos() { memos.fill(Blanks(kMemoWidth)); }

std::string ReportViewerCommand(const UserSettings& settings) {
  return TrimRight(settings.reportViewer);
}

std::string SetFileName(int set) { return "USERDEF" + std::to_string(set) + ".DAT"; }

int SetNumber(const UserDefinables& defs) {
  // "USERDEF3.DAT" has '3' at index 7 and gives 3; a shorter name, or a character outside 1 to 9
  // there, gives set 1.
  if (defs.setFileName.size() < 8) return 1;
  char digit = defs.setFileName[7];
  return digit >= '1' && digit <= '9' ? digit - '0' : 1;
}

namespace {

// Gives 2 + 40 = 42 lines, in the order ReadSettingsFile takes them; the two must change together.
Lines SettingsLines(const UserDefinables& defs, const UserSettings& settings) {
  Lines lines{settings.reportFileName, settings.reportViewer};
  PutSlots(lines, defs.cardTypes, kCardTypeWidth);
  return lines;
}

// Gives 3 + 52 + 3 * 40 = 175 lines, in ReadSetFile's order.
Lines SetLines(const UserDefinables& defs) {
  Lines lines(defs.fieldNames.begin(), defs.fieldNames.end());
  PutSlots(lines, defs.manufacturers, kManufacturerWidth);
  for (const auto& list : defs.windowData) PutSlots(lines, list, kWindowDataWidth);
  return lines;
}

}  // namespace

void ReadSettingsFile(DiskServices& disk, UserDefinables& defs, UserSettings& settings,
                      const SettingsSwitches& applySwitches) {
  UserSettings taken;
  UserSettings asRead;
  Lines lines = ReadLayout(disk, kSettingsFile, kSettingsLines, [&](const Lines& read) {
    if (read.size() < 2) return;
    taken.reportFileName = TextEntry(read[0], kReportFileNameWidth);
    taken.reportViewer = TextEntry(read[1], kReportViewerWidth);
    // Copied before the switches act, so a value they change differs from the kept lines and the
    // next save writes it.
    asRead = taken;
    if (applySwitches) applySwitches(taken);
  });
  size_t next = 2;
  TakeSlots(lines, next, defs.cardTypes, kCardTypeWidth);
  settings = std::move(taken);
  // Built from the trimmed and padded entries, not the raw lines, so odd spacing in the file does
  // not count as a change.
  defs.settingsLinesRead = SettingsLines(defs, asRead);
}

void ReadSetFile(DiskServices& disk, UserDefinables& defs, const std::string& fileName) {
  Lines lines = ReadLayout(disk, fileName, kSetFileLines);
  size_t next = 0;
  for (auto& name : defs.fieldNames) name = TextEntry(lines[next++], kFieldNameWidth);
  TakeSlots(lines, next, defs.manufacturers, kManufacturerWidth);
  for (auto& list : defs.windowData) TakeSlots(lines, next, list, kWindowDataWidth);
  defs.setFileName = UpperCase(fileName);
  defs.setLinesRead = SetLines(defs);
}

void WriteSettingsFile(DiskServices& disk, UserDefinables& defs, const UserSettings& settings) {
  Lines lines = SettingsLines(defs, settings);
  if (lines == defs.settingsLinesRead) return;
  disk.WriteTextFile(kSettingsFile, lines);
  // Reached only after the write: if that throws, the old lines stay and a later save tries again.
  defs.settingsLinesRead = std::move(lines);
}

void WriteSetFile(DiskServices& disk, UserDefinables& defs) {
  Lines lines = SetLines(defs);
  if (lines == defs.setLinesRead) return;
  disk.WriteTextFile(defs.setFileName, lines);
  defs.setLinesRead = std::move(lines);
}

void SaveUserDefinables(DiskServices& disk, UserDefinables& defs, const UserSettings& settings) {
  WriteSettingsFile(disk, defs, settings);
  WriteSetFile(disk, defs);
}

void ReadMemos(DiskServices& disk, SetMemos& memos) {
  Lines lines = ReadLayout(disk, kMemoFile, kMemoLines);
  // Lines past the ninth are ignored, and WriteMemos does not put them back.
  for (size_t i = 0; i < memos.memos.size(); ++i)
    memos.memos[i] = FixedText(lines[i], kMemoWidth);
}

void WriteMemos(DiskServices& disk, const SetMemos& memos) {
  Lines lines;
  PutSlots(lines, memos.memos, kMemoWidth);
  disk.WriteTextFile(kMemoFile, lines);
}

}  // namespace sw
