// A report index and a report file of any bytes, listed, chosen and viewed
// or printed through ALT+P as the user would. Whatever the index says, the
// only command run is the viewer on a quoted SWREPORT.nnn of the collection.
#include <regex>
#include <string>

#include "app/contexts.h"
#include "data/report_file.h"
#include "fuzz_support.h"
#include "reports/report_viewing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the line and whether it is viewed or printed.
  const int line = data[0] & 0x3F;
  const bool view = (data[0] & 0x40) != 0;
  sw::fuzz::WriteScratchFile(sw::kReportIndexFile, data + 1, size - 1);
  sw::fuzz::WriteScratchFile("SWREPORT.001", data + 1, size - 1);
  sw::fuzz::FuzzProgram f;
  f.program.settings.reportViewer = "VIEW";
  try {
    for (const std::string& entry : sw::ReadReportIndex(f.disk)) sw::ReportNameOfIndexLine(entry);
  } catch (const sw::Failure&) {
  }
  std::string keys;
  for (int down = 0; down < line; ++down) keys += "{DOWN}";
  f.backend.AddKeys(keys + "{ENTER}" + (view ? "V" : "P "));
  try {
    sw::PrintViewReports(sw::ReportShelfContextOf(f.program));
  } catch (const sw::ProgramEnd&) {
  } catch (const sw::Failure&) {
  }
  static const std::regex kViewerCall("\\S+ '" + sw::fuzz::ScratchDirectory() +
                                      "/SWREPORT\\.[0-9]{3}'");
  for (const std::string& command : f.shell.commands)
    sw::fuzz::Require(std::regex_match(command, kViewerCall), "only the viewer on a report");
  return 0;
}
