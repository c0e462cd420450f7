#!/usr/bin/env bash
# Times import, reprice and export as the collection grows: a quarter, a
# half and the whole of the 999 card files of 50 cards, and the 999 files
# with ten times the cards (500 a file, under modern limits). Each command
# is timed beside its floor in the same run (import and reprice beside the
# durable-write floor, export beside cat of the card files) and the table
# says whether its time per card stays the same at every size and its
# ratio to the floor within the goal.
#
#   bash bench/scale.sh      (bash bench/run.sh --scale runs it after its table)
#
# STACKWISE_BENCH_RUNS runs per figure (the median is shown, 5 unless set);
# STACKWISE_SCALE_TOLERANCE how far a size's time per card may rise above
# the next smaller size's and still be linear (0.35 unless set: the times
# on a busy machine move by a quarter between runs). A cost that grows
# faster than the cards shows there; the fixed cost of starting a command,
# which the smaller sizes share out over fewer cards, does not. A
# measurement, not a test: a miss shows as "MISS", the status stays 0.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${STACKWISE_BENCH_BUILD:-$ROOT/build}
RUNS=${STACKWISE_BENCH_RUNS:-5}
TOLERANCE=${STACKWISE_SCALE_TOLERANCE:-0.35}

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTACKWISE_BENCH=ON >/dev/null
elif ! grep -q '^STACKWISE_BENCH:BOOL=ON' "$BUILD/CMakeCache.txt"; then
  cmake -S "$ROOT" -B "$BUILD" -DSTACKWISE_BENCH=ON >/dev/null
fi
cmake --build "$BUILD" -j"$(nproc)" --target stackwise make_bench_files bench_inproc >/dev/null 2>&1 ||
  { echo "bench/scale.sh: the build failed; run cmake --build $BUILD to see why" >&2; exit 1; }

STACKWISE=$BUILD/stackwise
INPROC=$BUILD/bench_inproc
WORK=$(mktemp -d /tmp/stackwise-scale.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
export STACKWISE_FAST=1 STACKWISE_AUDIO=none

MASTER=$WORK/master
# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh"
prices() {  # prices TABLE: the export's cards at new prices, as in bench/run.sh
  awk -F, 'NR == 1 { print "card_type,manufacturer,year,card_number,low_price,high_price"; next }
    { printf "%s,%s,%s,%s,%d.25,%d.75\r\n", $1, $2, $3, $4, $4 % 90, $4 % 90 + 1 }' "$1"
}

# One line per size and command: SIZE CARDS COMMAND MS FLOOR_MS
measure() {  # measure LABEL FILES CARDS_A_FILE
  local label=$1 files=$2 cards=$3 limits=classic
  [ "$cards" -gt 50 ] && limits=modern
  rm -rf "$WORK/master"
  mkdir "$WORK/master"
  "$BUILD/make_bench_files" --files "$files" --cards "$cards" "$WORK/master" >/dev/null
  (cd "$WORK/master" && "$STACKWISE" --init >/dev/null)
  if [ "$limits" = modern ]; then (cd "$WORK/master" && "$STACKWISE" limits --modern >/dev/null); fi
  (cd "$WORK/master" && "$STACKWISE" export -o "$WORK/cards.csv")
  prices "$WORK/cards.csv" >"$WORK/prices.csv"
  local rows=$(($(wc -l <"$WORK/cards.csv") - 1))
  local import=() import_floor=() reprice=() reprice_floor=() export=() cat=() dir
  for _ in $(seq "$RUNS"); do
    empty "$WORK/empty" "$limits"
    import+=("$(cd "$WORK/empty" && "$INPROC" run "$STACKWISE" import "$WORK/cards.csv" | value run_ms)")
    empty "$WORK/empty" "$limits"
    import_floor+=("$("$INPROC" floor "$WORK/empty" "$WORK/master"/*BSBL.D* | value floor_ms)")
    dir=$(fresh)
    reprice+=("$(cd "$dir" && "$INPROC" run "$STACKWISE" reprice "$WORK/prices.csv" | value run_ms)")
    dir=$(fresh)
    reprice_floor+=("$("$INPROC" floor "$dir" "$WORK/master"/*BSBL.D* | value floor_ms)")
    dir=$(fresh)
    cat+=("$("$INPROC" run cat "$dir"/*BSBL.D* | value run_ms)")
    export+=("$(cd "$dir" && "$INPROC" run "$STACKWISE" export | value run_ms)")
  done
  m() { printf '%s\n' "$@" | median; }
  echo "$label $rows import $(m "${import[@]}") $(m "${import_floor[@]}")"
  echo "$label $rows reprice $(m "${reprice[@]}") $(m "${reprice_floor[@]}")"
  echo "$label $rows export $(m "${export[@]}") $(m "${cat[@]}")"
}

{
  measure 1/4 250 50
  measure 1/2 500 50
  measure whole 999 50
  measure 10x 999 500
} >"$WORK/figures"

echo "STACKWISE at scale ($(nproc) cores, $(date -u +%Y-%m-%d), medians of $RUNS runs)"
echo
# The goals: a ratio to the floor, and a time per card that does not rise
# as the collection grows (within the tolerance, size by size).
awk -v tol="$TOLERANCE" '
  BEGIN {
    goal["import"] = 1.3; goal["reprice"] = 1.15; goal["export"] = 3
    what["import"] = "floor"; what["reprice"] = "floor"; what["export"] = "cat"
    fmt = "%-8s %-6s %8s %10s %10s %6s %8s %9s %7s\n"
    printf fmt, "command", "size", "cards", "ms", "reference", "ratio", "us/card", "linear", "ratio"
  }
  { size[NR] = $1; cards[NR] = $2; cmd[NR] = $3; ms[NR] = $4; ref[NR] = $5 }
  END {
    for (c = 0; c < 3; ++c) {
      name = c == 0 ? "import" : c == 1 ? "reprice" : "export"
      before = 0
      for (i = 1; i <= NR; ++i) {
        if (cmd[i] != name) continue
        r = ref[i] > 0 ? ms[i] / ref[i] : 0
        per = ms[i] / cards[i]
        if (before > 0) {
          off = per / before - 1
          lin = sprintf("%+.0f%% %s", 100 * off, off <= tol ? "pass" : "MISS")
        } else {
          lin = "-"
        }
        before = per
        printf fmt, name, size[i], cards[i], sprintf("%.1f", ms[i]), sprintf("%.1f %s", ref[i], what[name]),
          sprintf("%.2f", r), sprintf("%.2f", 1000 * per), lin, (r <= goal[name] + 0.00005 ? "pass" : "MISS")
      }
    }
    printf "\nlinear: the time per card at most %d%% above the next smaller size'"'"'s; ratio: at most\n", 100 * tol
    printf "%.2fx the floor for import, %.2fx for reprice, %dx cat for export.\n", goal["import"], goal["reprice"], goal["export"]
  }' "$WORK/figures"
echo
echo "Sizes: 1/4 and 1/2 are the first 250 and 500 of the 999 files of 50 cards;"
echo "10x the 999 files with 500 cards each under modern limits. import reads the"
echo "export of the collection into a folder holding only the default files (with"
echo "the same limits); reprice prices every card anew from a list made of that"
echo "export; the floor is the same files written under temporary names into such"
echo "a folder (or over the existing files), one syncfs, renamed (bench_inproc floor)."
