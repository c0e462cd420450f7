#!/usr/bin/env bash
# Builds STACKWISE and runs every test: unit, screen and real-terminal tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
