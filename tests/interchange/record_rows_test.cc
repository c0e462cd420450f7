/*
 * Checks the fast ways of writing rows and amounts against slower, plainer ones that serve as the
 * reference. MoneyText is held against std::to_chars, RecordRows against CardFields and SetFields
 * passed to AddRow, and AddField with EndRow against AddRow. Rows go into pairs of writers whose
 * whole texts are compared at the end, so both writers of a pair must get the same rows in the
 * same order. ParseMoney is tested by lists of accepted and refused texts.
 */
#include "interchange/rows.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <random>

namespace sw::interchange {
namespace {

// What a general fixed conversion gives, the text every amount must keep.
std::string ReferenceMoney(double amount) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, CountedPrice(amount),
                                 std::chars_format::fixed, 2);
  // Text too long for the 64 characters counts as 0.00; the digits of 1e300 alone would need over
  // 300.
  if (ec != std::errc()) return "0.00";
  std::string text(buffer, end);
  // A small negative such as -0.001 rounds to zero and must not keep its sign.
  return text == "-0.00" ? "0.00" : text;
}

TEST(RecordRowsTest, MoneyTextIsTheExactFixedConversion) {
  // Amounts near half a cent show shortcuts: 2.675 is stored slightly below its decimal value, so
  // the exact text is 2.67, while 2.675 * 100 gives 267.5 in doubles and would round up to 2.68.
  std::vector<double> amounts = {0, -0.0, 0.5, 0.005, 0.015, 0.125, 2.675, 1.005, 12.34, 99999.99,
                                 -1.5, -0.001, 1e11, 999999999999.99, 1e12, 1e15 + 0.3, 1e300,
                                 std::numeric_limits<double>::denorm_min(),
                                 std::numeric_limits<double>::quiet_NaN(),
                                 -std::numeric_limits<double>::infinity()};
  // The fixed seed repeats the same amounts on each run, so a failure can be found again.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    amounts.push_back(static_cast<double>(random() % 10000000) / 100);           // whole cents
    amounts.push_back(std::uniform_real_distribution<double>(-1e5, 1e5)(random));  // anything
  }
  for (double amount : amounts) {
    char buffer[64];
    ASSERT_EQ(MoneyText(amount, buffer), ReferenceMoney(amount)) << amount;
  }
}

TEST(RecordRowsTest, PricesAsSpreadsheetsWriteThemAndADecimalCommaRefused) {
  const std::vector<std::pair<std::string, double>> taken = {
      {"4.00", 4},       {" $4.00 ", 4},    {"$ 4", 4},          {"\u20AC12.50", 12.5}, {"\u00A31,234", 1234},
      {"1,234.50", 1234.5}, {"12,345,678", 12345678}, {".5", 0.5},
  };
  for (const auto& [text, value] : taken) EXPECT_EQ(ParseMoney(text), value) << text;
  // Commas are taken only between groups of three digits. Reading `4,50` without its comma would
  // turn 4.50 into 450, so such texts give no value at all.
  for (std::string text : {"4,50", "1234,5", "1,23", "12,3456", ",234", "1,,234", "1,234,5", "1.234,50", "$",
                           "$-1", "4$", "$$4", "1,234.505", "USD 4"})
    EXPECT_EQ(ParseMoney(text), std::nullopt) << text;
}

// The direct rows must be the rows of the fields, byte for byte, whatever
// the records hold: accents, control codes, separators, blanks, quotes.
TEST(RecordRowsTest, RowsAreThoseOfTheFields) {
  DataFileName file{"topps001.d92", "TOPPS001", "1", DataKind::kYear, "92", 1992};
  // The length 4 keeps the zero byte inside the text, which a plain literal would end at.
  const std::vector<std::string> texts = {
      std::string(12, ' '), "PE\xA4" "A       ", "O'Neil, \"Jr\"", " lead", "\x01\x7F\xFF end  ",
      std::string("a\0b ", 4), "two\r\nlines ", "\xEF\xBB\xBF" "x", "\"", ",", "=SUM(A1) ", "'+1"};
  csv::Writer direct, fields;
  csv::Writer fromBytes(true), fromRecord(true);
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string& text = texts[i];
    // A text three places further on, so that neighbouring fields differ and a swapped pair shows
    // in the rows.
    const std::string& other = texts[(i + 3) % texts.size()];
    CardRecord card;
    card.manufacturer = text;
    card.initial = other;
    card.lastName = text;
    card.number = static_cast<int16_t>(i * 97);
    card.quantity = static_cast<int16_t>(-static_cast<int>(i));
    card.lowValue = 0.1 * static_cast<double>(i);
    card.highValue = i % 2 ? std::numeric_limits<double>::quiet_NaN() : 2.675;
    card.userFields = {other, text, ""};
    SetRecord set;
    set.manufacturer = other;
    set.year = text;
    set.note = other;
    set.firstNumber = "  " + text;
    set.lastNumber = text + " ";
    set.quantity = static_cast<int16_t>(i);
    set.lowValue = 1e300;
    set.highValue = -0.004;
    for (const std::string& type : {std::string("Baseball"), text}) {
      RecordRows rows(direct, type, file);
      rows.Add(card);
      rows.Add(set);
      fields.AddRow(CardFields(card, type, file));
      fields.AddRow(SetFields(set, type, file));
      // The row taken from the file's bytes is that of the record they hold.
      const auto bytes = card.Encode();
      RecordRows(fromBytes, type, file).AddCard(bytes.data());
      // The reference is the decoded record, not `card`, because the bytes hold only what fits the
      // record's fixed fields.
      RecordRows(fromRecord, type, file).Add(CardRecord::Decode(bytes.data()));
    }
  }
  EXPECT_EQ(direct.Text(), fields.Text());
  EXPECT_EQ(fromBytes.Text(), fromRecord.Text());
}

TEST(RecordRowsTest, AFieldAtATimeKeepsTheRowsOfAddRow) {
  const std::vector<std::vector<std::string>> rows = {
      {}, {""}, {"", ""}, {"x"}, {" "}, {"a\"b\"", "c,d", "e\rf", "\xEF\xBB\xBF"}};
  csv::Writer whole, byField;
  for (const auto& row : rows) {
    whole.AddRow(row);
    for (const std::string& field : row) byField.AddField(field);
    byField.EndRow();
  }
  EXPECT_EQ(byField.Text(), whole.Text());
  // A row of one empty field is written as two quotes to tell it from a row with no fields, which
  // is just a line end. A lone blank and a byte order mark are quoted too.
  EXPECT_EQ(whole.Text(), "\r\n\"\"\r\n,\r\nx\r\n\" \"\r\n\"a\"\"b\"\"\",\"c,d\",\"e\rf\",\"\xEF\xBB\xBF\"\r\n");
}

}  // namespace
}  // namespace sw::interchange
