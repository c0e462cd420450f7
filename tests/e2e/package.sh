#!/usr/bin/env bash
# The Debian package: cpack makes stackwise_VERSION_ARCH.deb holding the
# program, the default files, the manual, the man page and the bash
# completion under /usr, with the packages of its shared libraries as
# dependencies (those it loads when first used too), and lintian finds no
# error and no warning in it; unpacked into a root of its own, the program
# runs from there, finds its defaults next to itself and shows its first
# screen.
source "$(dirname "$0")/lib.bash"
SOURCE=$(readlink -f "$(dirname "$0")/../..")
BUILD=$(dirname "$STACKWISE")
cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1 ||
  { cat "$WORK/cpack.log" >&2; fail "cpack failed"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
deb="$WORK/pkg/stackwise_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$WORK/pkg")"

contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for path in ./usr/bin/stackwise ./usr/share/doc/stackwise/MANUAL.md \
  ./usr/share/doc/stackwise/copyright ./usr/share/doc/stackwise/changelog.gz \
  ./usr/share/bash-completion/completions/stackwise \
  ./usr/share/man/man1/stackwise.1.gz ./usr/share/stackwise/defaults/USERDEF1.DAT \
  ./usr/share/stackwise/defaults/SW_USER.DAT ./usr/share/stackwise/defaults/USERDEFS.MEM; do
  grep -qxF "$path" <<<"$contents" || fail "$path is not in the package"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libncursesw6 libtinfo6 libcairo2 libfontconfig1 libasound2 libpaper1 libc6; do
  grep -qw "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
# ncursesw, cairo, fontconfig and ALSA are loaded when first used, out of
# dpkg-shlibdeps' sight: each is asked for from a version that has every
# call (and global) of its table, as the library's symbols file dates them.
arch=$(dpkg --print-architecture)
check_calls() {  # check_calls PACKAGE TABLE_SOURCE CALL_PATTERN [LIST_MACRO...]
  local package=$1 table=$SOURCE/$2 pattern=$3 calls versions needed asked text
  shift 3
  text=$(cat "$table")
  if [ $# -gt 0 ]; then  # only these lists of the table: a #define and its continued lines
    text=$(for list in "$@"; do
      awk -v head="#define $list(" 'index($0, head) == 1 { on = 1 } on { print } on && !/\\$/ { on = 0 }' "$table"
    done)
  fi
  calls=$(grep -ohE "\b(CALL|DATA)\(($pattern)\)" <<<"$text" | sed 's/^[A-Z]*(//; s/)$//' | sort -u)
  [ -n "$calls" ] || fail "no calls of $package in $table"
  versions=$(while read -r call; do
    awk -v call="$call@" 'index($1, call) == 1 { print $2 }' "/var/lib/dpkg/info/$package:$arch.symbols"
  done <<<"$calls")
  [ "$(wc -l <<<"$versions")" -eq "$(wc -l <<<"$calls")" ] || fail "$package: a call has no version"
  needed=$(sort -V <<<"$versions" | tail -1)
  asked=$(grep -oE "$package \(>= [^)]+\)" <<<"$depends" | sed 's/.*>= //; s/)$//')
  [ -n "$asked" ] && dpkg --compare-versions "$asked" ge "$needed" ||
    fail "Depends asks $package ${asked:-without a version}, its calls need $needed: $depends"
}
check_calls libcairo2 src/platform/cairo_calls.h 'cairo_[a-z_0-9]+'
check_calls libfontconfig1 src/platform/cairo_calls.h 'Fc[A-Za-z]+'
check_calls libasound2 src/platform/alsa_tones.cc 'snd_[a-z_0-9]+'
check_calls libncursesw6 src/platform/curses_calls.h '[A-Za-z_0-9]+' STACKWISE_NCURSESW_CALLS \
  STACKWISE_NCURSESW_DATA
check_calls libtinfo6 src/platform/curses_calls.h '[A-Za-z_0-9]+' STACKWISE_TINFO_CALLS STACKWISE_TINFO_DATA

maintainer=$(dpkg-deb -f "$deb" Maintainer)
grep -qE '^[^<]+ <[^@>]+@[^@>]+\.[a-z]+>$' <<<"$maintainer" || fail "Maintainer: $maintainer"
command -v lintian >/dev/null || fail "lintian is not installed (scripts/setup.sh installs it)"
# Information tags (I:) are no fault; errors and warnings are.
findings=$(lintian "$deb" 2>/dev/null | grep -E '^[EW]: ' || true)
[ -z "$findings" ] || fail "lintian: $findings"

# scripts/package.sh warns of a copy that would run instead of the package's.
mkdir -p "$WORK/local/bin"
printf '#!/bin/sh\n' >"$WORK/local/bin/stackwise"
chmod +x "$WORK/local/bin/stackwise"
warning=$(PATH="$WORK/local/bin:/usr/bin:/bin" bash "$SOURCE/scripts/shadowed.sh" 2>&1) && fail "no warning of $WORK/local/bin/stackwise"
grep -qF "bash scripts/uninstall.sh $WORK/local" <<<"$warning" || fail "the warning: $warning"
PATH="/usr/bin:/bin:$WORK/local/bin" bash "$SOURCE/scripts/shadowed.sh" || fail "a copy behind /usr/bin was taken for one ahead"
grep -q 'scripts/shadowed.sh' "$SOURCE/scripts/package.sh" || fail "scripts/package.sh does not warn"

dpkg -x "$deb" "$WORK/root"
unset STACKWISE_SHARE
STACKWISE="$WORK/root/usr/bin/stackwise"
[ "$("$STACKWISE" --version)" = "stackwise $version" ] || fail "--version: $("$STACKWISE" --version)"
touch "$WORK/root/usr/share/stackwise/defaults/UNPACKED.TXT"
mkdir "$WORK/collection"
(cd "$WORK/collection" && "$STACKWISE" --init >/dev/null) || fail "--init failed"
[ -e "$WORK/collection/UNPACKED.TXT" ] || fail "--init did not take the unpacked defaults"
rm "$WORK/collection/UNPACKED.TXT"
for file in "$SOURCE"/share/defaults/*; do
  cmp "$file" "$WORK/collection/$(basename "$file")" || fail "--init did not copy $(basename "$file")"
done

WORK="$WORK/collection" start_program
wait_for "Press [SPACE BAR] to continue"
echo "ok"
