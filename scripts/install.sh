#!/usr/bin/env bash
# Installs the built STACKWISE and says where it put things: the program,
# its man page, the manual, the bash completion and the files a new
# collection starts with. CMake's list of the files it installed is kept
# beside them, for scripts/uninstall.sh.
#   bash scripts/install.sh [build folder] [prefix]    (build, /usr/local)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
prefix=${2:-/usr/local}
sudo=""
mkdir -p "$prefix" 2>/dev/null || true
if [ "$(id -u)" -ne 0 ] && [ ! -w "$prefix" ]; then sudo="sudo"; fi
$sudo cmake --install "$build" --prefix "$prefix" >/dev/null
$sudo install -m 644 "$build/install_manifest.txt" "$prefix/share/stackwise/install_manifest.txt"
cat <<END
Installed STACKWISE under $prefix:
  $prefix/bin/stackwise                    the program: 'stackwise' in a collection's folder
  $prefix/share/man/man1/stackwise.1.gz    its man page: 'man stackwise'
  $prefix/share/doc/stackwise/MANUAL.md    the manual
  $prefix/share/stackwise/defaults/        the files 'stackwise --init' puts into a new collection
  $prefix/share/bash-completion/completions/stackwise    Tab completion in bash
Remove them again with: bash scripts/uninstall.sh $prefix
END
