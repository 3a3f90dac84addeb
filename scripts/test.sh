#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test, then each fuzz target briefly
# (VEX_FUZZ_SEGUNDOS each, 5 unless set; 0 skips them) from its corpus in the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"
# Tests need no display: windows go to Qt's offscreen platform.
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600
segundos=${VEX_FUZZ_SEGUNDOS:-5}
if [ "$segundos" != 0 ]; then
  FUZZ_BUILD_DIR=${FUZZ_BUILD_DIR:-$build-fuzz} bash scripts/fuzz.sh "$segundos"
fi
