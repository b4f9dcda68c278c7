#!/usr/bin/env bash
# Builds the fuzz targets with clang (ASan + UBSan + libFuzzer) and runs each
# for a bounded time: fuzz/run.sh [seconds-per-target] [target...].
# Every input kept in fuzz/regressions/<target>/ is replayed first; new
# crashes, timeouts and out-of-memory inputs are written there. All targets
# run even when one fails; the exit status is non-zero when any did.
# FUZZ_KEEP_GOING=1 keeps fuzzing past findings (libFuzzer's fork mode), to
# collect several at once.
set -uo pipefail
cd "$(dirname "$0")/.."
secs=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(xlsx_load_raw xls_load_raw load_info_raw formula_text formula_tokens formula_adjust)
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B $build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZXL_FUZZ=ON -DZXL_BENCH=OFF \
  -DZXL_SANITIZE=ON -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null || exit 1
cmake --build $build -j"$(nproc)" --target fuzz_make_seeds $(printf 'fuzz_%s ' "${targets[@]}") || exit 1
corpus=$build/corpus
mkdir -p $corpus/xlsx $corpus/xls $corpus/formula $corpus/info $corpus/tokens $corpus/adjust
$build/fuzz/fuzz_make_seeds $corpus
/usr/bin/python3 fuzz/make_seeds.py $corpus
/usr/bin/python3 fuzz/make_xlsx_cell_seeds.py $corpus
for f in $corpus/xlsx/*; do { printf '\001'; cat "$f"; } > $corpus/info/x_$(basename "$f"); done
for f in $corpus/xls/*; do { printf '\000'; cat "$f"; } > $corpus/info/b_$(basename "$f"); done

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
limits=(-rss_limit_mb=2048 -malloc_limit_mb=2048 -timeout=20)
extra=()
[ "${FUZZ_KEEP_GOING:-0}" = 1 ] && extra=(-fork=2 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
status=0

corpus_of() {
  case $1 in
    xlsx_load_raw) echo $corpus/xlsx ;;
    xls_load_raw) echo $corpus/xls ;;
    load_info_raw) echo $corpus/info ;;
    formula_text) echo $corpus/formula ;;
    formula_tokens) echo $corpus/tokens ;;
    formula_adjust) echo $corpus/adjust ;;
  esac
}

for t in "${targets[@]}"; do
  reg=fuzz/regressions/$t
  mkdir -p "$reg"
  if compgen -G "$reg/*" >/dev/null; then
    if ! $build/fuzz/fuzz_$t "${limits[@]}" "$reg"/* >$build/replay_$t.log 2>&1; then
      echo "== $t: a kept regression input fails again:"
      grep -E "ERROR|runtime error|Running:" $build/replay_$t.log | tail -n 5
      status=1
      [ "${FUZZ_KEEP_GOING:-0}" = 1 ] || continue
    fi
  fi
  echo "== $t: fuzzing for ${secs}s"
  $build/fuzz/fuzz_$t -max_total_time="$secs" "${limits[@]}" "${extra[@]}" -artifact_prefix="$reg/" \
    -print_final_stats=1 "$(corpus_of $t)" >$build/fuzz_$t.log 2>&1 || status=1
  grep -E "ERROR|runtime error|Test unit written|stat::number_of_executed_units|stat::peak_rss_mb" \
    $build/fuzz_$t.log | tail -n 8
done
exit $status
