#!/usr/bin/env bash
# Every signal whose default ends a program ends this one like a hangup: the
# raised quantity is saved and the terminal is left in cooked mode on the
# main screen. SIGPIPE, SIGXFSZ and SIGINT do not end it.
source "$(dirname "$0")/lib.bash"
prepare_collection
cp "$WORK/TOPSBSBL.D87" "$WORK/original.bin"
cp "$WORK/TOPSBSBL.D87" "$WORK/expected.bin"
# Card 2 (Clemens) has quantity 1: byte 80 + 32 becomes 2.
printf '\x02' | dd of="$WORK/expected.bin" bs=1 seek=112 conv=notrunc status=none

ends_like_a_hangup() {
  local signal=$1 status
  start_program
  wait_for "Press [SPACE BAR] to continue"
  kill -"$signal" "$(program_pid)"
  status=$(wait_exit)
  [ "$status" = 129 ] || fail "SIG$signal: exit status $status"
  check_terminal_restored
  tmux -L "$SOCKET" kill-server
}

for signal in QUIT USR1 USR2 ALRM XCPU VTALRM PROF IO PWR RTMIN RTMAX; do
  ends_like_a_hangup "$signal"
done

# In the workspace the held change is saved, as after a hangup; the signals
# that only fail a write leave the program running.
start_program
open_topps_1987
wait_for "Jackson"
keys Down
wait_for "Clemens"
for signal in PIPE XFSZ INT; do kill -"$signal" "$(program_pid)"; done
keys -l "+"
wait_for "TOTAL \$46.15"
kill -USR1 "$(program_pid)"
status=$(wait_exit)
[ "$status" = 129 ] || fail "SIGUSR1 in the workspace: exit status $status"
cmp "$WORK/TOPSBSBL.D87" "$WORK/expected.bin" || fail "SIGUSR1: the raised quantity was not saved"
check_terminal_restored
echo "ok"
