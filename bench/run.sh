#!/usr/bin/env bash
# Measures STACKWISE against its performance goals and prints one table:
# every figure next to its reference, taken in the same run.
#
#   bash bench/run.sh            the table
#   bash bench/run.sh --micro    the table, then the micro-benchmarks
#
# Builds what it needs in build/ (another folder with STACKWISE_BENCH_BUILD),
# makes the large collection in a temporary folder and removes it after.
# It is a measurement, not a test: it never fails a build; a missed goal
# shows as "MISS" in the last column.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${STACKWISE_BENCH_BUILD:-$ROOT/build}
SCRIPTS=$ROOT/bench/scripts
RUNS=${STACKWISE_BENCH_RUNS:-5}
MICRO=0
[ "${1:-}" = "--micro" ] && MICRO=1

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTACKWISE_BENCH=ON >/dev/null
elif ! grep -q '^STACKWISE_BENCH:BOOL=ON' "$BUILD/CMakeCache.txt"; then
  cmake -S "$ROOT" -B "$BUILD" -DSTACKWISE_BENCH=ON >/dev/null
fi
TARGETS=(stackwise make_bench_files pty_drive bench_inproc)
[ "$MICRO" = 1 ] && TARGETS+=(bench_micro)
cmake --build "$BUILD" -j"$(nproc)" --target "${TARGETS[@]}" >/dev/null 2>&1 ||
  { echo "bench/run.sh: the build failed; run cmake --build $BUILD to see why" >&2; exit 1; }
BUILD_TYPE=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$BUILD/CMakeCache.txt")

STACKWISE=$BUILD/stackwise
DRIVE=$BUILD/pty_drive
INPROC=$BUILD/bench_inproc
WORK=$(mktemp -d /tmp/stackwise-bench.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
export STACKWISE_FAST=1 STACKWISE_AUDIO=none
unset STACKWISE_TONELOG NO_COLOR

# The collection: 999 baseball card files of 50 cards, TOPSBSBL.SET with
# 999 sets, the default user-definables. Every figure gets a fresh copy.
MASTER=$WORK/master
mkdir -p "$MASTER"
"$BUILD/make_bench_files" "$MASTER" >/dev/null
(cd "$MASTER" && "$STACKWISE" --init >/dev/null)
fresh() {
  rm -rf "$WORK/run"
  cp -a "$MASTER" "$WORK/run"
  echo "$WORK/run"
}

# value NAME < "NAME VALUE" lines
value() { awk -v k="$1" '$1 == k { print $2; exit }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else print v[int((NR + 1) / 2)] }'; }
drive() {  # drive SCRIPT PROGRAM...: runs the program on a fresh collection
  local script=$1
  shift
  "$DRIVE" --dir "$(fresh)" --script "$SCRIPTS/$script" -- "$@"
}

# ---- 1. one Down key in the card workspace --------------------------------
workspace=$(drive workspace.pty "$STACKWISE")
down=$(value down_bytes <<<"$workspace")
repaint=$(value repaint_bytes <<<"$workspace")
delta=$("$INPROC" screen-delta "$(fresh)")
cells=$(value delta_cells <<<"$delta")
glyphs=$(value delta_glyph_bytes <<<"$delta")
moves=$(value delta_move_bytes <<<"$delta")
colours=$(value delta_colour_bytes <<<"$delta")
once=$((glyphs + moves))

# ---- 2. CPU while waiting for a key (from the same session) ---------------
idle=$(value idle_ms <<<"$workspace")
idle_ref=$(value idle_ref_ms <<<"$workspace")
idle_wall=$(value idle_wall_ms <<<"$workspace")

# ---- 3. start to the welcome window ----------------------------------------
title=() welcome=() truth=()
for _ in $(seq "$RUNS"); do
  start=$(drive start.pty "$STACKWISE")
  title+=("$(value title_ms <<<"$start")")
  welcome+=("$(value welcome_ms <<<"$start")")
  truth+=("$(echo "exit true_ms" | "$DRIVE" -- true | value true_ms)")
done
title_ms=$(printf '%s\n' "${title[@]}" | median)
welcome_ms=$(printf '%s\n' "${welcome[@]}" | median)
true_ms=$(printf '%s\n' "${truth[@]}" | median)

# ---- 4. MASTER REPORT over 49,950 cards ------------------------------------
report=() cat_ms=()
for _ in $(seq 3); do
  report+=("$(drive master_report.pty "$STACKWISE" | value report_ms)")
  dir=$(fresh)
  cat_ms+=("$("$INPROC" run cat "$dir"/*BSBL.D* | value run_ms)")
done
report_ms=$(printf '%s\n' "${report[@]}" | median)
cat_ref=$(printf '%s\n' "${cat_ms[@]}" | median)
parts=$("$INPROC" report-parts "$(fresh)")

# ---- 5. open, flip through and save 999 sets --------------------------------
sets=() cp_ms=()
for _ in $(seq "$RUNS"); do
  dir=$(fresh)
  sets+=("$("$INPROC" sets "$dir" | value sets_ms)")
  cp_ms+=("$("$INPROC" run cp "$dir/TOPSBSBL.SET" "$dir/COPY.SET" | value run_ms)")
done
sets_ms=$(printf '%s\n' "${sets[@]}" | median)
cp_ref=$(printf '%s\n' "${cp_ms[@]}" | median)

# ---- 6. peak memory with 999 sets and a report -------------------------------
peak_kb=$(drive sets_report.pty "$STACKWISE" | value peak_kb)

# ---- the table ---------------------------------------------------------------
row() {  # row FIGURE MEASURED REFERENCE RATIO GOAL PASSED(1/0)
  printf '%-44s %10s %18s %7s %16s  %s\n' "$1" "$2" "$3" "$4" "$5" "$([ "$6" = 1 ] && echo pass || echo MISS)"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
below() { awk -v a="$1" -v b="$2" 'BEGIN { print (a + 0 <= b + 0) ? 1 : 0 }'; }
idle_pct=$(awk -v c="$idle" -v w="$idle_wall" 'BEGIN { printf "%.2f", 100 * c / w }')
idle_ref_pct=$(awk -v c="$idle_ref" -v w="$idle_wall" 'BEGIN { printf "%.2f", 100 * c / w }')

echo "STACKWISE benchmarks ($BUILD_TYPE build, $(nproc) cores, $(date -u +%Y-%m-%d))"
echo
printf '%-44s %10s %18s %7s %16s  %s\n' figure measured reference ratio goal result
row "1. Down key in the card workspace, bytes" "$down" "$once cells once" "$(ratio "$down" "$once")" \
  "<= 2x" "$(below "$(ratio "$down" "$once")" 2)"
row "   the same next to a full repaint, bytes" "$down" "$repaint repaint" "$(ratio "$down" "$repaint")" \
  "<= 0.10x" "$(below "$(ratio "$down" "$repaint")" 0.10)"
row "2. CPU waiting for a key over 5 s, % core" "$idle_pct" "$idle_ref_pct sleep 5" "$(ratio "$idle" "$idle_ref")" \
  "< 1 %" "$(below "$idle_pct" 0.99)"
row "3. start to the welcome window, ms" "$welcome_ms" "$true_ms true" "$(ratio "$welcome_ms" "$true_ms")" \
  "< 50 ms" "$(below "$welcome_ms" 49.999)"
row "4. MASTER REPORT, 49,950 cards, ms" "$report_ms" "$cat_ref cat" "$(ratio "$report_ms" "$cat_ref")" \
  "<= 2x" "$(below "$(ratio "$report_ms" "$cat_ref")" 2)"
row "5. 999 sets: open, flip through, save, ms" "$sets_ms" "$cp_ref cp" "$(ratio "$sets_ms" "$cp_ref")" \
  "<= 5x" "$(below "$(ratio "$sets_ms" "$cp_ref")" 5)"
row "6. peak memory, 999 sets + a report, kB" "$peak_kb" "-" "-" "< 16384 kB" "$(below "$peak_kb" 16383)"
echo
echo "How each was taken (medians of $RUNS runs for 3 and 5, of 3 for 4):"
echo " 1. build/stackwise on a pty (xterm-256color, 80x25), TOPSBSBL.D92 of 50 cards:"
echo "    bytes written after Down until quiet; the reference writes the $cells changed"
echo "    cells once each: $glyphs bytes of UTF-8 glyphs + $moves bytes of the shortest"
echo "    cursor moves (colour changes, not counted, would add $colours). The full repaint"
echo "    is the program's answer to SIGWINCH."
echo " 2. utime+stime from /proc/<pid>/stat over 5 s in the workspace, next to an idle"
echo "    sleep over the same 5 s: ${idle} ms and ${idle_ref} ms."
echo " 3. fork to the welcome window's text, the space bar sent when the title's prompt"
echo "    shows (to the prompt itself: $title_ms ms); true: fork to its exit on a pty."
echo " 4. build/stackwise from the card workspace: from the last answer to the"
echo "    \"Report Completed\" window (search, 4 MB report file written and synced,"
echo "    index line); cat of the same 999 files to /dev/null. The same work in parts:"
echo "    list $(value parts_list_ms <<<"$parts") ms, read $(value parts_read_ms <<<"$parts") ms," \
  "decode+test $(value parts_match_ms <<<"$parts") ms, lines $(value parts_lines_ms <<<"$parts") ms," \
  "write+sync $(value parts_write_ms <<<"$parts") ms."
echo " 5. the sets workspace on the memory console: TOPSBSBL.SET opened, Down 999"
echo "    times, saved through SWFILES.TMP; cp of the file."
echo " 6. build/stackwise: VmHWM after the sets workspace on 999 sets and a MASTER"
echo "    REPORT over the 999 card files from it."

if [ "$MICRO" = 1 ]; then
  echo
  "$BUILD/bench_micro"
fi
