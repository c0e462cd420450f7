#!/usr/bin/env bash
# A card file created by mistake: Esc in its add form, N stays in adding,
# Esc and Y leave it. No file is left behind and the selection runs again.
source "$(dirname "$0")/lib.bash"
prepare_collection
[ ! -e "$WORK/FLERBSBL.D90" ] || fail "the sample collection already has FLERBSBL.D90"

start_program
to_year_list 2                    # Baseball, Fleer
press Down Down Enter             # 1990: no such file yet
wait_for "File does not exist - Okay to create [Y/N]?"
keys y
wait_for "Manufacturer: FLEER"
[ -e "$WORK/FLERBSBL.D90" ] || fail "the new file was not created"

keys Escape
wait_for "Leave this empty file? (Y/N)"
keys n
wait_for " ADD "
sleep 0.3
screen_text | grep -qF "Leave this empty file?" && fail "the question stayed after N"

keys Escape
wait_for "Leave this empty file? (Y/N)"
keys y
wait_for "Card-Types"
[ ! -e "$WORK/FLERBSBL.D90" ] || fail "the empty file was left behind"

# Esc at the card types ends the program as at start-up.
keys Escape
status=$(wait_exit)
[ "$status" = 0 ] || fail "exit status $status"
check_no_temporaries "leaving the empty file"
echo "ok"
