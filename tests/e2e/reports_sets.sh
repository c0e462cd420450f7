#!/usr/bin/env bash
# Reports and sets in a real terminal: raise a quantity in Topps 1987, create
# a report of the cards above $1.00, view it through the viewer program set
# with /VIEW=, change to the Topps set file, create it, add a set and quit.
# The card, report, index, set and settings files are checked byte for byte,
# and the viewer must have been given the report (a UTF-8 copy of it in a
# UTF-8 terminal).
source "$(dirname "$0")/lib.bash"
RECORDS="$(dirname "$0")/records.py"
prepare_collection
cp "$WORK/SW_USER.DAT" "$WORK/settings.before"

# The viewer: records its arguments and keeps a copy of the file it shows.
mkdir "$WORK/bin"
cat >"$WORK/bin/VIEWCOPY" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >"$WORK/viewer.args"
cp "\$1" "$WORK/viewed.txt"
EOF
chmod +x "$WORK/bin/VIEWCOPY"
export PATH="$WORK/bin:$PATH"

type_text() {
  keys -l "$1"
  sleep 0.2
}

start_program "/VIEW=VIEWCOPY"
open_topps_1987
wait_for "Jackson"
keys Down
wait_for "Clemens"
keys -l "+"
wait_for "TOTAL \$46.15"

# The report: HI $ above 1.00, a memo, no cards of quantity 0, no hard copy.
keys M-c
wait_for "MASTER REPORT: All BASEBALL cards!"
press Down Enter
wait_for "Please type the amount to look ABOVE"
type_text "100"; keys Enter
wait_for "Searching for HI \$'s above: \$1.00"
wait_for "Please type a brief memo"
type_text "Over one dollar"; keys Enter   # stored as "Over One Dollar"
wait_for "Include Cards with a Quantity of 0 (zero) [Y/N]?"
keys n
wait_for "Report Completed"
wait_for "There were 9 matches found"
keys n
wait_for "[ALT+L] = Load UDs"
wait_for "TOTAL \$46.15"

# View it.
keys M-p
wait_for "* Over One Dollar *"
press Enter
wait_for "Press [V] to View or [P] to Print."
keys v
for i in $(seq 1 50); do [ -e "$WORK/viewed.txt" ] && break; sleep 0.1; done
[ -e "$WORK/viewed.txt" ] || fail "the viewer was not run"
wait_for "[ALT+L] = Load UDs"

# Change FILE, Other: the Topps set file of baseball.
keys c
wait_for "Change Which?"
press o
wait_for "Card-Types"
press Enter                       # Baseball
wait_for " Manufacturer "
press Enter                       # Topps
wait_for "YEAR ■"
press End Enter                   # SETs
wait_for "File does not exist - Okay to create [Y/N]?"
keys y
wait_for " ADD "
wait_for "Mfg.: TOPPS"
type_text "1989"                  # the year field is full and moves on
type_text "Factory"; keys Enter
keys Enter                        # the first number keeps 1
type_text "792"
wait_for "Use: [+] or [-]"
press + Enter
wait_for "a desktop calculator"
type_text "2500"; keys Enter      # LO $ 25.00
type_text "4000"; keys F10        # HI $ 40.00, and adding ends
wait_for "TOTAL \$40.00"
wait_for "[ALT+C] = Create Report      [ALT+P] = Print/View Report"

keys q
wait_for "QUIT to DOS"
keys y
status=$(wait_exit)
[ "$status" = 0 ] || fail "exit status $status"

check() {  # check <builder> <file>
  python3 "$RECORDS" "$1" "$WORK/expected.$1"
  cmp "$WORK/$2" "$WORK/expected.$1" || fail "$2 is not as expected"
}
check topps87-raised TOPSBSBL.D87
check report SWREPORT.001
check report-index SWREPORT.DAT
check set TOPSBSBL.SET
# In a UTF-8 terminal the viewer gets a copy in UTF-8, else the report itself.
args=$(cat "$WORK/viewer.args")
if [ "$(locale charmap)" = UTF-8 ]; then
  iconv -f CP437 -t UTF-8 "$WORK/SWREPORT.001" | cmp - "$WORK/viewed.txt" || fail "the viewer saw another text"
  case "$args" in */stackwise-*-SWREPORT.001) ;; *) fail "the viewer was given: $args" ;; esac
  [ ! -e "$args" ] || fail "the viewer's copy $args is left behind"
else
  cmp "$WORK/viewed.txt" "$WORK/SWREPORT.001" || fail "the viewer saw another file"
  [ "$args" = "SWREPORT.001" ] || fail "the viewer was given: $args"
fi
# The settings keep the number of the last report and the viewer of /VIEW=.
{
  printf 'SWREPORT.001\r\nVIEWCOPY\r\n'
  tail -n +3 "$WORK/settings.before"
} >"$WORK/settings.expected"
cmp "$WORK/SW_USER.DAT" "$WORK/settings.expected" || fail "SW_USER.DAT is not as expected"
check_no_temporaries "at the end"
echo "ok"
