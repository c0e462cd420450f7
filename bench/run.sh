#!/usr/bin/env bash
# Measures STACKWISE against its performance goals and prints one table:
# every figure next to its reference, taken in the same run.
#
#   bash bench/run.sh            the table
#   bash bench/run.sh --micro    the table, then the micro-benchmarks
#   bash bench/run.sh --scale    the table, then bench/scale.sh: import,
#                                reprice and export at four sizes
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
MICRO=0 SCALE=0
for arg in "$@"; do
  case $arg in
  --micro) MICRO=1 ;;
  --scale) SCALE=1 ;;
  esac
done

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTACKWISE_BENCH=ON >/dev/null
elif ! grep -q '^STACKWISE_BENCH:BOOL=ON' "$BUILD/CMakeCache.txt"; then
  cmake -S "$ROOT" -B "$BUILD" -DSTACKWISE_BENCH=ON >/dev/null
fi
cmake --build "$BUILD" -j"$(nproc)" --target stackwise make_bench_files pty_drive bench_inproc \
  >/dev/null 2>&1 ||
  { echo "bench/run.sh: the build failed; run cmake --build $BUILD to see why" >&2; exit 1; }
if [ "$MICRO" = 1 ] && ! cmake --build "$BUILD" --target bench_micro >/dev/null 2>&1; then
  echo "bench/run.sh: no micro-benchmarks without Google Benchmark (libbenchmark-dev)" >&2
  MICRO=0
fi
BUILD_TYPE=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$BUILD/CMakeCache.txt")
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}  # the project's default when none is given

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
# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh"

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
report=() report_cpu=() cat_ms=() written_ms=()
for _ in $(seq "$RUNS"); do
  out=$(drive master_report.pty "$STACKWISE")
  report+=("$(value report_ms <<<"$out")")
  report_cpu+=("$(awk -v a="$(value cpu_after_ms <<<"$out")" \
    -v b="$(value cpu_before_ms <<<"$out")" 'BEGIN { print a - b }')")
  dir=$(fresh)
  cat_ms+=("$("$INPROC" run cat "$dir"/*BSBL.D* | value run_ms)")
  # What a report must at least do besides: write the bytes into one file.
  # shellcheck disable=SC2016
  written_ms+=("$("$INPROC" run sh -c 'cat "$@" > "$0"' "$dir/ALL.TXT" "$dir"/*BSBL.D* |
    value run_ms)")
done
report_ms=$(printf '%s\n' "${report[@]}" | median)
report_cpu_ms=$(printf '%s\n' "${report_cpu[@]}" | median)
cat_ref=$(printf '%s\n' "${cat_ms[@]}" | median)
written_ref=$(printf '%s\n' "${written_ms[@]}" | median)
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

# ---- 7. export and import of the 999 card files ----------------------------
# import is timed beside the durable-write floor: the same 999 files written
# under temporary names into an empty collection, one syncfs, renamed.
export_ms=() import_ms=() table_cat_ms=() import_floor_ms=()
for _ in $(seq "$RUNS"); do
  dir=$(fresh)
  table_cat_ms+=("$("$INPROC" run cat "$dir"/*BSBL.D* | value run_ms)")
  export_ms+=("$(cd "$dir" && "$INPROC" run "$STACKWISE" export | value run_ms)")
  (cd "$dir" && "$STACKWISE" export -o "$WORK/cards.csv")
  empty "$WORK/empty"
  import_ms+=("$(cd "$WORK/empty" && "$INPROC" run "$STACKWISE" import "$WORK/cards.csv" |
    value run_ms)")
  empty "$WORK/empty"
  import_floor_ms+=("$("$INPROC" floor "$WORK/empty" "$MASTER"/*BSBL.D* | value floor_ms)")
done
export_ms=$(printf '%s\n' "${export_ms[@]}" | median)
import_ms=$(printf '%s\n' "${import_ms[@]}" | median)
table_cat_ref=$(printf '%s\n' "${table_cat_ms[@]}" | median)
import_floor=$(printf '%s\n' "${import_floor_ms[@]}" | median)
table_bytes=$(wc -c <"$WORK/cards.csv")

# ---- 8. reprice from a price list of 50,000 rows -----------------------------
# Every card of the export priced anew (a price by the card's number, so a
# card listed twice gets one price), and 50 rows of a card type no file holds.
# reprice is timed beside the floor over the existing files, the dry run
# beside cat of the price list and the card files.
prices() {  # prices TABLE: the price list of an export
  awk -F, 'NR == 1 { print "card_type,manufacturer,year,card_number,low_price,high_price"; next }
    { printf "%s,%s,%s,%s,%d.25,%d.75\r\n", $1, $2, $3, $4, $4 % 90, $4 % 90 + 1 }' "$1"
  for n in $(seq 50); do printf 'Football,TOPPS,1990,%d,1.00,2.00\r\n' "$n"; done
}
prices "$WORK/cards.csv" >"$WORK/prices.csv"
price_rows=$(($(wc -l <"$WORK/prices.csv") - 1))
reprice_ms=() price_cat_ms=() match_ms=() reprice_floor_ms=()
for _ in $(seq "$RUNS"); do
  dir=$(fresh)
  price_cat_ms+=("$("$INPROC" run cat "$WORK/prices.csv" "$dir"/*BSBL.D* | value run_ms)")
  match_ms+=("$(cd "$dir" && "$INPROC" run "$STACKWISE" reprice --dry-run "$WORK/prices.csv" | value run_ms)")
  reprice_ms+=("$(cd "$dir" && "$INPROC" run "$STACKWISE" reprice "$WORK/prices.csv" | value run_ms)")
  dir=$(fresh)
  reprice_floor_ms+=("$("$INPROC" floor "$dir" "$MASTER"/*BSBL.D* | value floor_ms)")
done
reprice_ms=$(printf '%s\n' "${reprice_ms[@]}" | median)
price_cat_ref=$(printf '%s\n' "${price_cat_ms[@]}" | median)
match_ms=$(printf '%s\n' "${match_ms[@]}" | median)
reprice_floor=$(printf '%s\n' "${reprice_floor_ms[@]}" | median)

# ---- 9. reprice with 100 runs of history -------------------------------------
# SWVALUE.CSV with the present values of every file 100 times over (dated a
# day apart, the last run today) next to one with them once.
(cd "$MASTER" && "$STACKWISE" history --record >/dev/null) || true
awk 'NR == 1 { print; next } { line[++n] = $0 }
  END { for (run = 0; run < 100; ++run) for (i = 1; i <= n; ++i)
          print sprintf("%04d", 1900 + run) substr(line[i], 5) }' "$MASTER/SWVALUE.CSV" >"$WORK/long.csv"
history_lines=$(($(wc -l <"$WORK/long.csv") - 1))
short_ms=() long_ms=()
for _ in $(seq "$RUNS"); do
  dir=$(fresh)
  short_ms+=("$(cd "$dir" && "$INPROC" run "$STACKWISE" reprice "$WORK/prices.csv" | value run_ms)")
  dir=$(fresh)
  cp "$WORK/long.csv" "$dir/SWVALUE.CSV"
  sync -f "$dir"
  long_ms+=("$(cd "$dir" && "$INPROC" run "$STACKWISE" reprice "$WORK/prices.csv" | value run_ms)")
done
short_ms=$(printf '%s\n' "${short_ms[@]}" | median)
long_ms=$(printf '%s\n' "${long_ms[@]}" | median)

# ---- 10. peak memory of reprice --dry-run --------------------------------------
# The price list, and one of 200,000 rows each for a card of its own: every
# row of the list for its own number and for three others 250 apart (those
# a file does not hold match no card).
awk -F, 'NR == 1 { print; next }
  { for (k = 0; k < 4; ++k) printf "%s,%s,%s,%d,%s,%s\n", $1, $2, $3, ($4 + 250 * k) % 1000, $5, $6 }' \
  "$WORK/prices.csv" | awk -F, '!seen[$1 "," $2 "," $3 "," $4]++' >"$WORK/prices4.csv"
peak() {  # peak LIST: VmHWM of a dry run, in kB
  local dir
  dir=$(fresh)
  (cd "$dir" && /usr/bin/time -f 'peak_kb %M' "$STACKWISE" reprice --dry-run "$1" 2>&1 >/dev/null |
    value peak_kb)
}
peak_50k=$(peak "$WORK/prices.csv")
peak_200k=$(peak "$WORK/prices4.csv")
# The same 200,000 rows naming their cards: each row gives the name of the
# export's card it was made from.
awk -F, 'NR == 1 { print "card_type,manufacturer,year,card_number,first_initial,last_name,low_price,high_price"; next }
  { for (k = 0; k < 4; ++k) printf "%s,%s,%s,%d,%s,%s,%d.25,%d.75\n", $1, $2, $3, ($4 + 250 * k) % 1000, $5, $6, $4 % 90, $4 % 90 + 1 }' \
  "$WORK/cards.csv" | awk -F, '!seen[$1 "," $2 "," $3 "," $4]++' >"$WORK/prices4n.csv"
peak_named=$(peak "$WORK/prices4n.csv")

# ---- 11. an export imported back into its own collection (dry run) -------------
own_ms=() into_empty_ms=() own_status=0
for _ in $(seq "$RUNS"); do
  dir=$(fresh)
  own_ms+=("$(cd "$dir" && "$INPROC" run "$STACKWISE" import --dry-run "$WORK/cards.csv" | value run_ms)")
  empty "$WORK/empty"
  into_empty_ms+=("$(cd "$WORK/empty" && "$INPROC" run "$STACKWISE" import --dry-run "$WORK/cards.csv" |
    value run_ms)")
done
(cd "$(fresh)" && "$STACKWISE" import --dry-run "$WORK/cards.csv" >/dev/null 2>&1) || own_status=$?
own_ms=$(printf '%s\n' "${own_ms[@]}" | median)
into_empty_ms=$(printf '%s\n' "${into_empty_ms[@]}" | median)

# ---- the table ---------------------------------------------------------------
FORMAT='%-44s %10s %18s %7s %16s  %s\n'
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
verdict() {  # verdict VALUE LIMIT: pass when below the limit
  awk -v a="$1" -v b="$2" 'BEGIN { print (a != "-" && a + 0 < b + 0) ? "pass" : "MISS" }'
}
# against FIGURE MEASURED REFERENCE WHAT MOST: a ratio to a reference, at most MOST
against() {
  local r
  r=$(ratio "$2" "$3")
  # shellcheck disable=SC2059
  printf "$FORMAT" "$1" "$2" "$3 $4" "$r" "<= ${5}x" "$(verdict "$r" "$5.0001")"
}
# under FIGURE MEASURED REFERENCE RATIO LIMIT UNIT: an absolute goal, below LIMIT
under() {
  # shellcheck disable=SC2059
  printf "$FORMAT" "$1" "$2" "$3" "$4" "< $5 $6" "$(verdict "$2" "$5")"
}
idle_pct=$(awk -v c="$idle" -v w="$idle_wall" 'BEGIN { printf "%.2f", 100 * c / w }')
idle_ref_pct=$(awk -v c="$idle_ref" -v w="$idle_wall" 'BEGIN { printf "%.2f", 100 * c / w }')

echo "STACKWISE benchmarks ($BUILD_TYPE build, $(nproc) cores, $(date -u +%Y-%m-%d))"
echo
# shellcheck disable=SC2059
printf "$FORMAT" figure measured reference ratio goal result
against "1. Down key in the card workspace, bytes" "$down" "$once" "cells once" 2
against "   the same next to a full repaint, bytes" "$down" "$repaint" "repaint" 0.10
under "2. CPU waiting for a key over 5 s, % core" "$idle_pct" "$idle_ref_pct sleep 5" \
  "$(ratio "$idle" "$idle_ref")" 1 "%"
under "3. start to the welcome window, ms" "$welcome_ms" "$true_ms true" \
  "$(ratio "$welcome_ms" "$true_ms")" 50 ms
against "4. MASTER REPORT, 49,950 cards, ms" "$report_ms" "$cat_ref" cat 2
against "5. 999 sets: open, flip through, save, ms" "$sets_ms" "$cp_ref" cp 5
under "6. peak memory, 999 sets + a report, kB" "$peak_kb" "-" "-" 16384 kB
against "7. export of the 999 card files, ms" "$export_ms" "$table_cat_ref" cat 3
against "   import of them into an empty folder, ms" "$import_ms" "$import_floor" floor 1.3
against "8. reprice, 50,000 price rows, 999 files, ms" "$reprice_ms" "$reprice_floor" floor 1.15
against "   the same, --dry-run, ms" "$match_ms" "$price_cat_ref" cat 2
against "9. reprice with 100 runs of history, ms" "$long_ms" "$short_ms" "1 run" 1.05
under "10. peak memory, reprice --dry-run 50k rows" "$peak_50k" "-" "-" 16384 kB
under "    the same, 200k rows, kB" "$peak_200k" "-" "-" 16384 kB
under "    the same naming every card, kB" "$peak_named" "-" "-" 16384 kB
# shellcheck disable=SC2059
printf "$FORMAT" "11. export into its own files (dry run), ms" "$own_ms" "$into_empty_ms empty" \
  "$(ratio "$own_ms" "$into_empty_ms")" "exit 0" "$([ "$own_status" = 0 ] && echo pass || echo MISS)"
echo
echo "How each was taken (medians of $RUNS runs for 3, 4, 5, 7, 8, 9 and 11):"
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
echo "    \"Report Completed\" window (search, 4 MB report file written, not synced,"
echo "    index line), of it $report_cpu_ms ms CPU; cat of the same 999 files to /dev/null."
echo "    cat into one file, the least a report writes besides: $written_ref ms"
echo "    (the report takes $(ratio "$report_ms" "$written_ref")x that). The same work in parts,"
part() { value "parts_$1_ms" <<<"$parts"; }
echo "    on the memory console: list $(part list) ms, read $(part read) ms, decode+test"
echo "    $(part match) ms, lines $(part lines) ms, write $(part write) ms."
echo " 5. the sets workspace on the memory console: TOPSBSBL.SET opened, Down 999"
echo "    times, saved through SWFILES.TMP; cp of the file."
echo " 6. build/stackwise: VmHWM after the sets workspace on 999 sets and a MASTER"
echo "    REPORT over the 999 card files from it."
echo " 7. build/stackwise export (49,950 cards, a table of $table_bytes bytes, to /dev/null);"
echo "    cat of the 999 card files to /dev/null. import of that table into a folder"
echo "    holding only the default files: 999 files written whole under temporary names,"
echo "    flushed together, renamed. The floor: the same 999 files' bytes (read before"
echo "    the clock starts) written under temporary names into such a folder, one"
echo "    syncfs, renamed. Every copy is synced before the timed command."
echo " 8. build/stackwise reprice of the 999 card files from a list of $price_rows rows"
echo "    (the export's cards at new prices, 50 rows matching no card): every file read,"
echo "    matched, written whole under temporary names, flushed together, renamed and"
echo "    added to SWVALUE.CSV; the floor over the existing files. --dry-run: read and"
echo "    matched only, beside cat of the price list and the 999 card files."
echo " 9. the same reprice on a collection whose SWVALUE.CSV holds $history_lines lines"
echo "    (100 runs over every file), beside one whose history holds one run."
echo "10. VmHWM of reprice --dry-run (GNU time) from the list of $price_rows rows and"
echo "    from one of $(($(wc -l <"$WORK/prices4.csv") - 1)) rows, each for a card of its own."
echo "    The same rows again with first_initial and last_name, each the name of"
echo "    the export's card the row was made from."
echo "11. import --dry-run of the export into the collection it came from (exit"
echo "    status $own_status, every row a duplicate), beside the same into an empty one."

if [ "$MICRO" = 1 ]; then
  echo
  "$BUILD/bench_micro"
fi

if [ "$SCALE" = 1 ]; then
  echo
  STACKWISE_BENCH_BUILD=$BUILD bash "$ROOT/bench/scale.sh"
fi
