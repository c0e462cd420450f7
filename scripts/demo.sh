#!/usr/bin/env bash
# Builds STACKWISE, prepares a demo collection in demo/ and starts it there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
mkdir -p demo
(cd demo && ../build/stackwise --init >/dev/null && ../build/make_sample_cards . >/dev/null)
cd demo
exec ../build/stackwise "$@"
