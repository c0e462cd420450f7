// Pieces the reliability tests share: small tables of cards and sets made
// in code, their file bytes, and a look at what a directory holds.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "text/convert.h"
#include "data/card_file.h"
#include "data/set_file.h"
#include "records.h"

namespace sw::test {

// `count` cards that differ from those of another `variant`.
inline std::vector<CardRecord> SomeCards(int count, int variant) {
  std::vector<CardRecord> cards(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    CardRecord& card = cards[static_cast<size_t>(i)];
    card.manufacturer = FixedText(variant % 2 ? "TOPPS" : "FLEER", 12);
    card.number = static_cast<int16_t>(i + 1);
    card.lastName = FixedText("Player" + std::to_string(variant * 100 + i), 16);
    card.quantity = static_cast<int16_t>((i + variant) % 100);
    card.highValue = 0.25 * (i + 1) + variant;
  }
  return cards;
}

inline std::vector<SetRecord> SomeSets(int count, int variant) {
  std::vector<SetRecord> sets(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    SetRecord& set = sets[static_cast<size_t>(i)];
    set.manufacturer = FixedText("TOPPS", 12);
    set.year = FixedText(std::to_string(1950 + i % 43), 4);
    set.note = FixedText("v" + std::to_string(variant) + " #" + std::to_string(i), 13);
    set.lastNumber = "660";
    set.quantity = static_cast<int16_t>((i + variant) % 100);
    set.highValue = 10.0 * variant + i;
  }
  return sets;
}


// The names in a directory.
inline std::set<std::string> NamesIn(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.insert(entry.path().filename().string());
  return names;
}

}  // namespace sw::test
