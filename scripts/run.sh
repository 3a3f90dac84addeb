#!/usr/bin/env bash
# Installs what is needed, builds, lays out the program folder as an installer would and starts
# the main program. The folder gets every edition's program (Kwo2023 and the earlier Kwo2022,
# Kwo2021, Kwo2020, which the main program's "Ejercicios anteriores" lists) beside its edition
# folder ("2023/", "2022/", "2021/", "2020/"). The program folder, and the office's data folder "Datos/" inside it, live
# outside the source and build trees (VEX_PROGRAMA, else the user's data folder), so that
# rebuilding or removing the build never touches the clients' returns.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${BUILD_DIR:-build}
programa=${VEX_PROGRAMA:-${XDG_DATA_HOME:-$HOME/.local/share}/VEX}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEX_TESTS=OFF -DVEX_BENCHMARKS=OFF
cmake --build "$build"
mkdir -p "$programa"
# Installing over an earlier installation replaces the program's files; the data stay.
cmake --install "$build" --prefix "$programa" >/dev/null
"$programa/InstalarVex" "$programa"
exec "$programa/Kwo2023" "$@"
