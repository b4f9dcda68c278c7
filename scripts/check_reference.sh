#!/usr/bin/env bash
# Regenerates the script reference from the built bundle and compares it with
# the committed docs/REFERENCE.md; exits 1 and shows the diff when they differ.
#   check_reference.sh [--update] [build folder]      (default folder: build)
# --update writes the fresh reference to docs/REFERENCE.md instead.
set -euo pipefail
cd "$(dirname "$0")/.."
update=0
if [ "${1:-}" = "--update" ]; then
  update=1
  shift
fi
dir=${1:-build}
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$dir" --target zxl_reference -j"$(nproc)" >/dev/null
fresh=$(mktemp)
trap 'rm -f "$fresh"' EXIT
"$dir/examples/zxl_reference" "$fresh"
if [ "$update" = 1 ]; then
  mkdir -p docs
  cp "$fresh" docs/REFERENCE.md
  echo "docs/REFERENCE.md regenerated"
  exit 0
fi
if ! diff -u --label docs/REFERENCE.md --label "generated from $dir" docs/REFERENCE.md "$fresh"; then
  echo "docs/REFERENCE.md differs from the bundle: run scripts/check_reference.sh --update" >&2
  exit 1
fi
echo "docs/REFERENCE.md matches the bundle"
