#!/usr/bin/env bash
# The bash completion, driven through bash-completion's own functions as
# the shell drives it on Tab: every command of --help and every option of
# each command's --help is offered, values and files where they are taken.
source "$(dirname "$0")/lib.bash"
SOURCE=$(readlink -f "$(dirname "$0")/../..")
[ -r /usr/share/bash-completion/bash_completion ] || fail "bash-completion is not installed"
set +eu  # bash-completion's functions run with the shell's defaults
source /usr/share/bash-completion/bash_completion
source "$SOURCE/share/bash-completion/stackwise"
set -eu
complete -p stackwise | grep -q -- '-F _stackwise' || fail "no completion is registered for stackwise"

# What Tab offers at the end of a command line, sorted, on one line.
offered() {
  local line="$1"
  COMP_LINE="$line"
  COMP_POINT=${#line}
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  set +eu
  _stackwise stackwise "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  set -eu
  [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

# Every word of $2 is among the words of $1.
all_offered() {
  local word
  for word in $2; do
    [[ " $1 " == *" $word "* ]] || return 1
  done
}

commands=$("$STACKWISE" --help | sed -n '/^Commands/,/^$/s/^  \([a-z-]*\) .*/\1/p')
[ -n "$commands" ] || fail "no commands in --help"
all_offered "$(offered "stackwise ")" "$commands" || fail "commands offered: $(offered "stackwise ")"
for command in $commands; do
  options=$("$STACKWISE" "$command" --help | sed -n '/^Options:/,$p' | awk '$1 ~ /^-/ {print $1}' | tr ',' '\n')
  got=$(offered "stackwise $command -")
  all_offered "$got" "$options" || fail "$command: offered '$got', its options are: $(echo $options)"
done

cd "$WORK"
mkdir tables
touch prices.csv chart.svg tables/list.csv
checks=(
  "stackwise ex|export"
  "stackwise --|--help --init --version"
  "stackwise /v|/VIEW="
  "stackwise history --by |day month week"
  "stackwise history --svg |chart.svg tables"
  "stackwise reprice --unmatched pr|prices.csv"
  "stackwise import |chart.svg prices.csv tables"
  "stackwise import tables/|tables/list.csv"
  "stackwise new-set |2 3 4 5 6 7 8 9"
  "stackwise checklist |export import"
  "stackwise checklist import |chart.svg prices.csv tables"
  "stackwise checklist export -|--dry-run --help --partial -h -o"
  "stackwise page --|--all --help --output --trades --wants"
  "stackwise add --|--dry-run --force --help"
  "stackwise summary |"
)
for check in "${checks[@]}"; do
  line=${check%%|*}
  want=${check#*|}
  got=$(offered "$line")
  [ "$got" = "${want:+$want }" ] || fail "'$line': offered '$got', not '$want'"
done
echo "ok"
