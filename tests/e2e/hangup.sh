#!/usr/bin/env bash
# Closing the terminal (SIGHUP) or a shutdown (SIGTERM) after "+" in the card
# workspace: the raised quantity is saved without asking, and after SIGTERM
# the terminal is as it was before the program started.
source "$(dirname "$0")/lib.bash"
prepare_collection
cp "$WORK/TOPSBSBL.D87" "$WORK/original.bin"
cp "$WORK/TOPSBSBL.D87" "$WORK/expected.bin"
# Card 2 (Clemens) has quantity 1: byte 80 + 32 becomes 2.
printf '\x02' | dd of="$WORK/expected.bin" bs=1 seek=112 conv=notrunc status=none

raise_clemens() {
  start_program
  open_topps_1987
  wait_for "Jackson"
  keys Down
  wait_for "Clemens"
  keys -l "+"
  wait_for "TOTAL \$46.15"
}

# The terminal window closes: tmux hangs up on the program.
raise_clemens
pid=$(program_pid)
tmux -L "$SOCKET" kill-server
wait_gone "$pid"
cmp "$WORK/TOPSBSBL.D87" "$WORK/expected.bin" || fail "SIGHUP: the raised quantity was not saved"
check_no_temporaries "SIGHUP"

# A shutdown asks the program to stop.
cp "$WORK/original.bin" "$WORK/TOPSBSBL.D87"
raise_clemens
kill -TERM "$(program_pid)"
status=$(wait_exit)
[ "$status" = 129 ] || fail "SIGTERM: exit status $status"
cmp "$WORK/TOPSBSBL.D87" "$WORK/expected.bin" || fail "SIGTERM: the raised quantity was not saved"
check_terminal_restored
echo "ok"
