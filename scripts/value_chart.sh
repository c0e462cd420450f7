#!/usr/bin/env bash
# Makes docs/screens/value.svg, the value chart of the README: the demo
# collection's history over eight weeks, its prices moved by reprice each
# week. The program writes each line at the moment it runs; so that the
# chart spans weeks, this script dates each week's lines back afterwards.
#
#   bash scripts/value_chart.sh [BUILD]     BUILD defaults to build/
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
WORK=$(mktemp -d /tmp/stackwise-chart.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
"$BUILD/stackwise" --init >/dev/null
"$BUILD/make_sample_cards" . >/dev/null

# Week k's lines get the date k weeks before the last week, 10:00 UTC.
dated=1  # the header
step=0
date_back() {
  local weeks=$1 day
  day=$(date -u -d "2026-12-25 - $((7 * weeks)) days" +%Y-%m-%d)
  awk -v from="$dated" -v day="$day" 'BEGIN { FS = OFS = "," }
    NR > from { $1 = day "T10:00:00+00:00" } { print }' SWVALUE.CSV >SWVALUE.NEW
  mv SWVALUE.NEW SWVALUE.CSV
  dated=$(wc -l <SWVALUE.CSV)
}

"$BUILD/stackwise" history --record >/dev/null
date_back 7
# Each week the high prices move by a factor, the low ones follow at 40%.
for factor in 1.08 1.15 0.97 1.12 1.20 1.06 1.18; do
  "$BUILD/stackwise" export -o cards.csv
  awk -F, -v f="$factor" 'NR == 1 { print "card_type,manufacturer,year,card_number,low_price,high_price"; next }
    { h = $9 * f; printf "%s,%s,%s,%s,%.2f,%.2f\r\n", $1, $2, $3, $4, h * 0.4, h }' cards.csv >prices.csv
  # The sample holds one card twice at two prices: those rows are refused.
  "$BUILD/stackwise" reprice prices.csv --partial >/dev/null 2>&1 || true
  date_back $(( 7 - ++step ))
done
"$BUILD/stackwise" history --by week --svg "$ROOT/docs/screens/value.svg"
