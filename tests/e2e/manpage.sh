#!/usr/bin/env bash
# The man page against the program: every environment variable the program
# reads is told under ENVIRONMENT (its own STACKWISE_ ones in the manual's
# table too), every field of each command's --json document is named under
# JSON OUTPUT, and the commands end with the exit statuses it gives them.
source "$(dirname "$0")/lib.bash"
SOURCE=$(readlink -f "$(dirname "$0")/../..")
PAGE="$SOURCE/docs/stackwise.1"
prepare_collection
cd "$WORK"

# The text of one section of the man page, its font escapes and the
# backslashes before hyphens dropped.
section() {
  sed -n "/^\.SH $1\$/,/^\.SH /p" "$PAGE" | sed 's/\\f[BIRP]//g; s/\\-/-/g'
}
for name in "JSON OUTPUT" "EXIT STATUS" "ENVIRONMENT" "FILES"; do
  [ -n "$(section "$name")" ] || fail "the man page has no $name section"
done

environment=$(section ENVIRONMENT)
variables=$(grep -rhoE 'getenv\("[A-Z_]+"\)' "$SOURCE/src" | sed 's/getenv("\(.*\)")/\1/' | sort -u)
[ -n "$variables" ] || fail "no getenv found in src/"
for variable in $variables; do
  grep -qw -- "$variable" <<<"$environment" || fail "ENVIRONMENT does not tell $variable"
  [[ $variable != STACKWISE_* ]] || grep -q -- "| \`$variable\`" "$SOURCE/docs/MANUAL.md" ||
    fail "the manual's table does not tell $variable"
done

# A set being built (wants) and a damaged file (check), beside the sample
# cards with their spare copies (trades) and a recorded history.
printf 'card_type,manufacturer,year,first_number,last_number,note,quantity,low_price,high_price\r\n%s\r\n' \
  'Baseball,Topps,1987,1,200,Want,0,0,0' >sets.csv
"$STACKWISE" import sets.csv >/dev/null || fail "the set was not imported"
"$STACKWISE" history --record >/dev/null 2>&1 || fail "history --record failed"
"$STACKWISE" summary >/dev/null || fail "summary did not end with 0"
printf 'x' >>FLERBSBL.D91

json=$(section "JSON OUTPUT")
for command in summary check wants trades history; do
  status=0
  "$STACKWISE" "$command" --json >"$command.json" 2>/dev/null || status=$?
  table_status=0
  "$STACKWISE" "$command" >/dev/null 2>&1 || table_status=$?
  [ "$status" = "$table_status" ] || fail "$command: --json ends with $status, the table with $table_status"
  keys=$(python3 -c '
import json, sys
def keys(value):
    if isinstance(value, dict):
        for key, inner in value.items():
            yield key
            yield from keys(inner)
    elif isinstance(value, list):
        for inner in value:
            yield from keys(inner)
print("\n".join(sorted(set(keys(json.load(open(sys.argv[1])))))))' "$command.json") ||
    fail "$command --json is no JSON document: $(head -c 300 "$command.json")"
  [ -n "$keys" ] || fail "$command --json has no fields"
  for key in $keys; do
    grep -qw -- "$key" <<<"$json" || fail "JSON OUTPUT does not name $command's field $key"
  done
done
[ "$(python3 -c 'import json; print(len(json.load(open("check.json"))["problems"]))')" = 1 ] ||
  fail "check found no damaged file: $(cat check.json)"

# The commands' exit statuses: 0 done, 1 problems found, 2 wrong usage.
exits=$(section "EXIT STATUS")
grep -q "The commands: 0 done" <<<"$exits" || fail "EXIT STATUS does not tell the commands'"
status=0; "$STACKWISE" check >/dev/null 2>&1 || status=$?
[ "$status" = 1 ] || fail "check of a damaged file ended with $status"
status=0; "$STACKWISE" summary >/dev/null 2>&1 || status=$?
[ "$status" = 1 ] || fail "summary of a file it cannot read whole ended with $status"
status=0; "$STACKWISE" summary --no-such-option >/dev/null 2>&1 || status=$?
[ "$status" = 2 ] || fail "a wrong option ended with $status"
echo "ok"
