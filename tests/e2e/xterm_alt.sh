#!/usr/bin/env bash
# On an xterm the program switches ALT from the eighth bit to the Esc prefix
# (metaSendsEscape) while it runs and gives the terminal's own setting back
# when it ends. The bytes the program writes are read through pipe-pane.
source "$(dirname "$0")/lib.bash"
prepare_collection
OUT="$WORK/output.bin"
# tmux sets TERM in the pane itself, so the program gets its TERM here; the
# moment's wait lets pipe-pane catch the very first bytes.
tmux -L "$SOCKET" -f /dev/null new-session -d -s "$SESSION" -x 80 -y 25 \
  -e STACKWISE_FAST=1 -e STACKWISE_AUDIO=none -c "$WORK" \
  "sleep 0.5; TERM=xterm-256color $STACKWISE; echo \"[exit \$?]\"; sleep 30"
tmux -L "$SOCKET" set -g escape-time 0
tmux -L "$SOCKET" pipe-pane -t "$SESSION" -o "cat >> '$OUT'"
wait_for "Press [SPACE BAR] to continue"
modes() { grep -ao $'\e\\[?1036[shr]' "$OUT" | tr -d '\033' | tr '\n' ' '; }
[ "$(modes)" = "[?1036s [?1036h " ] || fail "ALT was not switched to the Esc prefix: $(modes)"
keys Space
wait_for "Card-Types"
keys Escape
status=$(wait_exit)
[ "$status" = 0 ] || fail "exit status $status"
[ "$(modes)" = "[?1036s [?1036h [?1036r " ] || fail "the ALT setting was not given back: $(modes)"
echo "ok"
