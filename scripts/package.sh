#!/usr/bin/env bash
# Builds STACKWISE in build/ and makes the Debian package of it there:
# build/stackwise_VERSION_ARCH.deb (install it with apt install ./build/stackwise_*.deb).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target stackwise
(cd build && cpack -G DEB)
bash scripts/shadowed.sh || true
