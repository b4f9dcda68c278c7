#!/usr/bin/env bash
# Compares two builds of bench_engine_ours on one task, running them in turns
# (old, new, old, new …) so that a change in the machine's load falls on both,
# and prints the median seconds, total, minor page faults and peak memory of
# each, with the load average before and after.
#   bench/before_after.sh OLD_BINARY NEW_BINARY TASK [ROWS] [RUNS] [FILE_PREFIX]
# Example: bench/before_after.sh /tmp/before/bench/bench_engine_ours \
#            build-bench/bench/bench_engine_ours xls-save-file 100000 9
set -euo pipefail
old=$1 new=$2 task=$3 rows=${4:-100000} runs=${5:-7} prefix=${6:-/tmp/zxl_before_after}
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
for _ in $(seq "$runs"); do
  echo "old $("$old" "$task" "$prefix.old" "$rows")"
  echo "new $("$new" "$task" "$prefix.new" "$rows")"
done | /usr/bin/python3 -c '
import re, statistics, sys
runs = {}
for line in sys.stdin:
    which, rest = line.split(" ", 1)
    runs.setdefault(which, []).append(dict(re.findall(r"(\w+)=(\S+)", rest)))
for which in ("old", "new"):
    r = runs[which]
    medians = " ".join("%s=%g" % (k, statistics.median(float(x[k]) for x in r))
                       for k in ("seconds", "total", "minflt", "peak_kb"))
    print(which, "task=" + r[0]["task"], medians, "runs=%d" % len(r))
'
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
