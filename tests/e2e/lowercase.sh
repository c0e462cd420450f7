#!/usr/bin/env bash
# A collection copied from DOS with lower-case names opens as it is and is
# saved back under its own names: no second file in capitals appears.
source "$(dirname "$0")/lib.bash"
prepare_collection
for name in "$WORK"/*; do
  mv "$name" "$WORK/$(basename "$name" | tr 'A-Z' 'a-z')"
done
cp "$WORK/topsbsbl.d87" "$WORK/expected.bin"
# Card 2 (Clemens) has quantity 1: byte 80 + 32 becomes 2.
printf '\x02' | dd of="$WORK/expected.bin" bs=1 seek=112 conv=notrunc status=none
before=$(cd "$WORK" && ls | grep -v expected.bin)

start_program
open_topps_1987
raise_clemens_and_leave
cmp "$WORK/topsbsbl.d87" "$WORK/expected.bin" || fail "the lower-case card file was not saved"
# The lock file and the value history are the program's own.
after=$(cd "$WORK" && ls | grep -v -e expected.bin -e SWLOCK.LCK -e SWVALUE.CSV)
[ "$after" = "$before" ] || fail "the files changed from [$before] to [$after]"
echo "ok"
