#!/usr/bin/env bash
# Two programs in one collection: the second is told in plain words that
# another STACKWISE is working there and ends without touching a file; once
# the first is killed, the kernel has dropped its lock and a new start works.
source "$(dirname "$0")/lib.bash"
prepare_collection
snapshot() { (cd "$WORK" && find . -type f ! -name 'second.*' -printf '%p %s %T@\n' | sort); }

start_program
open_topps_1987
keys -l "+"
before=$(snapshot)

set +e
(cd "$WORK" && "$STACKWISE" >"$WORK/second.out" 2>"$WORK/second.err" </dev/null)
status=$?
set -e
[ "$status" = 1 ] || fail "the second program ended with status $status"
grep -qF "Another STACKWISE is working in $(readlink -f "$WORK")" "$WORK/second.err" ||
  fail "the second program said: $(cat "$WORK/second.err")"
[ ! -s "$WORK/second.out" ] || fail "the second program wrote to the terminal"
[ "$(snapshot)" = "$before" ] || fail "the second program touched the files"

# A crash of the first: no stale lock is left behind.
pid=$(program_pid)
kill -KILL "$pid"
wait_gone "$pid"
tmux -L "$SOCKET" kill-server
start_program
wait_for "Press [SPACE BAR] to continue"
keys Space
wait_for "Card-Types"
keys Escape
status=$(wait_exit)
[ "$status" = 0 ] || fail "the start after the crash ended with status $status"
echo "ok"
