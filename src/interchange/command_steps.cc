#include "interchange/command_steps.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

namespace sw::interchange {

bool ReadVocabularyFor(const char* command, DiskServices& disk, const CommandIo& io, VocabularyHint hint,
                       Vocabulary& vocabulary) {
  try {
    vocabulary = ReadVocabulary(disk);
    return true;
  } catch (const Failure& failure) {
    io.err << "stackwise " << command << ": the user-definables cannot be read (" << FailureWords(failure.code())
           << ")" << (hint == VocabularyHint::kInit ? "; run 'stackwise --init' in a new collection" : "") << "\n";
    return false;
  }
}

bool SelectTypeCode(const char* command, const Vocabulary& vocabulary, const std::string& typed,
                    const CommandIo& io, std::string& code) {
  code = vocabulary.CodeOfCardType(typed);
  if (typed.empty() || !code.empty()) return true;
  io.err << "stackwise " << command << ": card type '" << typed << "' is not in the card-type list\n";
  return false;
}

std::optional<DirectoryLock> LockCollection(const std::string& directory, std::ostream& err) {
  DirectoryLock lock = DirectoryLock::Acquire(directory);
  if (lock.MayProceed()) return lock;
  err << lock.Message() << "\n";
  return std::nullopt;
}

bool WriteWholeFile(const char* command, const std::string& path, const std::string& text,
                    const CommandIo& io) {
  std::string temporary = path + ".tmp";
  bool written = false;
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    written = static_cast<bool>(file.flush());
  }
  if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  std::remove(temporary.c_str());
  io.err << "stackwise " << command << ": " << path << ": cannot be written\n";
  return false;
}

bool ReadTableFile(const char* command, const std::string& path, const CommandIo& io, std::istream* input,
                   std::string& text) {
  if (path == "-") {
    std::istream& in = input ? *input : std::cin;
    text.assign(std::istreambuf_iterator<char>(in), {});
    return true;
  }
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (file) {
    text.resize(static_cast<size_t>(file.tellg()));
    file.seekg(0);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
  }
  if (!file) {
    io.err << "stackwise " << command << ": " << path << ": cannot be read\n";
    return false;
  }
  return true;
}

bool MayWriteRows(bool dryRun, bool partial, int refused, std::ostream& out) {
  if (dryRun) {
    out << "Nothing written (--dry-run).\n";
    return false;
  }
  if (refused == 0 || partial) return true;
  out << "Nothing written: " << refused << (refused == 1 ? " row" : " rows")
      << " refused (--partial imports the others).\n";
  return false;
}

bool SaveDataFiles(const char* command, DiskServices& disk,
                   const std::vector<std::pair<std::string, std::string>>& files,
                   const std::vector<FileValues>& written, const CommandIo& io) {
  try {
    disk.ReplaceFiles(files);
  } catch (const Failure& failure) {
    io.err << "stackwise " << command << ": the files cannot be written (" << FailureWords(failure.code()) << ")\n";
    return false;
  }
  RecordWrittenFiles(io.directory, written, command, io.err);
  return true;
}

}  // namespace sw::interchange
