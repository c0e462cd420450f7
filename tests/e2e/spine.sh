#!/usr/bin/env bash
# Start the program in a real terminal, choose baseball, Topps and 1987,
# flip through the cards, raise a quantity, leave with ALT+Q, and check the
# card file byte for byte.
source "$(dirname "$0")/lib.bash"
prepare_collection
cp "$WORK/TOPSBSBL.D87" "$WORK/expected.bin"
# Card 2 (Clemens) has quantity 1: byte 80 + 32 becomes 2.
printf '\x02' | dd of="$WORK/expected.bin" bs=1 seek=112 conv=notrunc status=none

start_program
open_topps_1987
raise_clemens_and_leave
cmp "$WORK/TOPSBSBL.D87" "$WORK/expected.bin" || fail "the card file is not as expected"
check_no_temporaries "at the end"
echo "ok"
