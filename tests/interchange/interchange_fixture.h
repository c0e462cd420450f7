// A collection directory for the command tests: the default user-definables
// and data files made in code, and a way to run a command on it and keep
// what it printed.
#pragma once

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console/convert.h"
#include "console/directory_lock.h"
#include "data/card_file.h"
#include "data/set_file.h"
#include "interchange/commands.h"
#include "test_program.h"

namespace sw::test {

struct CommandResult {
  int status = 0;
  std::string out, err;
};

inline CardRecord MakeCard(const std::string& maker, int number, const std::string& initial,
                           const std::string& lastName, int quantity, double low, double high,
                           std::array<std::string, 3> fields = {"", "", ""}) {
  CardRecord card;
  card.manufacturer = FixedText(maker, 12);
  card.number = static_cast<int16_t>(number);
  card.initial = FixedText(initial, 2);
  card.lastName = FixedText(lastName, 16);
  card.quantity = static_cast<int16_t>(quantity);
  card.lowValue = low;
  card.highValue = high;
  for (size_t f = 0; f < 3; ++f) card.userFields[f] = FixedText(fields[f], 10);
  return card;
}

inline SetRecord MakeSet(const std::string& maker, const std::string& year, const std::string& note,
                         const std::string& first, const std::string& last, int quantity, double low,
                         double high) {
  SetRecord set;
  set.manufacturer = FixedText(maker, 12);
  set.year = FixedText(year, 4);
  set.note = FixedText(note, 13);
  set.firstNumber = first;
  set.lastNumber = last;
  set.quantity = static_cast<int16_t>(quantity);
  set.lowValue = low;
  set.highValue = high;
  return set;
}

template <typename Record>
std::string Bytes(const std::vector<Record>& records) {
  std::string bytes;
  for (const auto& record : records) {
    auto encoded = record.Encode();
    bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
  }
  return bytes;
}

struct Collection {
  Collection() {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(STACKWISE_SHARE_DIR) + "/defaults"))
      std::filesystem::copy_file(entry.path(), dir.File(entry.path().filename().string()));
  }

  CommandResult Run(std::vector<std::string> args) const {
    std::ostringstream out, err;
    CommandResult result;
    result.status = interchange::RunCommand(args, interchange::CommandIo{dir.path(), out, err});
    result.out = out.str();
    result.err = err.str();
    return result;
  }

  // Every file of the directory with its bytes, but for the lock file that
  // any program working in it leaves.
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      std::string name = entry.path().filename().string();
      if (name != kLockFileName) files[name] = dir.Read(name);
    }
    return files;
  }

  TempDir dir;
};

}  // namespace sw::test
