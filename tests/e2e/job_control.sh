#!/usr/bin/env bash
# Job control from outside: SIGTSTP, SIGTTIN and SIGTTOU sent with kill to
# the program started from an interactive shell suspend it with the terminal
# given back (the main screen, the cursor shown, cooked mode), the shell
# takes commands meanwhile, and fg brings the program back with its screen
# drawn again; after a SIGSTOP it cannot see, SIGCONT draws it again too.
source "$(dirname "$0")/lib.bash"
prepare_collection

# An interactive shell with job control and no line editor (which would put
# the terminal in its own mode while it waits).
tmux -L "$SOCKET" -f /dev/null new-session -d -s "$SESSION" -x 80 -y 25 \
  -e STACKWISE_FAST=1 -e STACKWISE_AUDIO=none -e TERM=xterm-256color -c "$WORK" \
  "env PS1='shell> ' bash --norc --noprofile --noediting -i"
tmux -L "$SOCKET" set -g escape-time 0
wait_for "shell>"
keys -l "clear; '$STACKWISE'"
keys Enter
open_topps_1987
wait_for "Jackson"

for signal in TSTP TTIN TTOU; do
  pid=$(program_pid)
  echo "SIG$signal" >&2
  kill -"$signal" "$pid"
  wait_for "Stopped"
  [[ "$(ps -o stat= -p "$pid")" == T* ]] || fail "SIG$signal: the program was not stopped"
  check_terminal_restored
  keys -l "clear; echo shell-$signal-\$((6 * 7))"
  keys Enter
  wait_for "shell-$signal-42"
  keys -l "fg"
  keys Enter
  wait_for "FILE Info"
  [ "$(pane_value '#{alternate_on}')" = 1 ] || fail "SIG$signal: the program's screen did not come back"
  ! screen_text | grep -qE 'shell|Stopped' || fail "SIG$signal: the screen was not drawn again"
  screen_text | grep -qF "Jackson" || fail "SIG$signal: the card is not shown again"
  # The keyboard works as before: the next card.
  keys Down
  wait_for "Clemens"
  keys Up
  wait_for "Jackson"
done

# Sent on into the background with bg, it stops again at its first change
# of the terminal's modes (it never spins there) and fg brings it back.
echo "bg" >&2
pid=$(program_pid)
kill -TSTP "$pid"
wait_for "Stopped"
keys -l "clear; bg"
keys Enter
sleep 1
[[ "$(ps -o stat= -p "$pid")" == T* ]] || fail "bg: the program runs in the background ($(ps -o stat=,pcpu= -p "$pid"))"
keys -l "fg"
keys Enter
wait_for "FILE Info"
keys Down
wait_for "Clemens"
keys Up
wait_for "Jackson"

# SIGSTOP cannot be caught: the terminal stays as the program left it, but
# SIGCONT draws the screen again over what the shell wrote on it.
echo "SIGSTOP" >&2
kill -STOP "$(program_pid)"
wait_for "Stopped"
keys -l "fg"
keys Enter
wait_for "FILE Info"
sleep 0.5
! screen_text | grep -qE 'shell|Stopped' || fail "SIGCONT: the screen was not drawn again"
keys Down
wait_for "Clemens"

keys M-q
wait_for "shell>"
check_terminal_restored
echo "ok"
