#!/usr/bin/env bash
# Replays every kept input of one target (or all) and prints one line per
# input: the verdict and the place of the first fault, so that inputs that
# find the same fault group together: fuzz/triage.sh [target...]
set -uo pipefail
cd "$(dirname "$0")/.."
build=build-fuzz
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(xlsx_load_raw xls_load_raw load_info_raw formula_text formula_tokens)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
for t in "${targets[@]}"; do
  for f in fuzz/regressions/$t/*; do
    [ -f "$f" ] || continue
    out=$(timeout 60 $build/fuzz/fuzz_$t -rss_limit_mb=2048 -malloc_limit_mb=2048 -timeout=20 "$f" 2>&1)
    rc=$?
    if [ $rc -eq 0 ]; then
      echo "fixed  $t $(basename "$f")"
      continue
    fi
    where=$(printf '%s\n' "$out" | grep -m1 -E "runtime error|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)" |
      sed -E 's/^==[0-9]+==//')
    frame=$(printf '%s\n' "$out" | grep -E "^ +#[0-9]+ " | grep -v -E "sanitizer|libc|asan_|ubsan|__interceptor|operator new|malloc|LLVMFuzzer|fuzzer::" |
      grep -m1 "/work/main" | sed -E 's/.* in //')
    echo "FAILS  $t $(basename "$f") | ${where:0:140} | ${frame:0:140}"
  done
done
