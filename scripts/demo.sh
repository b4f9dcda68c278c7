#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs the demo host; files land in out/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
mkdir -p out
./build/examples/zxl_demo out
