#!/usr/bin/env bash
# A crash gives the terminal back before the program dies.
source "$(dirname "$0")/lib.bash"
prepare_collection
start_program
wait_for "Press [SPACE BAR] to continue"
[ "$(pane_value '#{alternate_on}')" = 1 ] || fail "the program did not take the screen"
kill -SEGV "$(program_pid)"
status=$(wait_exit)
[ "$status" = 139 ] || fail "exit status $status, not death by SIGSEGV"
check_terminal_restored
echo "ok"
