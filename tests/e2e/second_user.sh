#!/usr/bin/env bash
# Another user in the same collection (setpriv runs the program as nobody):
# a lock of the first user's keeps the second out whatever its mode; a
# directory the second user may not write, whose files are writable, is
# browsed read-only; read-only files are read by every reading command and
# refused by the writing ones with status 1.
source "$(dirname "$0")/lib.bash"
if ! command -v setpriv >/dev/null || [ "$(id -u)" != 0 ]; then
  [ -z "${CI:-}" ] || { echo "FAIL: setpriv and root are needed in CI" >&2; exit 1; }
  echo "skipped: needs setpriv and root"
  exit 0
fi
OTHER=65534
OTHER_HOME=$(mktemp -d /tmp/stackwise-e2e-other.XXXXXX)
chown "$OTHER:$OTHER" "$OTHER_HOME"
trap 'cleanup; rm -rf "$OTHER_HOME"' EXIT
# Where both users can reach the program and the collection.
cp "$STACKWISE" "$OTHER_HOME/stackwise"
chmod 755 "$OTHER_HOME/stackwise" "$WORK"
as_other() {
  (cd "$WORK" && setpriv --reuid="$OTHER" --regid="$OTHER" --clear-groups \
    env HOME="$OTHER_HOME" XDG_CONFIG_HOME="$OTHER_HOME" "$OTHER_HOME/stackwise" "$@")
}
snapshot() { (cd "$WORK" && find . -type f ! -name '*.out' ! -name '*.err' -printf '%p %s %T@ %m\n' | sort); }

prepare_collection
(cd "$WORK" && "$STACKWISE" export >"$OTHER_HOME/table.csv")
sed -i 's/,Griffey,3,/,Griffey,4,/' "$OTHER_HOME/table.csv"
chmod 644 "$OTHER_HOME/table.csv"
chmod 666 "$WORK"/*

# 1. The first user works with umask 077, so the lock file is 0600: the
# second user's import is refused all the same, and nothing changes.
for mask in 022 077; do
  rm -f "$WORK/SWLOCK.LCK"
  (umask "$mask" && start_program)
  open_topps_1987
  before=$(snapshot)
  set +e
  as_other import "$OTHER_HOME/table.csv" >"$OTHER_HOME/import.out" 2>"$OTHER_HOME/import.err"
  status=$?
  set -e
  [ "$status" = 1 ] || fail "umask $mask: the second user's import ended with $status: $(cat "$OTHER_HOME/import.err")"
  grep -qe "Another STACKWISE is working in" -e "SWLOCK.LCK in .* cannot be used" "$OTHER_HOME/import.err" ||
    fail "umask $mask: the second user was told: $(cat "$OTHER_HOME/import.err")"
  [ "$(snapshot)" = "$before" ] || fail "umask $mask: the second user's import changed files"
  keys M-q
  [ "$(wait_exit)" = 0 ] || fail "umask $mask: the first program did not end well"
  tmux -L "$SOCKET" kill-server
done

# 2. A directory the second user may not write, files it may: no lock can
# be made, so the program browses. The cards are shown; "+" is refused on
# row 24 and changes nothing; leaving is no error.
rm -f "$WORK/SWLOCK.LCK"
before=$(snapshot)
STACKWISE="setpriv --reuid=$OTHER --regid=$OTHER --clear-groups env HOME=$OTHER_HOME XDG_CONFIG_HOME=$OTHER_HOME $OTHER_HOME/stackwise"
start_program
open_topps_1987
wait_for "Jackson"
keys +
wait_for "This collection is read-only!  Press any key..."
keys Space
keys M-q
[ "$(wait_exit)" = 0 ] || fail "leaving the read-only collection was an error"
[ "$(snapshot)" = "$before" ] || fail "the read-only collection was changed"
tmux -L "$SOCKET" kill-server

# 3. Read-only files in that directory: read by every reading command,
# refused by every writing one with status 1.
chmod 444 "$WORK"/*
for command in "export" "summary" "check" "trades" "history"; do
  set +e
  as_other $command >"$OTHER_HOME/read.out" 2>"$OTHER_HOME/read.err"
  status=$?
  set -e
  [ "$status" = 0 ] || fail "$command of read-only files ended with $status: $(cat "$OTHER_HOME/read.err")"
done
as_other export | grep -qF "Jackson" || fail "export did not read the read-only files"
for command in "import $OTHER_HOME/table.csv" "reprice $OTHER_HOME/table.csv" "history --record"; do
  set +e
  as_other $command >"$OTHER_HOME/write.out" 2>"$OTHER_HOME/write.err"
  status=$?
  set -e
  [ "$status" = 1 ] || fail "$command in a read-only collection ended with $status"
  grep -qF "read-only" "$OTHER_HOME/write.err" || fail "$command said: $(cat "$OTHER_HOME/write.err")"
done
after=$(snapshot)
[ "$after" = "$(echo "$before" | sed "s/ [0-9]*$/ 444/")" ] || fail "a writing command changed the read-only collection: $before --- $after"
echo "ok"
