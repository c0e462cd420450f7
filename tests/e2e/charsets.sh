#!/usr/bin/env bash
# Reports and print jobs handed to Linux programs in a UTF-8 terminal: the
# viewer gets a UTF-8 copy of the report (fresh, removed after it ran; the
# stored report keeps its code page 437) and a printer command UTF-8.
source "$(dirname "$0")/lib.bash"
prepare_collection
export LC_ALL=C.UTF-8
BIN=$(mktemp -d /tmp/stackwise-e2e-bin.XXXXXX)
trap 'cleanup; rm -rf "$BIN"' EXIT
printf '#!/bin/sh\necho "$1" >"%s/path"\ncat "$1" >"%s/seen"\n' "$BIN" "$BIN" >"$BIN/record"
chmod +x "$BIN/record"
export PATH="$BIN:$PATH"
export STACKWISE_PRINTER="|cat >'$BIN/printed'"
printf '001  * Accents *\r\n' >"$WORK/SWREPORT.DAT"
printf 'Pe\xa4a \xcd\xcd\r\n' >"$WORK/SWREPORT.001"
STORED=$(od -An -tx1 "$WORK/SWREPORT.001")
UTF8=$(printf 'Pe\xc3\xb1a \xe2\x95\x90\xe2\x95\x90\r\n' | od -An -tx1)

wait_file() {
  local i
  for i in $(seq 1 100); do [ -s "$1" ] && return 0; sleep 0.1; done
  fail "$1 never written"
}

# ALT+P, the one report, then V or P.
choose() {
  keys M-p
  wait_for "Move bar to your choice"
  keys Enter
  wait_for "Press [V] to View"
  keys "$1"
}

start_program "/VIEW=RECORD"
wait_for "Press [SPACE BAR] to continue"
keys Space
wait_for "Card-Types"
choose v
wait_file "$BIN/seen"
[ "$(od -An -tx1 "$BIN/seen")" = "$UTF8" ] || fail "the viewer got $(od -An -tx1 "$BIN/seen")"
copy=$(cat "$BIN/path")
[ "$(basename "$copy")" != SWREPORT.001 ] || fail "the viewer got the stored report"
wait_for "Card-Types"
[ ! -e "$copy" ] || fail "the copy $copy is left behind"
[ "$(od -An -tx1 "$WORK/SWREPORT.001")" = "$STORED" ] || fail "the stored report changed"

choose p
wait_for "Press any key when printer is ready"
keys Enter
wait_file "$BIN/printed"
sleep 0.3
grep -q $'Pe\xc3\xb1a \xe2\x95\x90\xe2\x95\x90' "$BIN/printed" || fail "the printer got $(od -An -c "$BIN/printed" | head -3)"

wait_for "Card-Types"
keys Escape
status=$(wait_exit)
[ "$status" = 0 ] || fail "exit status $status"
echo "ok"
