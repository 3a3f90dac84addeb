#!/usr/bin/env bash
# Compares what two builds write for the benchmarks' generated offices: the model-100 files of
# the grown office, the model-100 and model-714 files of the office with wealth, and the stored
# results (Resultados, OtrosResultados) of the grown and the rich office after a later run. Each
# build's outputs go to a folder of their own; the script prints one line per set and exits 1
# when any differs.
#
#   bash scripts/comparar_builds.sh BUILD_ANTES BUILD_DESPUES [TAXPAYERS] [FOLDER]
#
# Each build folder must hold benchmarks/modelo100_bench and benchmarks/calculo_bench (Release
# builds). TAXPAYERS is 1,000 unless given; FOLDER (kept afterwards) is a new temporary one.
set -euo pipefail
antes=${1:?build before}
despues=${2:?build after}
n=${3:-1000}
carpeta=${4:-$(mktemp -d)}
mkdir -p "$carpeta"

salidas() {
  local build=$1 destino=$2
  rm -rf "$destino"
  mkdir -p "$destino/100" "$destino/714"
  VEX_BENCH_CONTRIBUYENTES=$n VEX_BENCH_COPIAS="$destino/100" \
    "$build/benchmarks/modelo100_bench" --benchmark_filter='BM_FicherosModelo100/' >"$destino/100.log" 2>&1
  VEX_BENCH_CONTRIBUYENTES=$n VEX_BENCH_COPIAS="$destino/714" \
    "$build/benchmarks/modelo100_bench" --benchmark_filter='BM_FicherosModelo714' >"$destino/714.log" 2>&1
  VEX_BENCH_CONTRIBUYENTES=$n VEX_BENCH_VOLCADO="$destino/crecida.txt" \
    "$build/benchmarks/calculo_bench" --benchmark_filter='BM_CalculoDeUnaOficina/' >"$destino/crecida.log" 2>&1
  VEX_BENCH_RICA=1 VEX_BENCH_CONTRIBUYENTES=$n VEX_BENCH_VOLCADO="$destino/rica.txt" \
    "$build/benchmarks/calculo_bench" --benchmark_filter='BM_CalculoDeUnaOficina/' >"$destino/rica.log" 2>&1
  if grep -q "ERROR OCCURRED" "$destino"/*.log; then
    echo "$build: a benchmark failed (see $destino/*.log)" >&2
    return 1
  fi
}

# One digest per set: each file's name and digest, in name order.
huella() { (cd "$1" && find "$2" -type f -print0 | sort -z | xargs -0 sha256sum) | sha256sum | cut -d' ' -f1; }

salidas "$antes" "$carpeta/antes"
salidas "$despues" "$carpeta/despues"
distintos=0
for conjunto in 100 714 crecida.txt rica.txt; do
  a=$(huella "$carpeta/antes" "$conjunto")
  d=$(huella "$carpeta/despues" "$conjunto")
  ficheros=$(find "$carpeta/antes/$conjunto" -type f | wc -l)
  if [ "$a" = "$d" ]; then
    echo "$conjunto: identical ($ficheros files, $a)"
  else
    echo "$conjunto: DIFFERENT ($a before, $d after)"
    distintos=1
  fi
done
echo "outputs in $carpeta"
exit $distintos
