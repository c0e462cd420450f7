#!/usr/bin/env bash
# NO_COLOR makes the display monochrome: the terminal is sent bold, reverse
# and blink, never a colour.
source "$(dirname "$0")/lib.bash"
prepare_collection

# SGR parameters that set a colour: 30-37, 40-47, 90-97, 100-107, 38;… and 48;….
colour_sgr() {
  tmux -L "$SOCKET" capture-pane -p -e -t "$SESSION" | grep -oE $'\e\\[[0-9;]*m' |
    grep -E '[[;](3[0-8]|4[0-8]|9[0-7]|10[0-7])[;m]' || true
}
all_sgr() { tmux -L "$SOCKET" capture-pane -p -e -t "$SESSION" | grep -oE $'\e\\[[0-9;]*m' || true; }

start_program
wait_for "Press [SPACE BAR] to continue"
[ -n "$(colour_sgr)" ] || fail "the colour display shows no colours"
tmux -L "$SOCKET" kill-server

NO_COLOR=1 start_program
wait_for "Press [SPACE BAR] to continue"
[ -z "$(colour_sgr)" ] || fail "colours under NO_COLOR: $(colour_sgr | sort -u | cat -v | tr '\n' ' ')"
all_sgr | grep -qE '[[;](1|7)[;m]' || fail "no bold or reverse text under NO_COLOR"
keys Space
wait_for "Card-Types"
[ -z "$(colour_sgr)" ] || fail "colours in the selection under NO_COLOR"
echo "ok"
