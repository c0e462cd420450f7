# Helpers for driving build/stackwise in a real terminal (tmux) and reading
# the screen back. Sourced by the tests of this folder:
#   bash tests/e2e/<test>.sh <stackwise binary> <make_sample_cards binary>
set -euo pipefail

STACKWISE=$(readlink -f "$1")
SAMPLES=$(readlink -f "$2")
WORK=$(mktemp -d /tmp/stackwise-e2e.XXXXXX)
# What the user trusts is kept outside the collection, here away from the
# real home.
export XDG_CONFIG_HOME=$(mktemp -d /tmp/stackwise-e2e-config.XXXXXX)
SOCKET="sw-e2e-$$"
SESSION="sw"
export STACKWISE_FAST=1

cleanup() {
  tmux -L "$SOCKET" kill-server 2>/dev/null || true
  sleep 0.2
  rm -rf "$WORK" 2>/dev/null || { sleep 1; rm -rf "$WORK"; }
  rm -rf "$XDG_CONFIG_HOME"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  screen_text >&2 || true
  exit 1
}

# A collection directory with the default files and the sample cards.
prepare_collection() {
  (cd "$WORK" && "$STACKWISE" --init >/dev/null && "$SAMPLES" . >/dev/null)
}

# Starts the program in an 80x25 terminal; extra arguments are its switches.
# PROGRAM_TERM gives the program another terminal type than tmux's own
# (tmux sets TERM in the pane itself).
start_program() {
  local try
  # A server killed a moment ago may still be on its way out: try again.
  for try in 1 2 3 4 5 6 7 8 9 10; do
    tmux -L "$SOCKET" -f /dev/null new-session -d -s "$SESSION" -x 80 -y 25 \
      -e STACKWISE_FAST=1 -e STACKWISE_AUDIO=none -e TERM=xterm-256color \
      -c "$WORK" "${PROGRAM_TERM:+TERM=$PROGRAM_TERM }$STACKWISE $*; echo \"[exit \$?]\"; sleep 30" \
      2>/dev/null && break
    sleep 0.2
  done
  # A lone Esc must reach the program at once.
  tmux -L "$SOCKET" set -g escape-time 0
}

screen_text() { tmux -L "$SOCKET" capture-pane -p -t "$SESSION"; }

# Sends tmux key names (Down, Enter, Escape, F10, M-q ...) or literal text with -l.
keys() { tmux -L "$SOCKET" send-keys -t "$SESSION" "$@"; }

# Presses keys one at a time, as a person would: the pick lists empty the
# keyboard before each key, so keys typed ahead are dropped.
press() {
  local key
  for key in "$@"; do
    tmux -L "$SOCKET" send-keys -t "$SESSION" "$key"
    sleep 0.15
  done
}

# Waits until the screen shows a text (a grep -F pattern), at most 10 s,
# then a moment more: lists discard keys typed before they are ready.
wait_for() {
  local text="$1" i
  for i in $(seq 1 100); do
    if screen_text | grep -qF -- "$text"; then
      sleep 0.3
      return 0
    fi
    sleep 0.1
  done
  fail "\"$text\" never appeared"
}

# Waits until the program has ended and returns its exit status.
wait_exit() {
  local i
  for i in $(seq 1 100); do
    if screen_text | grep -qE '^\[exit [0-9]+\]'; then
      screen_text | sed -nE 's/^\[exit ([0-9]+)\].*/\1/p' | head -n1
      return 0
    fi
    sleep 0.1
  done
  fail "the program did not end"
}

# In the open Topps 1987 file: card 2 (Clemens) raised with "+", then ALT+Q;
# waits for the end and fails unless the program ended well.
raise_clemens_and_leave() {
  wait_for "Jackson"
  keys Down
  wait_for "Clemens"
  keys -l "+"
  wait_for "TOTAL \$46.15"
  keys M-q
  local status
  status=$(wait_exit)
  [ "$status" = 0 ] || fail "exit status $status"
}

# From the title to the year list of baseball and a manufacturer: the
# first of the list, or the one that many Down presses below it.
to_year_list() {
  local downs=${1:-0} i
  wait_for "Press [SPACE BAR] to continue"
  keys Space
  wait_for "Card-Types"
  keys Enter            # Baseball
  wait_for "Manufacturer"
  for ((i = 0; i < downs; i++)); do press Down; done
  press Enter           # Topps, or the one below
  wait_for "YEAR"
}

# From the title to the card workspace of baseball, Topps, 1987.
open_topps_1987() {
  to_year_list
  press Down Down Down Down Down Enter   # 1987
  wait_for "FILE Info"
}

pane_value() { tmux -L "$SOCKET" display -p -t "$SESSION" "$1"; }

# The pid of the program in the pane: the child of the pane's shell.
program_pid() {
  local pid
  pid=$(pgrep -P "$(pane_value '#{pane_pid}')" -x stackwise) || fail "the program is not running"
  echo "$pid"
}

# Waits until a process has ended (a zombie has), at most 10 s.
wait_gone() {
  local i state
  for i in $(seq 1 100); do
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 0
    [[ "$state" != Z* ]] || return 0
    sleep 0.1
  done
  fail "process $1 did not end"
}

# The program gave the terminal back: the normal screen, the cursor shown,
# line editing and echo on.
check_terminal_restored() {
  local settings
  [ "$(pane_value '#{alternate_on}')" = 0 ] || fail "the alternate screen is still on"
  [ "$(pane_value '#{cursor_flag}')" = 1 ] || fail "the cursor is still hidden"
  settings=$(stty -F "$(pane_value '#{pane_tty}')" -a)
  ! grep -qwe '-icanon' <<<"$settings" || fail "the terminal was left in raw mode"
  ! grep -qwe '-echo' <<<"$settings" || fail "the terminal was left without echo"
}

# Fails when a save left a temporary file (SW and six letters or digits,
# .TMP; text files' with a leading dot) in the collection.
check_no_temporaries() {
  local left
  left=$(ls -A "$WORK" | grep -E '^\.?SW[A-Za-z0-9]{6}\.TMP$' || true)
  [ -z "$left" ] || fail "$1: temporary files left behind: $left"
}
