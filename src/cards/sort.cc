/*
 * Puts the open file's cards in order. The sorting functions first draw one key from each card,
 * then let QuickSortKeys order the keys and repeat each exchange on the records. SortFile supplies
 * the field chooser and SortCards to the shared sort command, while IndexCards orders by card
 * number without asking.
 */
#include "cards/sort.h"

#include <utility>

#include "cards/card_context.h"
#include "workspace/command_window.h"
#include "workspace/record_commands.h"
#include "workspace/workspace_screen.h"
#include "text/convert.h"
#include "screen/ui.h"
#include "data/quicksort.h"
#include "widgets/card_form.h"

namespace sw {

namespace {


// The codes the chooser acts on: Esc, Enter, and the scan codes of F10,
// Up and Down (typed letters with the same codes act alike).

void Exchange(CardTable& table, int a, int b) { std::swap(table.At(a), table.At(b)); }

}  // namespace

void IndexCards(Ui& ui, CardTable& table) {
  table.MarkChanged();
  int status = ui.Scheme().statusBackground;
  ui.ClearRow24(31, status);
  ui.CenterText(24, "Indexing...");
  std::vector<double> keys;
  keys.reserve(table.records.size());
  for (const auto& card : table.records) keys.push_back(card.number);
  // The callback swaps the same two positions in the table, so each card stays with its key. Keys
  // must be in table order when the sort begins.
  QuickSortKeys(
      keys, [](double a, double b) { return a < b; },
      [&](int a, int b) { std::swap(table.At(a), table.At(b)); });
  ui.ClearRow24(31, status);
}


bool IsTextSortField(int field) {
  return field == kFormManufacturer || field == kFormInitial || field == kFormLastName ||
         field >= kFormUserField1;
}

std::string TextSortKey(const CardRecord& card, int field) {
  switch (field) {
    case kFormManufacturer: return UpperCase(TrimRight(card.manufacturer));
    case kFormInitial: return UpperCase(TrimRight(card.initial));
    case kFormLastName: return UpperCase(TrimRight(card.lastName));
    // Only for the user fields: a numeric field would give an index outside the array, so callers
    // check IsTextSortField first.
    default:
      return UpperCase(TrimRight(card.userFields[static_cast<size_t>(field - kFormUserField1)]));
  }
}

double NumberSortKey(const CardRecord& card, int field) {
  switch (field) {
    case kFormNumber: return card.number;
    case kFormQuantity: return card.quantity;
    // Amounts are compared in single precision, so very close large ones can rank as equal:
    // 16777216 and 16777217 both become 16777216.
    case kFormLowValue: return static_cast<float>(card.lowValue);
    default: return static_cast<float>(card.highValue);
  }
}

// Takes the keys by value because sorting rearranges them; the caller moves its vector in.
void SortByNumber(CardTable& table, std::vector<double> keys) {
  QuickSortKeys(
      keys, [](double a, double b) { return a < b; },
      [&table](int a, int b) { Exchange(table, a, b); });
}

void SortByText(CardTable& table, std::vector<std::string> keys) {
  // Order comes from CompareText, not from the string's own comparison.
  QuickSortKeys(
      keys, [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; },
      [&table](int a, int b) { Exchange(table, a, b); });
}

void SortCards(const CardContext& p, int field) {
  // Also reached when the field chooser was cancelled; the cards then keep their order.
  if (p.editor.cancelled) {
    p.con.HideCursor();
    return;
  }
  ShowBusy(p.ui, 6, 33, "  Sorting...  ");
  CardTable& table = p.cards;
  if (IsTextSortField(field)) {
    std::vector<std::string> keys;
    for (const CardRecord& card : table.records) keys.push_back(TextSortKey(card, field));
    SortByText(table, std::move(keys));
  } else {
    std::vector<double> keys;
    for (const CardRecord& card : table.records) keys.push_back(NumberSortKey(card, field));
    SortByNumber(table, std::move(keys));
  }
}

AfterCommand SortFile(const CardContext& p) {
  return SortCommand(p, p.cards,
              [](const CardContext& q) {
                return SelectSortField(q.ui, q.editor, kCardSortPlaces, !q.selection.IsMixed());
              },
              SortCards);
}

}  // namespace sw
