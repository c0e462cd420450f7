#!/usr/bin/env bash
# Checks every include of src/ against the list of what each folder may
# include, written in docs/ARCHITECTURE.md between <!-- layers --> marks.
# An entry "!folder/file.h" forbids that one file of an allowed folder.
set -u
root=${1:-$(dirname "$0")/..}
rules=$(sed -n '/<!-- layers -->/,/<!-- \/layers -->/p' "$root/docs/ARCHITECTURE.md" | grep -E '^ +[a-z_.]+:')
[ -n "$rules" ] || { echo "no layer list in docs/ARCHITECTURE.md"; exit 1; }
allowed_for() { echo "$rules" | awk -v f="$1:" '$1 == f { $1 = ""; print }'; }
status=0
while IFS= read -r file; do
  relative=${file#"$root"/src/}
  case $relative in */*) folder=${relative%%/*} ;; *) folder=$relative ;; esac
  allowed=$(allowed_for "$folder")
  if [ -z "$allowed" ]; then
    echo "$relative: the folder $folder is not in the layer list"; status=1; continue
  fi
  while IFS= read -r included; do
    ok=0
    for entry in $allowed; do
      case $entry in
        '!'*) if [ "$included" = "${entry#!}" ]; then ok=0; break; fi; continue ;;
      esac
      if [ "$included" = "$entry" ] || [ "${included%%/*}" = "$entry" ]; then ok=1; fi
    done
    [ $ok = 1 ] || { echo "$relative includes $included, which $folder may not"; status=1; }
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find "$root/src" -name '*.h' -o -name '*.cc' | sort)
exit $status
