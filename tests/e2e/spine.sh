#!/usr/bin/env bash
# Start the program in a real terminal, flip through a card file, raise a
# quantity, leave with ALT+Q, and check the file byte for byte.
source "$(dirname "$0")/lib.sh"
prepare_collection
cp "$WORK/FLERBSBL.D91" "$WORK/expected.bin"
# Card 2 (Ryan) of the Fleer file has quantity 2: byte 80 + 32 becomes 3.
printf '\x03' | dd of="$WORK/expected.bin" bs=1 seek=112 conv=notrunc status=none

start_program
wait_for "FILE Info"
wait_for "Griffey"
keys Down
wait_for "Ryan"
keys -l "+"
sleep 0.3
keys M-q
status=$(wait_exit)
[ "$status" = 0 ] || fail "exit status $status"
cmp "$WORK/FLERBSBL.D91" "$WORK/expected.bin" || fail "the card file is not as expected"
[ ! -e "$WORK/SWFILES.TMP" ] || fail "SWFILES.TMP left behind"
echo "ok"
