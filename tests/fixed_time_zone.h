// Local time fixed for a test's life: the history's periods and times with
// offsets come out the same on any machine. The zone the test found comes
// back at its end.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace sw::test {

class FixedTimeZone {
 public:
  explicit FixedTimeZone(const char* zone = "CET-1") {
    const char* tz = std::getenv("TZ");
    hadZone_ = tz != nullptr;
    if (hadZone_) savedZone_ = tz;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~FixedTimeZone() {
    if (hadZone_)
      ::setenv("TZ", savedZone_.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  FixedTimeZone(const FixedTimeZone&) = delete;
  FixedTimeZone& operator=(const FixedTimeZone&) = delete;

 private:
  bool hadZone_ = false;
  std::string savedZone_;
};

}  // namespace sw::test
