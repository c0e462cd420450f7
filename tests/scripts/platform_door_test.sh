#!/usr/bin/env bash
# The platform-door check catches each way of speaking to the system outside
# src/platform/, and lets pass what is only text, arithmetic or a method
# that happens to share a name.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/scripts/check_platform_door.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One line per case: caught or passed, then the line of code.
cases='
caught|#include <unistd.h>
caught|#include <sys/stat.h>
caught|#  include <fcntl.h>
caught|#include <dirent.h>
caught|#include <filesystem>
caught|#include <fstream>
caught|#include <ctime>
caught|#include <langinfo.h>
caught|int fd = ::open(path.c_str(), 0);
caught|if (::rename(a, b) != 0) return;
caught|pid_t child = ::fork();
caught|FILE* f = std::fopen("x", "r");
caught|FILE *f = fopen("x", "r");
caught|std::system("ls");
caught|std::ifstream in(path);
caught|std::ofstream out(path);
caught|auto p = std::filesystem::current_path();
caught|auto t = std::chrono::system_clock::now();
caught|auto t = std::chrono::steady_clock::now();
caught|clock_gettime(CLOCK_REALTIME, &ts);
caught|std::time_t now = time(nullptr);
caught|std::time_t now = std::time(nullptr);
caught|localtime_r(&now, &local);
caught|std::this_thread::sleep_for(delay);
caught|std::remove(path.c_str());
caught|if (std::rename(from, to) != 0) return;
passed|#include <chrono>
passed|#include <cstdio>
passed|#include <string>
passed|Clock& clock() { return clock_; }
passed|double now = con_.clock().Now();
passed|stream.read(buffer, size);
passed|table.Write(record);
passed|disk.Open(name);
passed|auto end = std::remove(names.begin(), names.end(), name);
passed|std::snprintf(text, sizeof text, "%d", n);
passed|std::cerr << "stackwise: cannot be read\n";
passed|// ::open and time(nullptr) named in a comment
passed|std::chrono::year_month_day date{std::chrono::sys_days(days)};
passed|const char* home = std::getenv("HOME");
'

status=0
while IFS='|' read -r expected line; do
  [ -n "$expected" ] || continue
  rm -rf "$work/src"
  mkdir -p "$work/src/data" "$work/src/platform"
  printf '%s\n' "$line" >"$work/src/data/planted.cc"
  printf '%s\n' "$line" >"$work/src/platform/allowed.cc"
  if bash "$check" "$work" >"$work/out" 2>&1; then got=passed; else got=caught; fi
  if [ "$got" != "$expected" ]; then
    echo "expected $expected, got $got: $line"
    cat "$work/out"
    status=1
  elif [ "$got" = caught ] && grep -q "platform/allowed.cc" "$work/out"; then
    echo "src/platform/ was checked too: $line"
    status=1
  fi
done <<<"$cases"

# The tree itself keeps the rule.
bash "$check" "$root" || status=1
exit $status
