#include "platform/shared_library.h"

#include <dlfcn.h>

#include <atomic>
#include <map>

namespace sw {

namespace {

// Never destroyed, so it can still be locked while the program's static objects are being torn
// down.
std::mutex& StandInMutex() {
  static std::mutex& mutex = *new std::mutex;
  return mutex;
}

// Under StandInMutex.
std::map<std::string, std::string>& StandIns() {
  static auto& standIns = *new std::map<std::string, std::string>;
  return standIns;
}

std::atomic<unsigned> standInGeneration{0};

// dlerror clears its message as it returns it, so it is read just once.
std::string LoaderError(const std::string& otherwise) {
  const char* error = ::dlerror();
  return error != nullptr ? error : otherwise;
}

}  // namespace

void* OpenSharedLibrary(const std::string& soname, std::string& failure) {
  std::string name = soname;
  {
    std::lock_guard lock(StandInMutex());
    auto standIn = StandIns().find(soname);
    if (standIn != StandIns().end()) name = standIn->second;
  }
  // Each open of a library already open only counts it once more; it is
  // never closed.
  void* library = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) failure = LoaderError(name + ": cannot be loaded");
  return library;
}

// The first dlerror drops any older message, so the one read after a failed dlsym is about this
// symbol.
void* SharedLibrarySymbol(void* library, const char* symbol, std::string& failure) {
  ::dlerror();
  void* address = ::dlsym(library, symbol);
  if (address == nullptr) failure = LoaderError(std::string("undefined symbol: ") + symbol);
  return address;
}

SharedLibraryStandIn::SharedLibraryStandIn(std::string soname, std::string standIn)
    : soname_(std::move(soname)) {
  std::lock_guard lock(StandInMutex());
  StandIns()[soname_] = std::move(standIn);
  ++standInGeneration;
}

SharedLibraryStandIn::~SharedLibraryStandIn() {
  std::lock_guard lock(StandInMutex());
  StandIns().erase(soname_);
  ++standInGeneration;
}

unsigned SharedLibraryStandInGeneration() { return standInGeneration.load(); }

}  // namespace sw
