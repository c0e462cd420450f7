/*
 * Finds and sorts the records of the open set file. For a search, the set form fills a record of
 * keys and Matches tests the table's records against the chosen field. For a sort, one key per
 * record is taken out and the records are exchanged along with the keys. Text goes through TextKey
 * in both, so case and trailing blanks make no difference.
 */
#include "sets/set_find_sort.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "workspace/command_window.h"
#include "workspace/record_commands.h"
#include "sets/set_context.h"
#include "widgets/sort_field.h"
#include "workspace/workspace_screen.h"
#include "text/convert.h"
#include "data/quicksort.h"
#include "sets/set_form.h"
#include "sets/sets_screen.h"

namespace sw {

namespace {


// Relies on the text fields being numbered without a gap from kSetManufacturer to kSetLastNumber.
bool IsTextField(int field) { return field >= kSetManufacturer && field <= kSetLastNumber; }

// Texts are compared without trailing blanks and in capitals; the leading
// blanks of the right-justified card numbers stay.
std::string TextKey(const SetRecord& set, int field) {
  return UpperCase(TrimRight(TextField(set, field)));
}

// The three blanks in firstNumber are trimmed away by TextKey, so an untouched record still counts
// as blank.
SetRecord EmptySearchRecord() {
  SetRecord keys;
  keys.firstNumber = std::string(3, ' ');
  return keys;
}

// The cell of each field where the sort-field cursor stands.
constexpr std::array<SortFieldPlace, kSetFieldCount> kSortPlaces = {{
    {11, 37}, {12, 37}, {13, 37}, {14, 37}, {14, 47}, {16, 48}, {17, 43}, {18, 43}}};

}  // namespace

// Adds the quantity, the lengths of all text keys and the rounded values; a sum of zero means
// nothing was entered. A value of 0.40 alone rounds to 0 and so counts as blank.
bool SearchIsBlank(const SetRecord& keys) {
  double sum = keys.quantity;
  for (int field = kSetManufacturer; field <= kSetLastNumber; ++field)
    sum += static_cast<double>(TextKey(keys, field).size());
  sum += std::nearbyint(keys.lowValue);
  sum += std::nearbyint(keys.highValue);
  return sum == 0;
}

// Text matches when the key occurs anywhere in it: "12" finds " 112". An empty key matches any
// text that is not empty, while an empty text matches nothing. Numbers must be equal exactly.
bool Matches(const SetRecord& set, const SetSearch& search) {
  if (IsTextField(search.field)) {
    const std::string text = TextKey(set, search.field);
    const std::string key = TextKey(search.keys, search.field);
    for (size_t start = 0; start < text.size(); ++start)
      if (text.compare(start, key.size(), key) == 0) return true;
    return false;
  }
  switch (search.field) {
    case kSetQuantity: return set.quantity == search.keys.quantity;
    case kSetLowValue: return set.lowValue == search.keys.lowValue;
    default: return set.highValue == search.keys.highValue;
  }
}

// Returns 0 when the search is cancelled. A blank form is turned into a cancel too, so the table
// is not searched without a key.
int FindSet(const SetContext& p, int current, int count) {
  SetSearch search;
  search.keys = EmptySearchRecord();
  ShowSet(p, search.keys, current, count);
  EditSet(p, search.keys, search.field, true);
  if (!p.editor.cancelled && SearchIsBlank(search.keys)) p.editor.cancelled = true;
  if (p.editor.cancelled) return 0;
  ShowBusy(p.ui, 6, 31, "  Searching.... ");
  return FindMatching(p.sets, search, current);
}

AfterCommand FindSetCommand(const SetContext& p) {
  return FindCommand(p, p.sets, kSetsWorkspaceRules,
              [](const SetContext& q, int current) { return FindSet(q, current, q.sets.Count()); });
}

int SelectSortField(const SetContext& p) {
  return SelectSortField(p.ui, p.editor, kSortPlaces, !p.selection.IsMixed());
}

void SortSets(const SetContext& p, int field) {
  // With no field chosen the table keeps its order.
  if (p.editor.cancelled) return;
  ShowBusy(p.ui, 6, 33, "  Sorting...  ");
  SetTable& table = p.sets;
  // Moves the records as the sort moves their keys, which works only because the keys are
  // collected in table order.
  auto exchange = [&table](int a, int b) { std::swap(table.At(a), table.At(b)); };
  if (IsTextField(field)) {
    std::vector<std::string> keys;
    for (const SetRecord& set : table.records) keys.push_back(TextKey(set, field));
    QuickSortKeys(
        keys, [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; },
        exchange);
    return;
  }
  // Float keys make values equal that differ only beyond float precision: 16777217 becomes
  // 16777216.
  std::vector<float> keys;
  for (const SetRecord& set : table.records) {
    double value = field == kSetQuantity  ? set.quantity
                   : field == kSetLowValue ? set.lowValue
                                           : set.highValue;
    keys.push_back(static_cast<float>(value));
  }
  QuickSortKeys(keys, [](float a, float b) { return a < b; }, exchange);
}

// The lambda settles which SelectSortField is meant, as the name also belongs to the four-argument
// function called above.
AfterCommand SortSetFile(const SetContext& p) {
  return SortCommand(
      p, p.sets, [](const SetContext& q) { return SelectSortField(q); }, SortSets);
}

}  // namespace sw
