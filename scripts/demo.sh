#!/usr/bin/env bash
# Sets up a fresh machine, builds the demo host and the bundle it loads (and
# nothing else), and runs the demo; files land in out/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build --target zxl_demo --target zuvanxl
mkdir -p out
./build/examples/zxl_demo out
