#!/usr/bin/env bash
# Proves the kit installs as a C++ library of its own: builds without tests and
# benchmarks, installs into a temporary prefix, builds examples/kit_alone
# against that prefix through find_package and through pkg-config, and runs
# both builds (each writes and reads back an xlsx and an xls book).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "=== building and installing the kit into $work/prefix"
cmake -S . -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZXL_TESTS=OFF -DZXL_BENCH=OFF >/dev/null
cmake --build "$work/build" -j"$(nproc)" >/dev/null
cmake --install "$work/build" --prefix "$work/prefix" >/dev/null

echo "=== examples/kit_alone through find_package"
cmake -S examples/kit_alone -B "$work/cmake" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/cmake" >/dev/null
(cd "$work/cmake" && ./kit_alone)

echo "=== examples/kit_alone through pkg-config"
mkdir -p "$work/pkg-config"
PKG_CONFIG_PATH="$(dirname "$(find "$work/prefix" -name zuvanxl-kit.pc)")" \
  make --no-print-directory -s -C "$work/pkg-config" -f "$repo/examples/kit_alone/Makefile" \
  VPATH="$repo/examples/kit_alone"
(cd "$work/pkg-config" && ./kit_alone)
echo "the installed kit builds and runs examples/kit_alone both ways"
