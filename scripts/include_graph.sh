#!/usr/bin/env bash
# Prints, for each folder of the kit, the other kit folders its files include
# (with how many include lines reach each), so the direction of every
# dependency between the kit's libraries can be read at a glance.
# Usage: scripts/include_graph.sh [kit folder, default kit]
set -euo pipefail
cd "$(dirname "$0")/.."
kit=${1:-kit}
# A folder is a first-level directory of the kit; "." holds the files at its top.
top_of() { case "$1" in */*) echo "${1%%/*}" ;; *) echo . ;; esac; }
folders=$(cd "$kit" && find . \( -name '*.h' -o -name '*.cpp' \) -printf '%P\n' | while read -r f; do top_of "$f"; done | sort -u)
for folder in $folders; do
  if [ "$folder" = . ]; then files=$(find "$kit" -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \)); else
    files=$(find "$kit/$folder" \( -name '*.h' -o -name '*.cpp' \)); fi
  # Each quoted include, resolved against the including file's folder first,
  # then against the kit's root and kit/include (the build's include paths).
  targets=$(for f in $files; do
    dir=$(dirname "$f")
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$f" | while read -r inc; do
      for base in "$dir" "$kit" "$kit/include"; do
        if [ -f "$base/$inc" ]; then
          path=$(realpath --relative-to="$kit" "$base/$inc")
          top_of "$path"
          break
        fi
      done
    done
  done | { grep -vx "$folder" || true; } | sort | uniq -c | awk '{printf " %s(%s)", $2, $1}')
  echo "${folder}:${targets:- (none)}"
done
