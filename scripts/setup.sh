#!/usr/bin/env bash
# Installs every package the build, the tests, the demo and the benchmarks'
# readers need (Debian). Pillow (python3-pil): openpyxl drops pictures without it.
# gnumeric (ssconvert) and LibreOffice also write files the tests load.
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
  python3 python3-openpyxl python3-pil python3-xlrd python3-xlwt \
  libspreadsheet-parseexcel-perl \
  libreoffice-calc-nogui gnumeric >/dev/null
