#!/usr/bin/env bash
# An accented name typed as UTF-8 in a real terminal: "peña" is stored in
# code page 437 (ñ is 0xA4) and found by a search for "peña" and "PEÑA".
source "$(dirname "$0")/lib.bash"
prepare_collection
export LC_ALL=C.UTF-8  # the terminal and the program speak UTF-8

type_text() {
  keys -l "$1"
  sleep 0.2
}

# Finds the last name typed in the FIND form and waits for the card.
find_last_name() {
  wait_for "[ALT+L] = Load UDs"
  keys f
  wait_for " FIND "
  press Enter Enter                 # past the empty card number and initial
  type_text "$1"; keys Enter
  wait_for "Last: Peña"
}

start_program
open_topps_1987
keys a
wait_for " ADD "
type_text "90"; keys Enter
keys Enter                          # no initial
type_text "peña"; keys Enter
wait_for "Use: [+] or [-]"
press + Enter
wait_for "a desktop calculator"
type_text "10"; keys Enter
type_text "20"; keys Enter
wait_for "1st Field"
press F10
wait_for "[ALT+L] = Load UDs"

keys Home
wait_for "Record: 1 "
find_last_name "peña"
keys Home
wait_for "Record: 1 "
find_last_name "PEÑA"

keys q
wait_for "QUIT to DOS"
keys y
status=$(wait_exit)
[ "$status" = 0 ] || fail "exit status $status"
python3 - "$WORK/TOPSBSBL.D87" <<'PY' || fail "the name is not stored as Pe, 0xA4, a"
import sys
data = open(sys.argv[1], "rb").read()
names = [data[at + 16:at + 32] for at in range(0, len(data) - 79, 80)]
sys.exit(0 if b"Pe\xa4a".ljust(16) in names else 1)
PY
echo "ok"
