#!/usr/bin/env bash
# Warns when a stackwise ahead of /usr/bin on the PATH (the /usr/local copy
# the Quick start installs) would run instead of the Debian package's
# /usr/bin/stackwise. Exit status 1 when one would, else 0.
set -euo pipefail
IFS=: read -ra folders <<<"${PATH:-}"
for folder in "${folders[@]}"; do
  folder=${folder%/}
  [ "$folder" = /usr/bin ] || [ "$folder" = /bin ] && exit 0
  if [ -x "$folder/stackwise" ] && [ ! -d "$folder/stackwise" ]; then
    echo "warning: $folder/stackwise comes before /usr/bin on your PATH, so 'stackwise' will" >&2
    echo "  still run it after the package is installed. Remove what the Quick start installed with:" >&2
    echo "  bash scripts/uninstall.sh ${folder%/bin}" >&2
    exit 1
  fi
done
exit 0
