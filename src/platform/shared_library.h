// Shared libraries opened by name the first time the program needs them,
// and the tables of their calls. The program is not linked to the
// libraries only a few of its steps use (cairo and fontconfig for PDF pages
// and charts, ALSA for tones): a start that never draws or sounds never
// loads them, nor the many libraries they bring with them.
//
// What it promises:
//  - A library is opened by its soname, with every symbol it needs bound
//    at once, and stays open for the rest of the run: an address found in
//    it never goes stale, whatever thread still calls it.
//  - A table is loaded once (LazyTable), the first time it is asked for,
//    from any thread; the later asks get the same table or the same reason.
//  - A library that is not installed, cannot be loaded, or lacks one of
//    the calls of its table gives no table, with the loader's own words for
//    why ("libcairo.so.2: cannot open shared object file: No such file or
//    directory"): a failure the caller meets where it would call, never a
//    crash. No call is ever made through part of a table.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sw {

// The library of `soname` (or of its stand-in, for tests); null, with the
// reason in `failure`, when it cannot be opened.
void* OpenSharedLibrary(const std::string& soname, std::string& failure);

// The address of `symbol` in an opened library; null, with the reason in
// `failure`, when it has none.
void* SharedLibrarySymbol(void* library, const char* symbol, std::string& failure);

// Fills one slot of a table with the call of that name, typed as the slot.
template <class Function>
bool FindCall(void* library, const char* symbol, Function*& slot, std::string& failure) {
  void* address = SharedLibrarySymbol(library, symbol, failure);
  if (address == nullptr) return false;
  slot = reinterpret_cast<Function*>(address);
  return true;
}

// In a table's loader (of a table `calls`, its reason in `failure`): fills
// the slot `name` with the call of that name in `library`, or gives up.
#define STACKWISE_FIND_CALL(library, name) \
  if (!::sw::FindCall(library, #name, calls.name, failure)) return false;

// For tests: while it lives, the library asked for as `soname` is opened
// as `standIn` instead (a name no library has: the library is missing; the
// name of another library: one that lacks the calls). Every table is
// loaded again while it lives and again after it ends.
class SharedLibraryStandIn {
 public:
  SharedLibraryStandIn(std::string soname, std::string standIn);
  ~SharedLibraryStandIn();
  SharedLibraryStandIn(const SharedLibraryStandIn&) = delete;
  SharedLibraryStandIn& operator=(const SharedLibraryStandIn&) = delete;

 private:
  std::string soname_;
};
// Changes whenever a stand-in is set or ends.
unsigned SharedLibraryStandInGeneration();

// A table of calls, loaded by `load` the first time it is asked for. Made
// once and never destroyed (a worker left behind in a stuck device may
// still call through its table while the program ends).
template <class Table>
class LazyTable {
 public:
  using Loader = bool (*)(Table& table, std::string& failure);
  explicit LazyTable(Loader load) : load_(load) {}

  // The table, or null with the reason in `failure`.
  const Table* Get(std::string& failure) {
    std::lock_guard lock(mutex_);
    const unsigned generation = SharedLibraryStandInGeneration();
    if (!tried_ || generation != generation_) {
      auto table = std::make_unique<Table>();
      failure_.clear();
      current_ = nullptr;
      if (load_(*table, failure_)) {
        current_ = table.get();
        // A table handed out stays valid when a stand-in makes another.
        loaded_.push_back(std::move(table));
      }
      tried_ = true;
      generation_ = generation;
    }
    failure = failure_;
    return current_;
  }

 private:
  Loader load_;
  std::mutex mutex_;
  bool tried_ = false;
  unsigned generation_ = 0;
  const Table* current_ = nullptr;
  std::string failure_;
  std::vector<std::unique_ptr<Table>> loaded_;
};

}  // namespace sw
