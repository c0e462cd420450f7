#!/usr/bin/env bash
# ALT+X in the card workspace: a cleared screen whose banner names the
# shell's own "exit", a working shell, and the workspace back after exit.
source "$(dirname "$0")/lib.bash"
prepare_collection
export SHELL=/bin/sh
start_program
open_topps_1987
keys M-x
wait_for 'Typing "exit [ENTER]" returns you to STACKWISE.'
keys -l "echo shell-is-here"
keys Enter
wait_for "shell-is-here"
keys -l "exit"
keys Enter
wait_for "FILE Info"
wait_for "Jackson"
keys M-q
status=$(wait_exit)
[ "$status" = 0 ] || fail "exit status $status"
echo "ok"
