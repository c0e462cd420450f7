#!/usr/bin/env bash
# Builds and installs STACKWISE, prepares a demo collection in demo/ and
# starts it there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/install.sh build
mkdir -p demo
(cd demo && ../build/stackwise --init >/dev/null && ../build/make_sample_cards . >/dev/null)
cd demo
exec ../build/stackwise "$@"
