#!/usr/bin/env bash
# Installs the packages the build, the tests, the demo and the benchmarks'
# readers need (Debian), only those that are missing: on a machine that has
# them all it calls neither apt-get nor sudo. Pillow (python3-pil): openpyxl
# drops pictures without it. gnumeric (ssconvert) and LibreOffice also write
# files the tests load.
set -euo pipefail
packages=(
  build-essential cmake pkg-config clang clang-format libclang-rt-14-dev
  libboost-dev libgtest-dev libgmock-dev libbenchmark-dev
  libzip-dev zipcmp zipmerge ziptool libgsf-1-dev libexpat1-dev
  zlib1g-dev libdeflate-dev
  python3 python3-openpyxl python3-pil python3-xlrd python3-xlwt
  libspreadsheet-parseexcel-perl
  libreoffice-calc-nogui gnumeric
)

# dpkg-query names only the installed ones "ii"; unknown packages go unlisted.
installed=$(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${packages[@]}" 2>/dev/null |
  awk '$2 == "ii" { print $1 }' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qx -- "$p" <<<"$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another process holding the apt lock is waited for, not taken as a failure.
apt=(apt-get -o DPkg::Lock::Timeout=600 -y -qq)
[ "$(id -u)" -eq 0 ] || apt=(sudo "${apt[@]}")
"${apt[@]}" update
"${apt[@]}" install --no-install-recommends "${missing[@]}" >/dev/null
