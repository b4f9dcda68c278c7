#!/usr/bin/env bash
# Configures and builds into a build folder:
#   build.sh [folder] [--target name]... [extra cmake args...]
# Without --target it builds everything.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
targets=()
cmake_args=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--target" ] && [ $# -ge 2 ]; then
    targets+=(--target "$2")
    shift 2
  else
    cmake_args+=("$1")
    shift
  fi
done
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cmake_args[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
