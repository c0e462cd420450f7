#!/usr/bin/env bash
# The commands beside the screens from a shell: a mistyped option or command
# is refused with status 2 before the terminal is touched; export and
# import move a collection into an empty directory unchanged.
source "$(dirname "$0")/lib.bash"

for arg in --hlep -z frobnicate; do
  set +e
  out=$("$STACKWISE" /S "$arg" 2>"$WORK/err")
  status=$?
  set -e
  [ "$status" = 2 ] || fail "$arg: exit status $status"
  [ -z "$out" ] || fail "$arg: wrote to standard output: $out"
  kind=option
  [ "$arg" = frobnicate ] && kind=command
  grep -qxF "stackwise: unknown $kind '$arg'" "$WORK/err" || fail "$arg: $(cat "$WORK/err")"
  grep -qF -- "--help" "$WORK/err" || fail "$arg: no pointer to --help"
done

# In a terminal the screen stays the shell's: the message is all there is.
start_program --hlep
wait_for "stackwise: unknown option '--hlep'"
status=$(wait_exit)
[ "$status" = 2 ] || fail "exit status $status in a terminal"
[ "$(screen_text | head -1)" = "stackwise: unknown option '--hlep'" ] || fail "the screen was drawn"
tmux -L "$SOCKET" kill-server

"$STACKWISE" --help | grep -qF "man stackwise" || fail "--help does not point to the manual"
"$STACKWISE" --help | grep -qE "^  export " || fail "--help does not list the commands"

prepare_collection
(cd "$WORK" && "$STACKWISE" export -o "$WORK/cards.csv") || fail "export failed"
mkdir "$WORK/copy"
(cd "$WORK/copy" && "$STACKWISE" --init >/dev/null && "$STACKWISE" import "$WORK/cards.csv" >/dev/null) ||
  fail "import failed"
for file in "$WORK"/*.D??; do
  cmp "$file" "$WORK/copy/$(basename "$file")" || fail "$(basename "$file") differs after the round trip"
done

# A pack typed on standard input goes in under the checklist's names.
printf 'card_type,manufacturer,year,card_number,first_initial,last_name\r\nBaseball,Topps,1989,1,N.,Ryan\r\nBaseball,Topps,1989,2,P.,Molitor\r\n' \
  >"$WORK/copy/topps89.csv"
(cd "$WORK/copy" && "$STACKWISE" checklist import topps89.csv >/dev/null) || fail "checklist import failed"
out=$(cd "$WORK/copy" && printf '1\n2, 1\n' | "$STACKWISE" add baseball topps 1989 -) || fail "add - failed"
[ "$out" = "TOPSBSBL.D89  3 copies added to 2 cards, 2 new cards" ] || fail "add -: $out"
(cd "$WORK/copy" && "$STACKWISE" wants --checklists --names | grep -qxF "Baseball  Topps  1989  checklist TOPSBSBL.C89: 2 of 2 owned (100%)") ||
  fail "wants does not count the checklist"
echo "ok"
