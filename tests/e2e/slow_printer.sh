#!/usr/bin/env bash
# Printing to a slow printer (a print command that keeps each page waiting)
# in a real terminal: while a page is at the printer, the terminal shows
# "PRINTING - Press [ESC] to cancel..." with the cursor, and Esc typed then
# stops the print at the next card line. A printer that is a pipe nobody
# reads (a device that is not ready) shows the same and takes Esc too.
source "$(dirname "$0")/lib.bash"
RECORDS="$(dirname "$0")/records.py"
prepare_collection
# Fifty cards: page 1 takes 49 of them, so the print waits at its form feed.
python3 - "$RECORDS" "$WORK/TOPSBSBL.D87" <<'PY'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("records", sys.argv[1])
records = importlib.util.module_from_spec(spec)
spec.loader.exec_module(records)
with open(sys.argv[2], "wb") as out:
    for n in range(1, 51):
        out.write(records.card("TOPPS", n, "A.", "Player%d" % n, 1, 0.10, 0.20))
PY
# Each job: noted when it reaches the printer, held a while, then printed.
export STACKWISE_PRINTER="|echo >>'$WORK/jobs'; sleep 2; cat >>'$WORK/printed'"

jobs_started() { [ -e "$WORK/jobs" ] && wc -l <"$WORK/jobs" || echo 0; }

# Waits until the printed output holds a text, at most 10 s.
printed_has() {
  local i
  for i in $(seq 1 100); do
    grep -qF -- "$1" "$WORK/printed" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# Prints all cards and waits until page 1 is at the printer.
print_all_and_wait_for_page_1() {
  keys p
  wait_for "PRINT Options (this file)"
  keys a
  wait_for "Press any key when printer is ready"
  keys Space
  local i
  for i in $(seq 1 50); do [ "$(jobs_started)" -ge 1 ] && return 0; sleep 0.1; done
  fail "page 1 never reached the printer"
}

unset ESCDELAY  # the program's own escape delay
start_program
open_topps_1987
wait_for "Player1"

# Esc while page 1 is at the printer: nothing follows page 1.
print_all_and_wait_for_page_1
sleep 0.5
screen_text | grep -qF "PRINTING - Press [ESC] to cancel..." ||
  fail "the terminal does not show that the program is printing"
[ "$(pane_value '#{cursor_flag}')" = 1 ] || fail "the cursor is hidden while printing"
[ "$(jobs_started)" = 1 ] && [ ! -e "$WORK/printed" ] || fail "page 1 was not held at the printer"
keys Escape
printed_has "Page 1" || fail "page 1 was not printed"
for i in $(seq 1 50); do screen_text | grep -qF "PRINTING" || break; sleep 0.1; done
! screen_text | grep -qF "PRINTING" || fail "the print did not stop"
sleep 0.5
[ "$(jobs_started)" = 1 ] || fail "Esc did not stop the print at the next line"
[ "$(tr -cd '\f' <"$WORK/printed" | wc -c)" = 1 ] || fail "more than page 1 was printed"
! grep -qe "Grand Total" -e "Player50" "$WORK/printed" || fail "the print went on after Esc"

# Without Esc the same print goes on to its total.
rm "$WORK/jobs" "$WORK/printed"
print_all_and_wait_for_page_1
printed_has "Grand Total" || fail "the print did not end with its total"
grep -qF "Player50" "$WORK/printed" || fail "the last card was not printed"
keys M-q
[ "$(wait_exit)" = 0 ] || fail "the program did not end well"

# A pipe as the printer that nobody reads: the program waits on it showing
# PRINTING, Esc ends the print, and the program goes on.
tmux -L "$SOCKET" kill-server
mkfifo "$WORK/LPT1"
export STACKWISE_PRINTER="$WORK/LPT1"
start_program
open_topps_1987
wait_for "Player1"
keys p
wait_for "PRINT Options (this file)"
keys a
wait_for "Press any key when printer is ready"
keys Space
wait_for "PRINTING - Press [ESC] to cancel..."
keys Escape
for i in $(seq 1 50); do screen_text | grep -qF "PRINTING" || break; sleep 0.1; done
! screen_text | grep -qF "PRINTING" || fail "Esc did not stop a print to a pipe nobody reads"
wait_for "Player1"
keys M-q
[ "$(wait_exit)" = 0 ] || fail "the program did not end well after a cancelled print"
