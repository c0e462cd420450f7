#!/usr/bin/env bash
# A new card file from start to end, as a person would work: past the title,
# choose baseball, Fleer and 1990, create the file, add three cards, flip,
# raise a quantity, find, sort by last name, print all cards and quit. The
# card file and the printer output are checked byte for byte.
source "$(dirname "$0")/lib.bash"
RECORDS="$(dirname "$0")/records.py"
prepare_collection
UNTOUCHED="TOPSBSBL.D87 FLERBSBL.D91 MIXDFOOT.D90 USERDEF1.DAT"
for f in $UNTOUCHED; do cp "$WORK/$f" "$WORK/$f.before"; done

# Text typed into a line editor: the editors keep keys typed ahead.
type_text() {
  keys -l "$1"
  sleep 0.2
}

start_program
to_year_list 2                    # Baseball, Fleer
press Down Down Enter             # 1990: no such file yet
wait_for "File does not exist - Okay to create [Y/N]?"
keys y
# An empty file goes straight into adding.
wait_for " ADD "
wait_for "Manufacturer: FLEER"

# Card 1: the initial field is one place wide and moves on by itself.
type_text "12"; keys Enter
type_text "k"
type_text "Griffey"; keys Enter
wait_for "Use: [+] or [-]"
press + + Enter                   # quantity 2
wait_for "a desktop calculator"
type_text "150"; keys Enter       # LO $ 1.50
type_text "400"; keys Enter       # HI $ 4.00
wait_for "1st Field"
press N Enter                     # Near Mint
wait_for "2nd Field"
press O Enter                     # OF
wait_for "3rd Field"
press R Tab                       # Rookie, and the next card
wait_for "TOTAL \$8.00"

# Card 2.
type_text "5"; keys Enter
type_text "n"
type_text "Ryan"; keys Enter
wait_for "Use: [+] or [-]"
press + Enter
wait_for "a desktop calculator"
type_text "40"; keys Enter        # 0.40
type_text "120"; keys Enter       # 1.20
wait_for "1st Field"
press M Enter                     # Mint
wait_for "2nd Field"
press P Enter                     # P
wait_for "3rd Field"
press Tab                         # "*> TYPE <*" keeps the field empty
wait_for "TOTAL \$9.20"

# Card 3 has no first initial; F10 ends adding and the cards are indexed.
type_text "30"; keys Enter
keys Enter
type_text "Thomas"; keys Enter
wait_for "Use: [+] or [-]"
press + + + Enter
wait_for "a desktop calculator"
type_text "60"; keys Enter
type_text "200"; keys Enter
wait_for "1st Field"
press G Enter                     # Good
wait_for "2nd Field"
press 1 F10                       # 1B
wait_for "TOTAL \$15.20"
wait_for "[ALT+L] = Load UDs"
wait_for "Record: 1 "
screen_text | grep -qF "Last: Ryan" || fail "card 1 is not the lowest card number"

# Flip to card 2 and raise its quantity.
keys Down
wait_for "Record: 2 "
wait_for "Last: Griffey"
keys -l "+"
wait_for "TOTAL \$19.20"
wait_for "Quantity:  3"

# Find "hom" in the last name.
keys f
wait_for " FIND "
press Enter Enter                 # past the empty card number and initial
type_text "hom"; keys Enter
wait_for "Record: 3 "
wait_for "Last: Thomas"

# Sort by last name: from the card number down twice, then F10.
wait_for "[ALT+L] = Load UDs"
keys s
wait_for " SORT "
press Down Down F10
wait_for "Record: 1 "
wait_for "Last: Griffey"

# Print all cards.
wait_for "[ALT+L] = Load UDs"
keys p
wait_for "PRINT Options (this file)"
press a
wait_for "Ready to print Records 1 thru 3"
wait_for "Press any key when printer is ready"
keys Space
wait_for "[ALT+L] = Load UDs"

keys q
wait_for "QUIT to DOS"
keys y
status=$(wait_exit)
[ "$status" = 0 ] || fail "exit status $status"

python3 "$RECORDS" flow-cards "$WORK/expected.cards"
cmp "$WORK/FLERBSBL.D90" "$WORK/expected.cards" || fail "FLERBSBL.D90 is not as expected"
python3 "$RECORDS" flow-print "$WORK/expected.print"
cmp "$WORK/PRN.TXT" "$WORK/expected.print" || fail "the printed list is not as expected"
for f in $UNTOUCHED; do
  cmp "$WORK/$f" "$WORK/$f.before" || fail "$f changed"
done
check_no_temporaries "at the end"
echo "ok"
