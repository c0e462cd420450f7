#!/usr/bin/env bash
# The value history in a real terminal: a collection whose history was
# started, the Topps 1987 file left without a change (no line) and after a
# quantity raised (one line, for that file, with the new values).
source "$(dirname "$0")/lib.bash"
prepare_collection
(cd "$WORK" && "$STACKWISE" history --record >/dev/null)
lines() { wc -l <"$WORK/SWVALUE.CSV"; }
started=$(lines)

start_program
open_topps_1987
keys M-q
status=$(wait_exit)
[ "$status" = 0 ] || fail "exit status $status"
[ "$(lines)" = "$started" ] || fail "leaving without a change added a line"

tmux -L "$SOCKET" kill-server 2>/dev/null || true
start_program
open_topps_1987
raise_clemens_and_leave
[ "$(lines)" = $((started + 1)) ] || fail "raising a quantity added $(($(lines) - started)) lines, not one"
# Clemens (HI $2.00) raised from 1 to 2: 17 copies, the high value up to $46.15.
last=$(tail -n 1 "$WORK/SWVALUE.CSV" | tr -d '\r')
[[ "$last" == *,TOPSBSBL.D87,Baseball,8,17,*,46.15 ]] || fail "the new line is $last"
echo "ok"
