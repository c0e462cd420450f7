#include "data/card_file.h"

#include <cstring>

#include "console/convert.h"
#include "console/failure.h"
#include "console/ui.h"
#include "data/quicksort.h"

namespace sw {

namespace {

void PutText(uint8_t* at, const std::string& text, size_t width) {
  std::string fixed = FixedText(text, width);
  std::memcpy(at, fixed.data(), width);
}

std::string GetText(const uint8_t* at, size_t width) {
  return std::string(reinterpret_cast<const char*>(at), width);
}

void PutInt16(uint8_t* at, int16_t value) {
  auto v = static_cast<uint16_t>(value);
  at[0] = static_cast<uint8_t>(v & 0xff);
  at[1] = static_cast<uint8_t>(v >> 8);
}

int16_t GetInt16(const uint8_t* at) {
  return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
}

void PutDouble(uint8_t* at, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

double GetDouble(const uint8_t* at) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(at[i]) << (8 * i);
  double value;
  std::memcpy(&value, &bits, 8);
  return value;
}

}  // namespace

std::array<uint8_t, kCardRecordBytes> CardRecord::Encode() const {
  std::array<uint8_t, kCardRecordBytes> bytes{};
  PutText(&bytes[0], manufacturer, 12);
  PutInt16(&bytes[12], number);
  PutText(&bytes[14], initial, 2);
  PutText(&bytes[16], lastName, 16);
  PutInt16(&bytes[32], quantity);
  PutDouble(&bytes[34], lowValue);
  PutDouble(&bytes[42], highValue);
  for (int f = 0; f < 3; ++f) PutText(&bytes[50 + 10 * f], userFields[f], 10);
  return bytes;
}

CardRecord CardRecord::Decode(const uint8_t* bytes) {
  CardRecord card;
  card.manufacturer = GetText(bytes, 12);
  card.number = GetInt16(bytes + 12);
  card.initial = GetText(bytes + 14, 2);
  card.lastName = GetText(bytes + 16, 16);
  card.quantity = GetInt16(bytes + 32);
  card.lowValue = GetDouble(bytes + 34);
  card.highValue = GetDouble(bytes + 42);
  for (int f = 0; f < 3; ++f) card.userFields[f] = GetText(bytes + 50 + 10 * f, 10);
  return card;
}

double CardTable::ComputeTotal() const {
  double total = 0;
  for (const auto& card : cards) total += card.quantity * card.highValue;
  return total;
}

void OpenCardFile(Ui& ui, DiskServices& disk, CardTable& table, const std::string& fileName) {
  table.Clear();
  disk.OpenRecordFile(fileName, 1, kCardRecordBytes);
  int64_t count = disk.FileLength(1) / kCardRecordBytes;
  if (count > kCardCapacity) {
    Console& con = ui.console();
    con.SetColor(7, 0);
    con.ClearScreen();
    disk.CloseAll();
    con.PrintLine("Inappropriate file access.");
    throw OversizedDataFile();
  }
  table.current = 1;
  if (count > 0) LoadCards(ui, disk, table, static_cast<int>(count));
}

void LoadCards(Ui& ui, DiskServices& disk, CardTable& table, int count) {
  Console& con = ui.console();
  int status = ui.Scheme().statusBackground;
  ui.ClearRow24(15, status);
  bool bar = count > 20;
  int step = count / 20;
  int blocks = 0;
  if (bar) {
    con.SetColor(31, status);
    con.Locate(23, 25);
    con.Print("         Reading data...       ");
    con.SetColor(15, status);
    con.Locate(24, 25);
    con.Print("   0% " + std::string(20, static_cast<char>(176)) + " 100%");
  }
  uint8_t bytes[kCardRecordBytes];
  double total = 0;
  table.cards.clear();
  for (int a = 1; a <= count; ++a) {
    if (bar && a % step == 0 && blocks < 20) {
      ++blocks;
      con.SetColor(14, status);
      con.Locate(24, 30 + blocks);
      con.Print(std::string(1, static_cast<char>(219)));
    }
    disk.GetRecord(1, a, bytes);
    table.cards.push_back(CardRecord::Decode(bytes));
    total += table.cards.back().quantity * table.cards.back().highValue;
  }
  con.SetColor(15, status);
  con.Locate(23, 25);
  con.Print(std::string(31, ' '));
  con.Locate(24, 25);
  con.Print(std::string(34, ' '));
  table.totalValue = total;
}

void WriteCard(DiskServices& disk, const CardTable& table, int position) {
  auto bytes = table.At(position).Encode();
  disk.PutRecord(1, position, bytes.data());
}

void IndexCards(Ui& ui, CardTable& table) {
  table.MarkChanged();
  int status = ui.Scheme().statusBackground;
  ui.ClearRow24(31, status);
  ui.CenterText(24, "Indexing...");
  std::vector<double> keys;
  keys.reserve(table.cards.size());
  for (const auto& card : table.cards) keys.push_back(card.number);
  QuickSortKeys(
      keys, [](double a, double b) { return a < b; },
      [&](int a, int b) { std::swap(table.At(a), table.At(b)); });
  ui.ClearRow24(31, status);
}

void SaveCardFile(DiskServices& disk, CardTable& table, const std::string& fileName) {
  if (!table.changed) {
    disk.Close(1);
    return;
  }
  disk.OpenRecordFile(kTemporaryFile, 2, kCardRecordBytes, /*truncate=*/true);
  std::vector<uint8_t> bytes;
  bytes.reserve(table.cards.size() * kCardRecordBytes);
  for (const auto& card : table.cards) {
    auto record = card.Encode();
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  if (!table.cards.empty()) disk.PutRecords(2, 1, bytes.data(), table.cards.size());
  disk.Flush(2);
  disk.Close(1);
  disk.Close(2);
  // The rename replaces the card file in one step: there is never a moment
  // without it, and a crash leaves either the old or the new cards.
  disk.RenameFile(kTemporaryFile, fileName);
  table.changed = false;
}

}  // namespace sw
