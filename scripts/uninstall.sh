#!/usr/bin/env bash
# Removes what scripts/install.sh (and so the Quick start) installed: the
# files CMake's install manifest lists, kept at
# PREFIX/share/stackwise/install_manifest.txt, then the folders of
# STACKWISE's own that are left empty. Nothing else is touched: no
# collection, no file added to those folders since, nothing outside PREFIX.
#   bash scripts/uninstall.sh [prefix]    (/usr/local)
set -euo pipefail
prefix=${1:-/usr/local}
prefix=${prefix%/}
manifest="$prefix/share/stackwise/install_manifest.txt"
if [ ! -f "$manifest" ]; then
  echo "uninstall: $manifest not found: nothing of STACKWISE's is installed under $prefix" >&2
  exit 1
fi
sudo=""
if [ "$(id -u)" -ne 0 ] && [ ! -w "$prefix/share/stackwise" ]; then sudo="sudo"; fi

removed=0
while IFS= read -r path || [ -n "$path" ]; do  # CMake ends the last line without a newline
  [ -n "$path" ] || continue
  case "$path" in
    "$prefix"/*) ;;
    *) echo "uninstall: $path is outside $prefix; left alone" >&2; continue ;;
  esac
  # A file or a link is removed (a link itself, never what it points to).
  if [ -f "$path" ] || [ -L "$path" ]; then
    $sudo rm -f -- "$path"
    echo "removed  $path"
    removed=$((removed + 1))
  fi
done <"$manifest"
$sudo rm -f -- "$manifest"

# The folders only STACKWISE has, deepest first, when they are empty.
for folder in "$prefix/share/stackwise/defaults" "$prefix/share/stackwise" "$prefix/share/doc/stackwise"; do
  [ -d "$folder" ] && $sudo rmdir --ignore-fail-on-non-empty -- "$folder"
done
echo "Removed $removed files of STACKWISE from $prefix; your collections are as they were."
