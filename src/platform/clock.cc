/*
 * Reads the monotonic clock for intervals and the wall clock for dates, and converts between
 * calendar fields and seconds since 1970. Today goes through WallTime and LocalTimeAt, so it
 * follows the local time zone.
 */
#include "platform/clock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace sw {

double SystemClock::Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

void SystemClock::Sleep(double seconds) {
  if (instant_ || seconds <= 0) return;
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(seconds);
  // The fraction becomes nanoseconds: 1.25 gives 1 second and 250000000 ns.
  ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
  // nanosleep writes the time left back into `ts`, so a wait interrupted by a signal resumes with
  // the remainder.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

std::string SystemClock::Today() {
  LocalTime local = LocalTimeAt(WallTime());
  char text[48];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.month, local.day, local.year);
  return text;
}

int64_t WallTime() { return static_cast<int64_t>(::time(nullptr)); }

LocalTime LocalTimeAt(int64_t time) {
  time_t t = static_cast<time_t>(time);
  tm local{};
  LocalTime result;
  // A moment that cannot be converted yields the defaults, midnight on 1 January 1970.
  if (::localtime_r(&t, &local) == nullptr) return result;
  result.year = local.tm_year + 1900;
  result.month = local.tm_mon + 1;
  result.day = local.tm_mday;
  result.hour = local.tm_hour;
  result.minute = local.tm_min;
  result.second = local.tm_sec;
  result.offsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
  return result;
}

int64_t MomentOfLocal(int year, int month, int day, int hour, int minute, int second) {
  tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // -1 lets mktime work out whether daylight saving applies. It also normalizes fields out of
  // range: 31 April becomes 1 May.
  local.tm_isdst = -1;
  return static_cast<int64_t>(::mktime(&local));
}

bool FastFromEnvironment() {
  const char* fast = std::getenv("STACKWISE_FAST");
  return fast != nullptr && std::strcmp(fast, "1") == 0;
}

}  // namespace sw
