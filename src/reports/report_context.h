// What the report screens work on. Creating a report (the dialogue and the
// search over the card files) and the shelf of reports made (viewing and
// printing them) touch different parts of the program.
#pragma once

#include <functional>

#include "data/collection_limits.h"
#include "data/selection.h"
#include "data/userdefs_file.h"
#include "data/viewer_trust.h"
#include "platform/disk.h"
#include "platform/printer.h"
#include "platform/shell.h"
#include "screen/console.h"
#include "screen/ui.h"
#include "widgets/editor_flags.h"

namespace sw {

// Report creation and the search it runs.
struct ReportContext {
  Console& con;
  Ui& ui;
  DiskServices& disk;
  Printer& printer;
  const Selection& selection;  // the card type searched
  EditorFlags& editor;
  UserDefinables& defs;
  UserSettings& settings;  // the report file name counts on
  const CollectionLimits& limits;
  // Opened from a workspace: the pick lists offer no report keys of their own.
  bool fromWorkspace;
  std::function<void()> editManufacturers;  // ALT+E in the manufacturer list; may be empty
};

// Viewing and printing the reports made.
struct ReportShelfContext {
  Console& con;
  Ui& ui;
  DiskServices& disk;
  Printer& printer;
  Shell& shell;
  EditorFlags& editor;
  const UserSettings& settings;  // the report viewer
  ViewerTrust& viewerTrust;
  // The viewer was named by /VIEW= on this run's command line.
  bool viewerNamedOnCommandLine;
};

}  // namespace sw
