#!/usr/bin/env bash
# A collection under classic and then modern limits: a file of 60 cards is
# refused by name under classic limits and left as it was; under modern ones
# the year list starts with this year, the 60 cards open and are kept, a card
# added for 2005 lands in TOPSBSBL.D05 and a file of 50 cards takes more.
source "$(dirname "$0")/lib.bash"
RECORDS="$(dirname "$0")/records.py"
prepare_collection
python3 "$RECORDS" cards-60 "$WORK/TOPSBSBL.D89"
python3 "$RECORDS" cards-50 "$WORK/TOPSBSBL.D03"
cp "$WORK/TOPSBSBL.D89" "$WORK/sixty.before"
cp "$WORK/TOPSBSBL.D03" "$WORK/fifty.before"
THIS_YEAR=$(date +%Y)

# Starts the program and opens baseball, Topps and a year, counting down
# the year list from its first year with [PgDn] (9 down) and the arrow.
open_year() {
  local first=$1 year=$2 steps i
  start_program
  to_year_list          # Baseball, Topps
  steps=$((first - year))
  for ((i = 0; i < steps / 9; i++)); do press PgDn; done
  for ((i = 0; i < steps % 9; i++)); do press Down; done
  press Enter
}

leave() {
  keys M-q
  local status
  status=$(wait_exit)
  [ "$status" = 0 ] || fail "exit status $status"
  tmux -L "$SOCKET" kill-server
}

# Classic limits: refused, named, and not a byte written.
open_year 1992 1989
status=$(wait_exit)
[ "$status" = 1 ] || fail "classic: exit status $status"
screen_text | grep -qF "TOPSBSBL.D89 holds 60 cards." || fail "classic: the file is not named"
screen_text | grep -qF 'stackwise limits --modern' || fail "classic: no way out is told"
cmp "$WORK/TOPSBSBL.D89" "$WORK/sixty.before" || fail "classic: the refused file changed"
tmux -L "$SOCKET" kill-server

(cd "$WORK" && "$STACKWISE" limits --modern >/dev/null) || fail "limits --modern failed"

# Modern limits: the 60 cards open; "+" on card 60 and leaving keeps them.
start_program
to_year_list
wait_for "[Home]         $THIS_YEAR"
wait_for " $THIS_YEAR "
tmux -L "$SOCKET" kill-server
open_year "$THIS_YEAR" 1989
wait_for "Total: 60"
keys End
wait_for "Record: 60"
keys -l "+"
wait_for "Quantity:  2"
leave
[ "$(stat -c %s "$WORK/TOPSBSBL.D89")" = 4800 ] || fail "the 60 cards are not kept"
cp "$WORK/sixty.before" "$WORK/sixty.expected"
printf '\x02' | dd of="$WORK/sixty.expected" bs=1 seek=$((59 * 80 + 32)) conv=notrunc status=none
cmp "$WORK/TOPSBSBL.D89" "$WORK/sixty.expected" || fail "card 60 is not as expected"

# A card for 2005.
open_year "$THIS_YEAR" 2005
wait_for "File does not exist - Okay to create [Y/N]?"
keys y
wait_for " ADD "
keys -l "7"; sleep 0.2; keys Enter
keys -l "d"; sleep 0.2
keys -l "Jeter"; sleep 0.2; keys Enter
wait_for "Use: [+] or [-]"
press + Enter
wait_for "a desktop calculator"
keys -l "300"; sleep 0.2; keys Enter
keys -l "900"; sleep 0.2; keys Enter
wait_for "1st Field"
press F10
wait_for "[ALT+L] = Load UDs"
wait_for "YEAR: 2005"
leave
[ "$(stat -c %s "$WORK/TOPSBSBL.D05")" = 80 ] || fail "TOPSBSBL.D05 does not hold the card"
[ "$(od -An -tu2 -j12 -N2 "$WORK/TOPSBSBL.D05" | tr -d ' ')" = 7 ] || fail "not card 7"

# "A" on a file of 50 cards opens the ADD form.
open_year "$THIS_YEAR" 2003
wait_for "Total: 50"
wait_for "[ALT+L] = Load UDs"
keys a
wait_for " ADD "
wait_for "Manufacturer: TOPPS"
keys Escape
wait_for "[ALT+L] = Load UDs"
leave
cmp "$WORK/TOPSBSBL.D03" "$WORK/fifty.before" || fail "the file of 50 cards changed"
check_no_temporaries "at the end"
echo "ok"
