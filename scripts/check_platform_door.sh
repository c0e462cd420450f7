#!/usr/bin/env bash
# Checks that only src/platform/ speaks to the operating system: no other
# file of src/ includes an OS header, makes a system call (files, processes,
# the terminal, signals), opens a file by a stream of the standard library
# or reads the clock. The standard streams (std::cout, std::cerr, printf to
# them) are the commands' own output and stay allowed, as does getenv.
set -u
root=${1:-$(dirname "$0")/..}

# Files that may do one of these all the same, each with its reason:
#   path-under-src   reason
allowed='
'

headers='unistd\.h|fcntl\.h|sys/[a-z_/]+\.h|dirent\.h|termios\.h|poll\.h|signal\.h|csignal|pwd\.h|grp\.h|langinfo\.h|dlfcn\.h|pthread\.h|sched\.h|spawn\.h|glob\.h|fnmatch\.h|ftw\.h|utime\.h|syslog\.h|ncursesw?/[a-z_]+\.h|n?curses\.h|term\.h|alsa/[a-z_]+\.h|time\.h|ctime|filesystem|fstream|thread'
patterns=(
  "#[[:space:]]*include[[:space:]]*<($headers)>"
  '(^|[^A-Za-z0-9_>])::(open|openat|creat|read|pread|write|pwrite|close|stat|lstat|fstat|fstatat|unlink|unlinkat|rename|renameat|mkdir|rmdir|chdir|fchdir|getcwd|fsync|fdatasync|fork|vfork|execl|execlp|execv|execvp|execve|waitpid|wait|kill|raise|ioctl|isatty|poll|select|pipe|dup|dup2|access|faccessat|realpath|readlink|symlink|link|chmod|fchmod|chown|umask|flock|lockf|fcntl|mmap|getpid|getuid|geteuid|setlocale|nl_langinfo|time|sleep|usleep|nanosleep|signal|sigaction|tcgetattr|tcsetattr|opendir|readdir)[[:space:]]*\('
  '(^|[^A-Za-z0-9_.>:])(std::)?(fopen|freopen|fdopen|popen|pclose|tmpfile|tmpnam|mkstemp|system|opendir|setlocale|signal|raise)[[:space:]]*\('
  'std::rename[[:space:]]*\('
  'std::remove[[:space:]]*\([^,]*\)[[:space:]]*[;!=)]'
  'std::(ifstream|ofstream|fstream|basic_[io]?fstream|filebuf|filesystem)\b'
  '(^|[^A-Za-z0-9_])FILE[[:space:]]*\*'
  '(system_clock|steady_clock|high_resolution_clock|utc_clock|tai_clock|gps_clock|file_clock)::now'
  '(^|[^A-Za-z0-9_])(clock_gettime|gettimeofday|localtime|localtime_r|gmtime|gmtime_r|mktime|timegm|strftime)[[:space:]]*\('
  '(^|[^A-Za-z0-9_.>:])time[[:space:]]*\([[:space:]]*(nullptr|NULL|0|&[A-Za-z_]+)[[:space:]]*\)'
  'std::(time|clock)[[:space:]]*\('
  'this_thread::sleep'
)

status=0
while IFS= read -r file; do
  relative=${file#"$root"/src/}
  case $relative in platform/*) continue ;; esac
  if printf '%s\n' "$allowed" | awk -v f="$relative" '$1 == f { found = 1 } END { exit !found }'; then
    continue
  fi
  # Comments say what the code does and may name any call.
  code=$(sed -e 's://.*$::' "$file")
  for pattern in "${patterns[@]}"; do
    hits=$(printf '%s\n' "$code" | grep -nE -- "$pattern")
    [ -n "$hits" ] || continue
    while IFS= read -r hit; do
      echo "$relative:${hit%%:*}: speaks to the operating system outside src/platform/: ${hit#*:}"
    done <<<"$hits"
    status=1
  done
done < <(find "$root/src" \( -name '*.h' -o -name '*.cc' \) | sort)
exit $status
