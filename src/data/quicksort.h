// The iterative quicksort shared by indexing and the sort commands: it sorts
// a key per table position ascending and exchanges the table's records
// along with their keys. Equal keys keep no particular order.
#pragma once

#include <utility>
#include <vector>

namespace sw {

// `keys[i]` belongs to table position i + 1; `exchange(a, b)` swaps the
// records at positions a and b (counted from 1).
template <typename Key, typename Less, typename Exchange>
void QuickSortKeys(std::vector<Key>& keys, Less less, Exchange exchange) {
  int count = static_cast<int>(keys.size());
  if (count < 2) return;
  auto key = [&](int position) -> Key& { return keys[static_cast<size_t>(position - 1)]; };
  std::vector<std::pair<int, int>> stack;
  stack.reserve(static_cast<size_t>(count));
  stack.emplace_back(1, count);
  while (!stack.empty()) {
    auto [l, r] = stack.back();
    stack.pop_back();
    while (r > l) {
      int i = l;
      int j = r;
      Key pivot = key((l + r) / 2);
      while (j >= i) {
        while (less(key(i), pivot)) ++i;
        while (less(pivot, key(j))) --j;
        if (j >= i) {
          std::swap(key(i), key(j));
          if (i != j) exchange(i, j);
          ++i;
          --j;
        }
      }
      if (i <= r) stack.emplace_back(i, r);
      r = j;
    }
  }
}

}  // namespace sw
