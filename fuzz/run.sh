#!/usr/bin/env bash
# Builds the fuzz targets with clang (ASan + UBSan + libFuzzer) and runs each
# for a bounded time: fuzz/run.sh [seconds-per-target]. Crashes found are
# kept in fuzz/regressions/<target>/ and replayed by every later run.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-60}
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B $build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZXL_FUZZ=ON -DZXL_BENCH=OFF \
  -DZXL_SANITIZE=ON -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
cmake --build $build -j"$(nproc)" --target fuzz_xlsx_load_raw fuzz_xls_load_raw fuzz_load_info_raw \
  fuzz_formula_text fuzz_formula_tokens fuzz_make_seeds
corpus=$build/corpus
mkdir -p $corpus/xlsx $corpus/xls $corpus/formula $corpus/info $corpus/tokens
$build/fuzz/fuzz_make_seeds $corpus
/usr/bin/python3 fuzz/make_seeds.py $corpus
for f in $corpus/xlsx/*; do { printf '\001'; cat "$f"; } > $corpus/info/x_$(basename "$f"); done
for f in $corpus/xls/*; do { printf '\000'; cat "$f"; } > $corpus/info/b_$(basename "$f"); done
run() {  # target corpus-dir
  local t=$1 dir=$2 reg=fuzz/regressions/$1
  mkdir -p "$reg"
  if compgen -G "$reg/*" >/dev/null; then
    $build/fuzz/fuzz_$t -rss_limit_mb=2048 -timeout=20 "$reg"/*
  fi
  ASAN_OPTIONS=detect_leaks=1 $build/fuzz/fuzz_$t -max_total_time="$secs" -rss_limit_mb=2048 -timeout=20 \
    -artifact_prefix="$reg/" -print_final_stats=1 "$dir" 2>&1 | tail -n 12
}
run xlsx_load_raw $corpus/xlsx
run xls_load_raw $corpus/xls
run load_info_raw $corpus/info
run formula_text $corpus/formula
run formula_tokens $corpus/tokens
