#!/usr/bin/env bash
# A terminal below 80 x 25 shows the request to enlarge it and drops the
# keys typed blind; enlarged again, it shows the screen as it was.
source "$(dirname "$0")/lib.bash"
prepare_collection
start_program
wait_for "Press [SPACE BAR] to continue"
tmux -L "$SOCKET" resize-window -t "$SESSION" -x 70 -y 20
wait_for "STACKWISE needs a terminal of at least 80 x 25"
wait_for "(it is now 70 x 20)"
screen_text | grep -qF "Press [SPACE BAR]" && fail "the screen still shows beneath the request"
keys Space            # typed blind: dropped
tmux -L "$SOCKET" resize-window -t "$SESSION" -x 80 -y 24
wait_for "(it is now 80 x 24)"
tmux -L "$SOCKET" resize-window -t "$SESSION" -x 80 -y 25
wait_for "Press [SPACE BAR] to continue"
screen_text | grep -qF "enlarge" && fail "the request is still on the screen"
keys Space
wait_for "Card-Types"
echo "ok"
