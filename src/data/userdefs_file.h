// The user-definables: the card types, manufacturers, user-field names and
// their pick-list values, the report settings, and the nine set memos, with
// the three text files that hold them (SW_USER.DAT, USERDEF1.DAT to
// USERDEF9.DAT, USERDEFS.MEM). Line numbers give the meaning; fixed-width
// entries are written with their trailing blanks; slots are never compacted.
// Every operation reads or writes its file whole; failures go to the disk's
// failure handler (a file shorter than its layout is kReadPastEnd).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/disk.h"

namespace sw {

inline constexpr int kCardTypeSlots = 40;
inline constexpr int kManufacturerSlots = 52;
inline constexpr int kWindowDataSlots = 40;
inline constexpr int kUserFieldCount = 3;
inline constexpr int kCardTypeWidth = 12;
inline constexpr int kManufacturerWidth = 12;
inline constexpr int kFieldNameWidth = 12;
inline constexpr int kWindowDataWidth = 10;
inline constexpr int kReportFileNameWidth = 12;
inline constexpr int kReportViewerWidth = 8;
inline constexpr int kMemoWidth = 40;
inline constexpr int kSetCount = 9;

inline constexpr int kSettingsLines = 42;
inline constexpr int kSetFileLines = 175;
inline constexpr int kMemoLines = 9;

inline constexpr const char* kSettingsFile = "SW_USER.DAT";
inline constexpr const char* kMemoFile = "USERDEFS.MEM";

// The vocabulary of the run: the card types (common to all sets) and the
// current set. Entry n of a list sits at index n - 1, padded to its width;
// a slot of blanks only is empty.
struct UserDefinables {
  std::array<std::string, kCardTypeSlots> cardTypes;
  std::array<std::string, kManufacturerSlots> manufacturers;
  // Held without trailing blanks.
  std::array<std::string, kUserFieldCount> fieldNames;
  std::array<std::array<std::string, kWindowDataSlots>, kUserFieldCount> windowData;
  // The file the current set was read from and is written back to; its 8th
  // character is the set number.
  std::string setFileName = "USERDEF1.DAT";
  // The lines of SW_USER.DAT and of the set file as they were read (or
  // last written): a file whose lines did not change is not written again,
  // so hand edits made meanwhile stay and a read-only disk is never asked.
  std::vector<std::string> settingsLinesRead, setLinesRead;

  UserDefinables();
};

struct UserSettings {
  std::string reportFileName;  // at most 12 characters, e.g. "SWREPORT.000"
  std::string reportViewer;    // at most 8 characters, usually "VIEW"
};

// The report viewer's name without trailing blanks: the command that shows
// a report file.
std::string ReportViewerCommand(const UserSettings& settings);

struct SetMemos {
  std::array<std::string, kSetCount> memos;  // memo n at index n - 1, 40 characters
  SetMemos();
};

// "USERDEF1.DAT" to "USERDEF9.DAT" for set 1 to 9.
std::string SetFileName(int set);
// The number of the current set: the 8th character of `setFileName`.
int SetNumber(const UserDefinables& defs);

// Called once lines 1 and 2 of SW_USER.DAT have been taken into the
// settings, before the card types: the place to apply /0 and /VIEW=.
using SettingsSwitches = std::function<void(UserSettings& settings)>;

// Reads the 42 lines of SW_USER.DAT: lines 1 and 2 trimmed and cut into
// `settings`, lines 3 to 42 into the card-type slots. Nothing changes in
// memory unless the whole file was read.
void ReadSettingsFile(DiskServices& disk, UserDefinables& defs, UserSettings& settings,
                      const SettingsSwitches& applySwitches = {});
// Reads the 175 lines of a set file and makes it the current set. Nothing
// changes in memory unless the whole file was read.
void ReadSetFile(DiskServices& disk, UserDefinables& defs, const std::string& fileName);
// Creates or replaces SW_USER.DAT with its 42 lines, unless they are the
// lines read.
void WriteSettingsFile(DiskServices& disk, UserDefinables& defs, const UserSettings& settings);
// Creates or replaces the file named by `setFileName` with its 175 lines,
// unless they are the lines read.
void WriteSetFile(DiskServices& disk, UserDefinables& defs);
// SW_USER.DAT, then the current set file.
void SaveUserDefinables(DiskServices& disk, UserDefinables& defs, const UserSettings& settings);
// The 9 lines of USERDEFS.MEM, each whole (leading blanks kept) into its
// 40-character slot.
void ReadMemos(DiskServices& disk, SetMemos& memos);

// The words for a file of fewer lines than its layout: "too short (5 of 9
// lines)".
std::string TooShort(size_t lines, int needed);
// The number of lines of a file shorter than its layout of `needed` lines,
// or -1 when it has them all.
int ShortLayout(DiskServices& disk, const std::string& name, int needed);
void WriteMemos(DiskServices& disk, const SetMemos& memos);

}  // namespace sw
