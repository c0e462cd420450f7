#!/usr/bin/env bash
# The cursor in a real terminal: shown again after it was hidden in every
# shape, an underline for the thin cursor and a block for the tall ones
# where the terminal knows cursor styles, and the terminal's own style back
# at the end; a terminal without styles gets none. What the program sends
# is read from the pane's output, the cursor's visibility from tmux.
source "$(dirname "$0")/lib.bash"
prepare_collection

# The last cursor style the program sent, as terminfo's Ss parameter, or "none".
last_style() {
  local styles
  styles=$(grep -aoE $'\e\\[[0-9]+ q' "$OUTPUT" | tr -dc '0-9\n')
  [ -n "$styles" ] && tail -n1 <<<"$styles" || echo none
}

expect_cursor() {  # what, style expected
  [ "$(pane_value '#{cursor_flag}')" = 1 ] || fail "the cursor is hidden: $1"
  [ "$(last_style)" = "$2" ] || fail "cursor style $(last_style), not $2: $1"
}

# The record-number entry of the print range comes right after a hidden
# cursor, in a tall shape; the card form starts with the thin one.
check_cursors() {  # terminal type, thin style, tall style, style at the end
  export PROGRAM_TERM="$1"
  OUTPUT="$WORK/output.$1"
  start_program
  tmux -L "$SOCKET" pipe-pane -t "$SESSION" -O "cat >>'$OUTPUT'"
  open_topps_1987
  keys p
  wait_for "PRINT Options (this file)"
  keys r
  wait_for "Type the Record # to START with:"
  expect_cursor "record number entry ($1)" "$3"
  keys Escape
  wait_for "[ALT+L] = Load UDs"
  keys a
  wait_for "OVRSTR"
  expect_cursor "card form ($1)" "$2"
  keys Escape
  wait_for "[ALT+L] = Load UDs"
  keys M-q
  [ "$(wait_exit)" = 0 ] || fail "the program did not end well ($1)"
  [ "$(last_style)" = "$4" ] || fail "cursor style $(last_style) left at the end ($1)"
  tmux -L "$SOCKET" kill-server
  sleep 0.3
}

# tmux's own type: very visible alone does not show a hidden cursor.
check_cursors tmux-256color 4 2 "$(tput -T tmux-256color Se | tr -dc '0-9')"
check_cursors screen none none none
