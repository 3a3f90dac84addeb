#!/usr/bin/env bash
# Installs what is needed, builds, lays out the program folder as an installer would and starts
# the main program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEX_TESTS=OFF -DVEX_BENCHMARKS=OFF
cmake --build "$build"
programa="$build/programa"
cmake --install "$build" --prefix "$programa" >/dev/null
"$programa/InstalarVex" "$programa"
exec "$programa/Kwo2023" "$@"
