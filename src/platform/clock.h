// Time for pauses, frame delays and tone waits. Everything that waits goes
// through a Clock, so tests and STACKWISE_FAST make waiting instant.
// Wall time and local time are read here too, and nowhere else.
#pragma once

#include <cstdint>
#include <string>

namespace sw {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary start, monotonic.
  virtual double Now() = 0;
  // Waits that long (nothing when the clock is instant).
  virtual void Sleep(double seconds) = 0;
  // True when every wait is skipped.
  virtual bool Instant() const = 0;
  // Today's date as MM-DD-YYYY.
  virtual std::string Today() = 0;
};

// The machine's clock; instant when asked (STACKWISE_FAST=1).
class SystemClock : public Clock {
 public:
  explicit SystemClock(bool instant) : instant_(instant) {}
  double Now() override;
  void Sleep(double seconds) override;
  bool Instant() const override { return instant_; }
  std::string Today() override;

 private:
  bool instant_;
};

// A clock for tests: time moves only when slept, and the date is fixed.
class FakeClock : public Clock {
 public:
  double Now() override { return now_; }
  void Sleep(double seconds) override { if (seconds > 0) now_ += seconds; }
  bool Instant() const override { return true; }
  std::string Today() override { return today_; }
  void SetToday(std::string date) { today_ = std::move(date); }

 private:
  double now_ = 0;
  std::string today_ = "12-22-2026";
};

// A moment of the calendar as the local time zone shows it.
struct LocalTime {
  int year = 1970, month = 1, day = 1;  // month and day from 1
  int hour = 0, minute = 0, second = 0;
  int offsetMinutes = 0;                // east of UTC
};

// Seconds since 1970-01-01 UTC, as the machine's clock has them now.
int64_t WallTime();
// The local date and time of a moment (seconds since 1970 UTC).
LocalTime LocalTimeAt(int64_t time);
// The moment of a local date and time (daylight saving as the zone has it
// that day).
int64_t MomentOfLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// True when STACKWISE_FAST is set to 1.
bool FastFromEnvironment();

}  // namespace sw
