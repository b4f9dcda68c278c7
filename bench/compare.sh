#!/usr/bin/env bash
# Our engine against the other spreadsheet engines installable here, on the
# same workload (bench/workload.h), each run as a whole process.
#
#   bench/compare.sh [--runs N] [--rows R] [--budget S] [--no-install] [--only TASK,...]
#
# Installs the peers it needs (Debian packages, npm xlsx), builds our engine
# in build-bench (Release) and the C peers, writes the input files once with
# our engine, then prints one markdown table per task. The engines of a task
# take turns run by run (peers/measure.py); each table gives wall, user and
# system time, minor page faults and peak memory, with the load average before
# and after. Engines that cannot be found are skipped with a note. Files go to
# build-bench/compare/.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="$root/build-bench"
work="$build/compare"
runs=5
rows=100000
budget=60
install=1
only=""

while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --rows) rows=$2; shift 2 ;;
    --budget) budget=$2; shift 2 ;;
    --no-install) install=0; shift ;;
    --only) only=",$2,"; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

log() { echo "compare: $*" >&2; }

# ---- peers -------------------------------------------------------------------
debian_packages=(libxlsxwriter-dev liborcus-bin libfreexl-dev python3-openpyxl python3-xlrd python3-xlwt nodejs)
if [ "$install" = 1 ]; then
  missing=()
  for p in "${debian_packages[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
  # npm comes with some nodejs builds; Debian's own nodejs needs the npm package.
  command -v npm >/dev/null 2>&1 || missing+=(npm)
  if [ ${#missing[@]} -gt 0 ] && [ "$(id -u)" = 0 ]; then
    log "installing ${missing[*]}"
    apt-get update -qq >/dev/null 2>&1 || true
    # One at a time, so that one package that cannot be installed skips only its engine.
    for p in "${missing[@]}"; do
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$p" >/dev/null 2>&1 || log "could not install $p"
    done
  fi
  if command -v npm >/dev/null 2>&1 && [ ! -d "$build/peers/node/node_modules/xlsx" ]; then
    mkdir -p "$build/peers/node"
    (cd "$build/peers/node" && { [ -f package.json ] || npm init -y >/dev/null; } &&
      npm install --no-audit --no-fund xlsx >/dev/null 2>&1) || log "could not install npm xlsx"
  fi
fi

# ---- builds ------------------------------------------------------------------
log "building our engine"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target bench_engine_ours >/dev/null
ours="$build/bench/bench_engine_ours"

peers="$build/peers"
mkdir -p "$peers" "$work/in" "$work/out/orcus"
cc -O2 -o "$peers/run_one" "$here/peers/run_one.c"
have_xlsxwriter=0 have_freexl=0
if cc -O2 -o "$peers/peer_xlsxwriter" "$here/peers/xlsxwriter_write.c" -lxlsxwriter 2>/dev/null; then
  have_xlsxwriter=1
fi
if cc -O2 -o "$peers/peer_freexl" "$here/peers/freexl_read.c" -lfreexl 2>/dev/null; then
  have_freexl=1
fi
python=/usr/bin/python3
export PYTHONDONTWRITEBYTECODE=1  # keep the source tree clean
py_has() { [ -x "$python" ] && "$python" -c "import $1" 2>/dev/null; }
node_modules="$build/peers/node/node_modules"
have_sheetjs=0
if command -v node >/dev/null 2>&1 && [ -d "$node_modules/xlsx" ]; then have_sheetjs=1; fi
have_orcus=0
command -v orcus-xlsx >/dev/null 2>&1 && have_orcus=1

# ---- inputs, written once by our engine ---------------------------------------
log "writing the input files ($rows rows)"
"$ours" xlsx-save-file "$work/in/mixed.xlsx" "$rows" >/dev/null
"$ours" xls-save-file "$work/in/mixed.xls" "$rows" >/dev/null
"$ours" strings-save-file "$work/in/strings.xlsx" "$rows" >/dev/null
# Formulas: 2 x rows rows of two numbers and three short formulas with their
# results, their twin holding numbers in place of the formulas, and the two
# small hostile formula files.
for w in formulas numbers formulas_xls numbers_xls; do
  case "$w" in *_xls) ext=xls ;; *) ext=xlsx ;; esac
  "$ours" "$w-save-file" "$work/in/$w.$ext" "$rows" >/dev/null
done
"$ours" shared-save-file "$work/in/shared-formula.xlsx" >/dev/null
"$ours" repeated-save-file "$work/in/repeated-formula.xlsx" >/dev/null
# The same rows as LibreOffice writes them: another writer's record layout
# (shared formats, MULRK runs, its own SST blocks) for the xls readers.
have_lo_xls=0
if command -v soffice >/dev/null 2>&1; then
  rm -rf "$work/in/libreoffice"
  if soffice --headless --norestore --convert-to xls --outdir "$work/in/libreoffice" \
      "$work/in/mixed.xls" >/dev/null 2>&1 && [ -s "$work/in/libreoffice/mixed.xls" ]; then
    have_lo_xls=1
  fi
fi

# orcus-xlsx's exit status does not tell success (1 after a good load with
# -f none), so check once that it reads every row of our file.
if [ "$have_orcus" = 1 ]; then
  rm -rf "$work/out/orcus-csv"
  orcus-xlsx -f csv -o "$work/out/orcus-csv" "$work/in/mixed.xlsx" >/dev/null 2>&1 || true
  got=$(cat "$work/out/orcus-csv"/*.csv 2>/dev/null | grep -c . || true)
  if [ "$got" != "$rows" ]; then
    log "orcus-xlsx read $got rows of $rows; leaving it out"
    have_orcus=0
  fi
fi

# ---- the plan: task, engine, flags, command -------------------------------------
cells=$((rows * 10))
in="$work/in"
out="$work/out"
plan=$(mktemp)
trap 'rm -f "$plan"' EXIT
add() {  # task engine flags command...
  local task=$1 engine=$2 flags=$3
  shift 3
  case "$only" in "" | *",$task,"*) ;; *) return ;; esac
  printf '%s\t%s\t%s\t%s\n' "$task" "$engine" "$flags" "$*" >>"$plan"
}
need() {  # flag-if-missing: "-" when present, else a skip note
  if [ "$1" = 1 ]; then echo "-"; else echo "skip:$2"; fi
}
flags_all() {  # the first skip note of several engines' flags, else "-"
  local f
  for f in "$@"; do [ "$f" = "-" ] || { echo "$f"; return; }; done
  echo "-"
}
have_py() { py_has "$1" && echo 1 || echo 0; }
opx=$(need "$(have_py openpyxl)" "python3-openpyxl not found")
xlwt=$(need "$(have_py xlwt)" "python3-xlwt not found")
xlrd=$(need "$(have_py xlrd)" "python3-xlrd not found")
lxw=$(need $have_xlsxwriter "libxlsxwriter not found")
fxl=$(need $have_freexl "libfreexl not found")
orc=$(need $have_orcus "orcus-xlsx not found")
lox=$(need $have_lo_xls "soffice could not write the xls input")
sjs=$(need $have_sheetjs "node or npm xlsx not found")
[ "$orc" = "-" ] && orc=anyrc
node="env NODE_PATH=$node_modules node --max-old-space-size=8192 $here/peers/sheetjs_bench.js"
opy="$python $here/peers/openpyxl_bench.py"

add xlsx-write ours - "$ours" xlsx-save-file "$out/ours.xlsx" "$rows"
add xlsx-write libxlsxwriter "$lxw" "$peers/peer_xlsxwriter" normal xlsx "$out/lxw.xlsx" "$rows"
add xlsx-write "libxlsxwriter constant_memory" "$lxw" "$peers/peer_xlsxwriter" constant xlsx "$out/lxw-cm.xlsx" "$rows"
add xlsx-write openpyxl "$opx" $opy write xlsx "$out/openpyxl.xlsx" "$rows"
add xlsx-write "openpyxl write_only" "$opx" $opy write-only xlsx "$out/openpyxl-wo.xlsx" "$rows"
add xlsx-write SheetJS "$sjs" $node write xlsx "$out/sheetjs.xlsx" "$rows"

# One core for every engine: our writer deflates on worker threads otherwise.
one="taskset -c 0"
add xlsx-one-core-write ours - $one "$ours" xlsx-save-file "$out/ours-1.xlsx" "$rows"
add xlsx-one-core-write "libxlsxwriter constant_memory" "$lxw" $one "$peers/peer_xlsxwriter" constant xlsx "$out/lxw-cm-1.xlsx" "$rows"

add xlsx-read ours - "$ours" xlsx-load-read-all "$in/mixed.xlsx"
add xlsx-read orcus-xlsx "$orc" orcus-xlsx -f none -o "$out/orcus" "$in/mixed.xlsx"
add xlsx-read openpyxl "$opx" $opy read xlsx "$in/mixed.xlsx"
add xlsx-read "openpyxl read_only" "$opx" $opy read-only xlsx "$in/mixed.xlsx"
add xlsx-read SheetJS "$sjs" $node read-all xlsx "$in/mixed.xlsx"

add xlsx-info ours - "$ours" xlsx-load-info "$in/mixed.xlsx"
add xlsx-info "openpyxl read_only" "$opx" $opy info xlsx "$in/mixed.xlsx"
add xlsx-info SheetJS "$sjs" $node info xlsx "$in/mixed.xlsx"

add xls-write ours - "$ours" xls-save-file "$out/ours.xls" "$rows"
add xls-write xlwt "$xlwt" "$python" "$here/peers/xlwt_write.py" write xls "$out/xlwt.xls" "$rows"
add xls-write SheetJS "$sjs" $node write xls "$out/sheetjs.xls" "$rows"

add xls-read ours - "$ours" xls-load-read-all "$in/mixed.xls"
add xls-read xlrd "$xlrd" "$python" "$here/peers/xlrd_read.py" read-all xls "$in/mixed.xls"
add xls-read freexl "$fxl" "$peers/peer_freexl" read-all "$in/mixed.xls"
add xls-read SheetJS "$sjs" $node read-all xls "$in/mixed.xls"

lo_xls="$in/libreoffice/mixed.xls"
add xls-libreoffice-read ours "$lox" "$ours" xls-load-read-all "$lo_xls"
add xls-libreoffice-read xlrd "$(flags_all "$lox" "$xlrd")" "$python" "$here/peers/xlrd_read.py" read-all xls "$lo_xls"

add xls-info ours - "$ours" xls-load-info "$in/mixed.xls"
add xls-info xlrd "$xlrd" "$python" "$here/peers/xlrd_read.py" info xls "$in/mixed.xls"
add xls-info freexl "$fxl" "$peers/peer_freexl" info "$in/mixed.xls"
add xls-info SheetJS "$sjs" $node info xls "$in/mixed.xls"

add strings-write ours - "$ours" strings-save-file "$out/ours-strings.xlsx" "$rows"
add strings-write libxlsxwriter "$lxw" "$peers/peer_xlsxwriter" normal strings "$out/lxw-strings.xlsx" "$rows"
add strings-write "libxlsxwriter constant_memory" "$lxw" "$peers/peer_xlsxwriter" constant strings "$out/lxw-cm-strings.xlsx" "$rows"
add strings-write "openpyxl write_only" "$opx" $opy write-only strings "$out/openpyxl-strings.xlsx" "$rows"
add strings-write SheetJS "$sjs" $node write strings "$out/sheetjs-strings.xlsx" "$rows"

add strings-read ours - "$ours" strings-load-read-all "$in/strings.xlsx"
add strings-read orcus-xlsx "$orc" orcus-xlsx -f none -o "$out/orcus" "$in/strings.xlsx"
add strings-read "openpyxl read_only" "$opx" $opy read-only strings "$in/strings.xlsx"
add strings-read SheetJS "$sjs" $node read-all strings "$in/strings.xlsx"

# Formulas read with their texts, against the same cells holding numbers and
# the peers that read formula texts.
add formulas-read ours - "$ours" formulas-load-read-all "$in/formulas.xlsx"
add formulas-read "ours numbers" - "$ours" numbers-load-read-all "$in/numbers.xlsx"
add formulas-read "openpyxl read_only" "$opx" $opy read-only formulas "$in/formulas.xlsx"
add formulas-read SheetJS "$sjs" $node read-all formulas "$in/formulas.xlsx"
add formulas-xls-read ours - "$ours" formulas_xls-load-read-all "$in/formulas_xls.xls"
add formulas-xls-read "ours numbers" - "$ours" numbers_xls-load-read-all "$in/numbers_xls.xls"
# 10,000 cells sharing one formula of 8,001 characters; one of 8,190 written
# 10,000 times on one cell (bench/hostile_formula_files.h).
add formula-hostile "ours shared" - "$ours" shared-load-read-all "$in/shared-formula.xlsx"
add formula-hostile "ours repeated" - "$ours" repeated-load-read-all "$in/repeated-formula.xlsx"

for step in xlsx-build xlsx-save-mem xlsx-save-file xlsx-load xlsx-load-read-all xlsx-load-info \
            xls-build xls-save-mem xls-save-file xls-load xls-load-read-all xls-load-info \
            strings-build strings-save-mem strings-save-file strings-load strings-load-read-all; do
  case "$step" in
    xls-*) file="$in/mixed.xls" ;;
    strings-*) file="$in/strings.xlsx" ;;
    *) file="$in/mixed.xlsx" ;;
  esac
  case "$step" in *save-file) file="$out/step-${step}.out" ;; esac
  add steps "$step" - "$ours" "$step" "$file" "$rows"
done

log "running each engine $runs times per task"
echo "Machine: $(nproc) cores, $(awk '/MemTotal/ {printf "%.0f GB", $2/1048576}' /proc/meminfo)," \
  "$(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -1); workload $rows rows x 10 columns; $(date -u +%F)"
"$python" "$here/peers/measure.py" --runner "$peers/run_one" --runs "$runs" --budget "$budget" --cells "$cells" <"$plan"
