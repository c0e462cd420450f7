// The settings file and a user-definable set of any bytes. What is read must
// survive being written and read again unchanged: entries keep their slots
// and every later line keeps its meaning.
#include "data/userdefs_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sw::fuzz::WriteScratchFile(sw::kSettingsFile, data, size);
  sw::fuzz::WriteScratchFile("USERDEF1.DAT", data, size);
  sw::DiskServices disk(sw::fuzz::ScratchDirectory());
  sw::UserDefinables defs;
  sw::UserSettings settings;
  try {
    sw::ReadSettingsFile(disk, defs, settings);
  } catch (const sw::Failure&) {  // shorter than its layout
  }
  try {
    sw::ReadSetFile(disk, defs, "USERDEF1.DAT");
  } catch (const sw::Failure&) {
  }
  sw::SaveUserDefinables(disk, defs, settings);
  sw::UserDefinables again;
  sw::UserSettings againSettings;
  sw::ReadSettingsFile(disk, again, againSettings);
  sw::ReadSetFile(disk, again, "USERDEF1.DAT");
  sw::fuzz::Require(again.cardTypes == defs.cardTypes, "card types read back");
  sw::fuzz::Require(again.manufacturers == defs.manufacturers, "manufacturers read back");
  sw::fuzz::Require(again.fieldNames == defs.fieldNames, "field names read back");
  sw::fuzz::Require(again.windowData == defs.windowData, "window data read back");
  sw::fuzz::Require(againSettings.reportFileName == settings.reportFileName &&
                        againSettings.reportViewer == settings.reportViewer,
                    "settings read back");
  return 0;
}
