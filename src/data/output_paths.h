// Where an output the user names may go: export -o, reprice --unmatched,
// checklist export, the page, the charts of the history, the printer file
// and the printer's PDFs are never written onto one of the collection's
// own files.
#pragma once

#include <string>
#include <string_view>

namespace sw {

// True for the name (any letter case) of a file the collection keeps: its
// data files and their checklists, settings and user-definables, limits,
// value history and its journal, lock, reports and their index, and the
// program's temporaries.
bool IsCollectionFileName(std::string_view name);

// Why an output may not go to `path` (a path as the user gave it, relative
// to the current directory) while the collection is in `directory`: it
// names one of the collection's files, by name in the collection's folder
// or as another name (a hard link) of one. Empty when it may.
std::string RefusedOutput(const std::string& path, const std::string& directory);

}  // namespace sw
