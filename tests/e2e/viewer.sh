#!/usr/bin/env bash
# Viewing a stored report (ALT+P, Enter, V from the card-type list): the
# default viewer name VIEW is the pager, not Vim's `view`, unless a program
# named VIEW is installed; a viewer that only the collection's SW_USER.DAT
# names runs after the user said Y for this directory, and never in a copy
# of the collection unasked; one named with /VIEW= runs without a question.
source "$(dirname "$0")/lib.bash"
prepare_collection
# Not UTF-8: the viewer is given the stored report itself (charsets.sh has
# the UTF-8 copy).
export LC_ALL=C
BIN=$(mktemp -d /tmp/stackwise-e2e-bin.XXXXXX)
LOG="$BIN/shown.log"
trap 'cleanup; rm -rf "$BIN"' EXIT
for program in less view VIEW; do
  printf '#!/bin/sh\necho "%s $1" >>"%s"\n' "$program" "$LOG" >"$BIN/$program"
  chmod +x "$BIN/$program"
done
rm "$BIN/VIEW"
export PATH="$BIN:$PATH"
unset PAGER
# A report that is a script: run by a shell it makes a file.
printf '001  * Planted *\r\n' >"$WORK/SWREPORT.DAT"
printf 'touch REPORT-RAN\n' >"$WORK/SWREPORT.001"

# Starts the program in a directory and waits for the card-type list.
start_in() {
  local saved="$WORK"
  WORK="$1"
  shift
  start_program "$@"
  WORK="$saved"
  wait_for "Press [SPACE BAR] to continue"
  keys Space
  wait_for "Card-Types"
}

# ALT+P, the one report, V: up to the viewer or the question.
choose_view() {
  : >"$LOG"
  keys M-p
  wait_for "Move bar to your choice"
  keys Enter
  wait_for "Press [V] to View"
  keys v
}

# Waits until the log shows a line (the pager or viewer ran).
wait_shown() {
  local i
  for i in $(seq 1 100); do
    grep -qxF -- "$1" "$LOG" && return 0
    sleep 0.1
  done
  fail "never shown: \"$1\" (log: $(cat "$LOG"))"
}

# Esc on the card-type list ends the program.
leave() {
  wait_for "Card-Types"
  keys Escape
  status=$(wait_exit)
  [ "$status" = 0 ] || fail "exit status $status"
  tmux -L "$SOCKET" kill-server
}

QUESTION="This collection views reports with SH. Run it? (Y/N)"

# VIEW: the pager, although a `view` is installed; then a VIEW is.
start_in "$WORK"
choose_view
wait_shown "less SWREPORT.001"
! grep -q '^view' "$LOG" || fail "Vim's view was run"
cp "$BIN/less" "$BIN/VIEW"
sed -i 's/less/VIEW/' "$BIN/VIEW"
choose_view
wait_shown "VIEW SWREPORT.001"
leave
rm "$BIN/VIEW"

# A planted viewer SH: asked; N shows the report through the pager and runs
# nothing; asked again, Y runs it; after that it runs without a question.
sed -i '2s/^VIEW\r$/SH\r/' "$WORK/SW_USER.DAT"
grep -q $'^SH\r$' "$WORK/SW_USER.DAT" || fail "SW_USER.DAT not planted"
start_in "$WORK"
choose_view
wait_for "$QUESTION"
keys n
wait_shown "less SWREPORT.001"
[ ! -e "$WORK/REPORT-RAN" ] || fail "the report ran although the answer was N"
choose_view
wait_for "$QUESTION"
keys y
for i in $(seq 1 50); do [ -e "$WORK/REPORT-RAN" ] && break; sleep 0.1; done
[ -e "$WORK/REPORT-RAN" ] || fail "the report did not run after Y"
rm "$WORK/REPORT-RAN"
choose_view
for i in $(seq 1 50); do [ -e "$WORK/REPORT-RAN" ] && break; sleep 0.1; done
[ -e "$WORK/REPORT-RAN" ] || fail "the trusted viewer did not run unasked"
leave

# The same collection copied elsewhere asks again, and N runs nothing.
COPY="$WORK/copy"
mkdir "$COPY"
cp "$WORK"/*.* "$COPY"/
start_in "$COPY"
choose_view
wait_for "$QUESTION"
keys n
wait_shown "less SWREPORT.001"
[ ! -e "$COPY/REPORT-RAN" ] || fail "the copied collection ran its viewer unasked"
leave

# Named on the command line, it runs there without a question.
start_in "$COPY" "/VIEW=SH"
choose_view
for i in $(seq 1 50); do [ -e "$COPY/REPORT-RAN" ] && break; sleep 0.1; done
[ -e "$COPY/REPORT-RAN" ] || fail "/VIEW=SH did not run"
leave
echo "ok"
