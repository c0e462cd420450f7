// The records the tests build in code, one maker per kind of record, and
// the bytes of a data file holding them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "text/convert.h"
#include "data/card_file.h"
#include "data/set_file.h"

namespace sw::test {

// A TOPPS card with the fields the workspace tests look at.
inline CardRecord Card(int number, const std::string& lastName = "Player", int quantity = 1,
                       double high = 2, double low = 1) {
  CardRecord card;
  card.manufacturer = FixedText("TOPPS", 12);
  card.number = static_cast<int16_t>(number);
  card.lastName = FixedText(lastName, 16);
  card.quantity = static_cast<int16_t>(quantity);
  card.lowValue = low;
  card.highValue = high;
  return card;
}

// A card with every field given, as the report and command tests need them.
inline CardRecord Card(const std::string& maker, int number, const std::string& initial,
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

// A set; the card numbers are right-justified as the set form stores them.
inline SetRecord MakeSet(const std::string& year, int quantity, double high,
                         const std::string& first = "1", const std::string& last = "660",
                         const std::string& manufacturer = "TOPPS", double low = 0,
                         const std::string& note = "") {
  SetRecord set;
  set.manufacturer = FixedText(manufacturer, 12);
  set.year = FixedText(year, 4);
  set.note = FixedText(note, 13);
  set.firstNumber = std::string(3 - first.size(), ' ') + first;
  set.lastNumber = std::string(3 - last.size(), ' ') + last;
  set.quantity = static_cast<int16_t>(quantity);
  set.lowValue = low;
  set.highValue = high;
  return set;
}

// The bytes of a card file or a set file of these records.
template <class Record>
std::string BytesOf(const std::vector<Record>& records) {
  std::string bytes;
  for (const auto& record : records) {
    auto encoded = record.Encode();
    bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
  }
  return bytes;
}
inline std::string FileOf(const std::vector<CardRecord>& cards) { return BytesOf(cards); }
inline std::string FileOf(const std::vector<SetRecord>& sets) { return BytesOf(sets); }

// The whole records of a data file's bytes.
template <class Record>
std::vector<Record> RecordsOf(const std::string& bytes) {
  constexpr size_t kBytes = sizeof(decltype(std::declval<Record>().Encode()));
  std::vector<Record> records;
  for (size_t at = 0; at + kBytes <= bytes.size(); at += kBytes)
    records.push_back(Record::Decode(reinterpret_cast<const uint8_t*>(bytes.data() + at)));
  return records;
}

}  // namespace sw::test
