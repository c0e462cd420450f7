#!/usr/bin/env bash
# The install step of the demo script puts the program, its default files,
# the manual and the man page in place and says where: the program is then
# found on the PATH and its page by man. The installed program finds its
# defaults next to itself, tells a user in an empty directory to run --init,
# and --init sets up a collection without overwriting anything.
source "$(dirname "$0")/lib.bash"
SOURCE=$(readlink -f "$(dirname "$0")/../..")
grep -q '^bash scripts/install.sh' "$SOURCE/scripts/demo.sh" || fail "the demo does not install"
PREFIX="$WORK/prefix"
said=$(bash "$SOURCE/scripts/install.sh" "$(dirname "$STACKWISE")" "$PREFIX") ||
  fail "the install step failed"
grep -qF "$PREFIX/bin/stackwise" <<<"$said" || fail "the install step did not say where: $said"
grep -qF "'man stackwise'" <<<"$said" || fail "the install step did not name the man page: $said"
[ -x "$PREFIX/bin/stackwise" ] || fail "bin/stackwise not installed"
for file in "$SOURCE"/share/defaults/*; do
  cmp "$file" "$PREFIX/share/stackwise/defaults/$(basename "$file")" ||
    fail "$(basename "$file") not installed"
done
cmp "$SOURCE/docs/MANUAL.md" "$PREFIX/share/doc/stackwise/MANUAL.md" || fail "manual not installed"
gzip -dc "$PREFIX/share/man/man1/stackwise.1.gz" | cmp "$SOURCE/docs/stackwise.1" - || fail "man page not installed"
cmp "$SOURCE/share/bash-completion/stackwise" "$PREFIX/share/bash-completion/completions/stackwise" ||
  fail "bash completion not installed"
# bash-completion finds it by the command's name under the prefix's share/.
XDG_DATA_DIRS="$PREFIX/share" bash -c 'source /usr/share/bash-completion/bash_completion
  __load_completion stackwise && complete -p stackwise' | grep -q -- '-F _stackwise' ||
  fail "bash-completion does not load the installed completion"
[ "$(PATH="$PREFIX/bin:$PATH" command -v stackwise)" = "$PREFIX/bin/stackwise" ] ||
  fail "stackwise is not found on the PATH"
page=$(unset MANPATH; PATH="$PREFIX/bin:$PATH" man -w stackwise) || fail "man does not find stackwise"
[ "$page" = "$PREFIX/share/man/man1/stackwise.1.gz" ] || fail "man finds $page"

# From here on only the installed program and its files are used.
unset STACKWISE_SHARE
STACKWISE="$PREFIX/bin/stackwise"
touch "$PREFIX/share/stackwise/defaults/INSTALLED.TXT"
"$STACKWISE" --help | grep -qF "ALT+1 .. ALT+9 and ALT+0 work as F1 .. F9 and F10" ||
  fail "--help does not name the ALT+digit keys"
"$STACKWISE" --help | grep -qF "man stackwise, and $PREFIX/share/doc/stackwise/MANUAL.md" ||
  fail "--help does not point to the installed manual"

start_program
wait_for "USERDEF1.DAT is missing!"
wait_for "Run 'stackwise --init' to set up a new collection in this directory."
status=$(wait_exit)
[ "$status" = 1 ] || fail "exit status $status in an empty directory"
tmux -L "$SOCKET" kill-server

echo "kept as it was" >"$WORK/SW_USER.DAT"
output=$(cd "$WORK" && "$STACKWISE" --init) || fail "--init failed"
grep -qx "kept     SW_USER.DAT" <<<"$output" || fail "--init did not keep SW_USER.DAT: $output"
[ "$(cat "$WORK/SW_USER.DAT")" = "kept as it was" ] || fail "--init overwrote SW_USER.DAT"
[ -e "$WORK/INSTALLED.TXT" ] || fail "--init did not take the installed defaults"
cmp "$WORK/USERDEF1.DAT" "$SOURCE/share/defaults/USERDEF1.DAT" || fail "USERDEF1.DAT not copied"
cp "$SOURCE/share/defaults/SW_USER.DAT" "$WORK/SW_USER.DAT"

start_program
wait_for "Press [SPACE BAR] to continue"
tmux -L "$SOCKET" kill-server

# The uninstall script takes away what was installed, and only that.
bash "$SOURCE/scripts/uninstall.sh" "$PREFIX" >"$WORK/uninstall.log" || fail "uninstall failed: $(cat "$WORK/uninstall.log")"
for path in bin/stackwise share/man/man1/stackwise.1.gz share/doc/stackwise share/stackwise/defaults/USERDEF1.DAT \
  share/bash-completion/completions/stackwise share/stackwise/install_manifest.txt; do
  [ ! -e "$PREFIX/$path" ] || fail "$path is still installed"
done
[ -e "$PREFIX/share/stackwise/defaults/INSTALLED.TXT" ] || fail "uninstall removed a file it did not install"
[ -e "$WORK/USERDEF1.DAT" ] || fail "uninstall touched the collection"
echo "ok"
