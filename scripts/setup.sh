#!/usr/bin/env bash
# Installs every package the build, the tests and the demo need (Debian).
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake pkg-config clang clang-format libclang-rt-14-dev \
  libboost-dev libgtest-dev libgmock-dev libbenchmark-dev \
  libzip-dev zipcmp zipmerge ziptool libgsf-1-dev libexpat1-dev \
  zlib1g-dev libdeflate-dev \
  python3 python3-openpyxl python3-xlrd python3-xlwt \
  libreoffice-calc-nogui >/dev/null
