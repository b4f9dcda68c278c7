#!/usr/bin/env bash
# Proves that the README's two commands need nothing but themselves: builds a
# minimal Debian 12 root (apt and git only), clones this repository's HEAD
# into it and runs `bash scripts/demo.sh` and `bash scripts/test.sh` there with
# CI=true, so a missing independent reader fails instead of skipping.
# Needs root; slow (it installs every package), so it is not part of CI.
#   check_fresh.sh [--keep]   --keep leaves the root in place for a look inside
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
keep=false
[ "${1:-}" = "--keep" ] && keep=true

if ! command -v mmdebstrap >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap >/dev/null
fi

root=$(mktemp -d /var/tmp/zxl-fresh.XXXXXX)
log="$root.log"
mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  if $keep; then echo "root kept at $root"; else rm -rf --one-file-system "$root"; fi
}
trap cleanup EXIT

# The same mirror apt-get uses here.
mirror=()
[ -f /etc/apt/sources.list.d/debian.sources ] && mirror=(/etc/apt/sources.list.d/debian.sources)
echo "=== building a minimal Debian 12 root in $root"
mmdebstrap --quiet --variant=apt --include=git,ca-certificates bookworm "$root" "${mirror[@]}" </dev/null

for fs in proc sys dev dev/pts; do
  mount --bind "/$fs" "$root/$fs"
  mounted+=("$root/$fs")
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
git clone --quiet "$repo" "$root/work/zuvanxl"

run() {
  echo "=== $1 (in the fresh root)"
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin CI=true LANG=C.UTF-8 \
    /bin/bash -c "cd /work/zuvanxl && bash $1" >>"$log" 2>&1
}

status=0
if run scripts/demo.sh; then
  echo "demo: ok ($(ls "$root/work/zuvanxl/out" | tr '\n' ' '))"
else
  echo "demo: FAILED (log: $log)"
  status=1
fi
if run scripts/test.sh; then
  echo "tests: ok"
else
  echo "tests: FAILED (log: $log)"
  status=1
fi
grep -E 'tests passed|tests failed|FAILED|Not Run' "$log" | tail -n 20 || true
[ $status -eq 0 ] && rm -f "$log"
exit $status
