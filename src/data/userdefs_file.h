// The user-definables: the card types, manufacturers, user-field names and
// their pick-list values, the report settings, and the nine set memos, with
// the three text files that hold them (SW_USER.DAT, USERDEF1.DAT to
// USERDEF9.DAT, USERDEFS.MEM). Line numbers give the meaning; fixed-width
// entries are written with their trailing blanks; slots are never compacted.
#pragma once

#include <array>
#include <string>

#include "console/disk.h"

namespace sw {

inline constexpr int kCardTypeSlots = 40;
inline constexpr int kManufacturerSlots = 52;
inline constexpr int kWindowDataSlots = 40;
inline constexpr int kCardTypeWidth = 12;
inline constexpr int kManufacturerWidth = 12;
inline constexpr int kFieldNameWidth = 12;
inline constexpr int kWindowDataWidth = 10;
inline constexpr int kMemoWidth = 40;
inline constexpr int kSetCount = 9;

inline constexpr int kSettingsLines = 42;
inline constexpr int kSetFileLines = 175;
inline constexpr int kMemoLines = 9;

inline constexpr const char* kSettingsFile = "SW_USER.DAT";
inline constexpr const char* kMemoFile = "USERDEFS.MEM";

struct UserDefinables {
  // Entries numbered from 1 sit at index 0; each is padded to its width.
  std::array<std::string, kCardTypeSlots> cardTypes;
  std::array<std::string, kManufacturerSlots> manufacturers;
  // Held without trailing blanks.
  std::array<std::string, 3> fieldNames;
  std::array<std::array<std::string, kWindowDataSlots>, 3> windowData;
  std::string setFileName = "USERDEF1.DAT";

  UserDefinables();
};

struct UserSettings {
  std::string reportFileName;  // at most 12 characters
  std::string reportViewer;    // at most 8 characters
};

struct SetMemos {
  std::array<std::string, kSetCount> memos;  // 40 characters each
  SetMemos();
};

// The set file name of set n (1 to 9).
std::string SetFileName(int set);
// The set number of the current set: the 8th character of its file name.
int SetNumber(const UserDefinables& defs);

// Reads the 42 lines of SW_USER.DAT: the card types into `defs`, lines 1
// and 2 trimmed and cut into `settings`. A short file is the read-past-end
// failure.
void ReadSettingsFile(DiskServices& disk, UserDefinables& defs, UserSettings& settings);
// Reads the 175 lines of a set file and makes it the current set.
void ReadSetFile(DiskServices& disk, UserDefinables& defs, const std::string& fileName);
void WriteSettingsFile(DiskServices& disk, const UserDefinables& defs, const UserSettings& settings);
// Writes the current set to the file it was read from.
void WriteSetFile(DiskServices& disk, const UserDefinables& defs);
// SW_USER.DAT, then the current set file.
void SaveUserDefinables(DiskServices& disk, const UserDefinables& defs,
                        const UserSettings& settings);
void ReadMemos(DiskServices& disk, SetMemos& memos);
void WriteMemos(DiskServices& disk, const SetMemos& memos);

// The entry of a line: leading and trailing blanks removed, cut to the width.
std::string EntryOfLine(const std::string& line, size_t width);

}  // namespace sw
