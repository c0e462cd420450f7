#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks and builds STACKWISE into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

# clang and its sanitizer and libFuzzer runtimes serve the fuzz build of the tests.
# CLI11, cairo (with fontconfig and the DejaVu font) and libpaper serve the
# interchange commands, PDF printing and the value charts; libcsv is the
# reference the program's table reader is fuzzed against (and names its
# errors); poppler-utils
# and librsvg2-bin let the tests read back the PDFs and SVGs; dpkg-dev and
# file serve the Debian package; man-db lets `man stackwise` find the page.
# nlohmann-json writes the data of `stackwise page` and the commands' --json
# documents; chromium (headless) is the browser the page's tests open it in;
# bash-completion runs the test of the completion; lintian checks the Debian
# package.
packages=(g++ cmake make pkg-config libncurses-dev libasound2-dev libgtest-dev
          libbenchmark-dev tmux sox ncurses-term python3 clang libclang-rt-dev
          libcsv-dev libcli11-dev libcairo2-dev libfontconfig-dev fonts-dejavu-core
          libpaper-dev libpaper-utils poppler-utils librsvg2-bin dpkg-dev file man-db
          nlohmann-json3-dev chromium bash-completion lintian)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
