"""Runs a plan of whole-process benchmark commands and prints one table per task.

  measure.py --runner RUN_ONE --runs N --budget S --cells C < plan

Each plan line is TAB-separated: task, engine, flags, command (run without a
shell). flags is "-" or a comma list: "anyrc" accepts any exit status (a tool
whose status does not tell success), "skip:<note>" prints the note in place
of running. The engines of a task take turns (A B C A B C ...), so that a
change in the machine's load falls on all of them alike; each runs N times
(fewer once it has used the budget of seconds and ran three times) under
run_one, whose wall, user and system time, minor page faults and peak memory
(wait4) cover the whole process. The load average is printed before and after
each task, with a warning when it exceeds half the cores. A command that
prints key=value pairs may report bytes= (output size) and cells= (checked
against C for write and read tasks).
"""
import argparse
import os
import shlex
import statistics
import subprocess
import sys
import tempfile

OURS = "ours"


def run_once(runner, command, any_rc):
    with tempfile.TemporaryFile() as err:
        done = subprocess.run([runner] + command, stdout=subprocess.PIPE, stderr=err)
        text = done.stdout.decode(errors="replace")
        lines = text.splitlines()
        report = parse(lines[-1]) if lines and lines[-1].startswith("run_one ") else None
        if report is None:
            return None, "no report from run_one"
        status = int(report["status"])
        if status != 0 and not any_rc:
            err.seek(0)
            message = err.read().decode(errors="replace").strip().splitlines()
            return None, "exit %d: %s" % (status, message[-1] if message else "")
    return {"wall": float(report["wall"]), "user": float(report["user"]), "sys": float(report["sys"]),
            "minflt": int(report["minflt"]), "peak_kb": int(report["peak_kb"]),
            "fields": parse(" ".join(lines[:-1]))}, None


def parse(text):
    fields = {}
    for word in text.split():
        key, sep, value = word.partition("=")
        if sep:
            fields[key] = value
    return fields


def measure_task(runner, entries, runs, budget, cells):
    """Runs the entries of one task in turns; returns one result per entry."""
    state = [{"runs": [], "spent": 0.0} if "skip" not in e else {"skip": e["skip"]} for e in entries]
    for _ in range(runs):
        for entry, st in zip(entries, state):
            if "skip" in st or "error" in st:
                continue
            if st["spent"] > budget and len(st["runs"]) >= 3:
                continue
            print("running %s" % entry["engine"], file=sys.stderr, flush=True)
            result, error = run_once(runner, entry["command"], "anyrc" in entry["flags"])
            reported = result["fields"].get("cells") if result else None
            if not error and cells and reported is not None and int(reported) != cells and entry["checks_cells"]:
                error = "saw %s cells, expected %d" % (reported, cells)
            if error:
                st["error"] = error
                continue
            st["runs"].append(result)
            st["spent"] += result["wall"]
    return [summarize(st) for st in state]


def summarize(st):
    if "skip" in st or "error" in st:
        return st
    runs_done = st["runs"]
    walls = sorted(r["wall"] for r in runs_done)
    step = [float(r["fields"]["seconds"]) for r in runs_done if "seconds" in r["fields"]]
    return {
        "median": statistics.median(walls),
        "min": walls[0],
        "max": walls[-1],
        "n": len(walls),
        "user": statistics.median(r["user"] for r in runs_done),
        "sys": statistics.median(r["sys"] for r in runs_done),
        "minflt": statistics.median(r["minflt"] for r in runs_done),
        "peak_kb": max(r["peak_kb"] for r in runs_done),
        "bytes": runs_done[-1]["fields"].get("bytes"),
        "step": statistics.median(step) if step else None,
        "model_bytes_per_cell": runs_done[-1]["fields"].get("model_bytes_per_cell"),
    }


def load_average():
    with open("/proc/loadavg") as f:
        return [float(x) for x in f.read().split()[:3]]


def print_load(before, after):
    cores = os.cpu_count() or 1
    print("\nLoad average (1, 5, 15 min) before %s, after %s; %d cores."
          % (" ".join("%.2f" % x for x in before), " ".join("%.2f" % x for x in after), cores))
    if max(before[0], after[0]) > cores / 2:
        print("**The load was above half the cores: these figures do not count.**")


def megabytes(value):
    return "%.2f" % (value / 1e6)


def print_table(task, rows):
    print("\n### %s\n" % task)
    print("| engine | median s | min–max s | runs | user s | sys s | minor faults | peak MB | output MB | × ours |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    ours = next((r for e, r in rows if e == OURS and "median" in r), None)
    notes = []
    for engine, r in rows:
        if "skip" in r:
            notes.append("%s skipped: %s" % (engine, r["skip"]))
            continue
        if "error" in r:
            notes.append("%s failed: %s" % (engine, r["error"]))
            continue
        out = megabytes(int(r["bytes"])) if r["bytes"] not in (None, "-1") and task.endswith("write") else "–"
        ratio = "%.2f" % (r["median"] / ours["median"]) if ours else "–"
        print("| %s | %.3f | %.3f–%.3f | %d | %.3f | %.3f | %.0f | %.0f | %s | %s |"
              % (engine, r["median"], r["min"], r["max"], r["n"], r["user"], r["sys"], r["minflt"],
                 r["peak_kb"] / 1024, out, ratio))
    for note in notes:
        print("\n- " + note)
    sys.stdout.flush()


def print_steps(rows):
    print("\n### our engine, step by step\n")
    print("The step column times the named step inside the process (build excluded for saves);")
    print("the whole-process median includes start-up, building the model and releasing it.\n")
    print("Model bytes per cell: the heap the built model holds, per cell (build steps only).\n")
    print("| task | step s | whole process s | user s | sys s | minor faults | peak MB | bytes | model bytes per cell |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    for task, r in rows:
        if "median" not in r:
            print("| %s | %s | | | | | | | |" % (task, r.get("error", r.get("skip"))))
            continue
        step = "%.3f" % r["step"] if r["step"] is not None else "–"
        print("| %s | %s | %.3f | %.3f | %.3f | %.0f | %.0f | %s | %s |"
              % (task, step, r["median"], r["user"], r["sys"], r["minflt"], r["peak_kb"] / 1024, r["bytes"] or "–",
                 r.get("model_bytes_per_cell") or "–"))
    sys.stdout.flush()


# The goals: our median wall time at most `ratio` times the peer's on a task.
GOALS = [
    ("xlsx-write", "libxlsxwriter constant_memory", 0.2),
    ("xlsx-one-core-write", "libxlsxwriter constant_memory", 0.4),
    ("xlsx-read", "orcus-xlsx", 0.2),
    ("xls-write", "xlwt", 0.08),
    ("xls-libreoffice-read", "xlrd", 0.125),
    ("strings-write", "libxlsxwriter constant_memory", 0.6),
    ("strings-read", "orcus-xlsx", 0.33),
    ("formulas-read", "openpyxl read_only", 0.5),
    ("formulas-read", "SheetJS", 0.25),
]


# Two engines of one task: the first's median wall time at most `ratio` times the second's.
PAIR_GOALS = [
    ("formulas-read", OURS, "ours numbers", 4.5),
    ("formulas-xls-read", OURS, "ours numbers", 6),
]

# Hostile files: CPU seconds (user + system) and peak memory of the whole process.
LIMIT_GOALS = [
    ("formula-hostile", "ours shared", 5.0, 600),
    ("formula-hostile", "ours repeated", 5.0, 600),
]


def pair_and_limit_goals(results):
    lines = []
    for task, first, second, goal in PAIR_GOALS:
        a, b = results.get(task, {}).get(first), results.get(task, {}).get(second)
        if not a or not b or "median" not in a or "median" not in b:
            continue
        ratio = a["median"] / b["median"]
        lines.append("| %s: %s against %s | %.3f s / %.3f s = %.2f | ≤ %g | %s |"
                     % (task, first, second, a["median"], b["median"], ratio, goal, "yes" if ratio <= goal else "no"))
    for task, engine, cpu_goal, peak_goal in LIMIT_GOALS:
        r = results.get(task, {}).get(engine)
        if not r or "median" not in r:
            continue
        cpu, peak = r["user"] + r["sys"], r["peak_kb"] / 1024
        met = cpu <= cpu_goal and peak <= peak_goal
        lines.append("| %s: %s, CPU and peak | %.2f s, %.0f MB | ≤ %g s, ≤ %g MB | %s |"
                     % (task, engine, cpu, peak, cpu_goal, peak_goal, "yes" if met else "no"))
    return lines


def print_goals(results, cells):
    """results: task -> engine -> summary, for the tasks that ran."""
    lines = []
    for task, peer, goal in GOALS:
        ours, other = results.get(task, {}).get(OURS), results.get(task, {}).get(peer)
        if not ours or not other or "median" not in ours or "median" not in other:
            continue
        ratio = ours["median"] / other["median"]
        lines.append("| %s against %s | %.3f s / %.3f s = %.2f | ≤ %g | %s |"
                     % (task, peer, ours["median"], other["median"], ratio, goal, "yes" if ratio <= goal else "no"))
    # The distinct-strings write may peak at twice the model the same rows build.
    write = results.get("strings-write", {}).get(OURS)
    build = results.get("steps", {}).get("strings-build")
    if write and build and "median" in write and "median" in build and build.get("model_bytes_per_cell"):
        model_mb = float(build["model_bytes_per_cell"]) * cells / 1048576  # MB as in the tables
        peak_mb = write["peak_kb"] / 1024
        lines.append("| strings-write peak against the model (%.1f bytes per cell) | %.0f MB / %.0f MB = %.2f | ≤ 2 | %s |"
                     % (float(build["model_bytes_per_cell"]), peak_mb, model_mb, peak_mb / model_mb,
                        "yes" if peak_mb <= 2 * model_mb else "no"))
    lines += pair_and_limit_goals(results)
    if not lines:
        return
    print("\n### against the goals\n")
    print("| goal | measured | wanted | met |")
    print("|---|---|---|---|")
    for line in lines:
        print(line)
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--budget", type=float, default=60.0)
    parser.add_argument("--cells", type=int, default=1000000)
    parser.add_argument("--runner", required=True, help="the run_one program")
    options = parser.parse_args()

    # The plan comes grouped by task: print each table as soon as its task is done.
    tasks = []
    for line in sys.stdin:
        if not line.strip() or line.startswith("#"):
            continue
        task, engine, flags, command = line.rstrip("\n").split("\t", 3)
        if not tasks or tasks[-1][0] != task:
            tasks.append((task, []))
        flags = [] if flags == "-" else flags.split(",")
        entry = {"engine": engine, "command": shlex.split(command), "flags": flags,
                 "checks_cells": task.endswith(("write", "read"))}
        skip = next((f[5:] for f in flags if f.startswith("skip:")), None)
        if skip:
            entry["skip"] = skip
        tasks[-1][1].append(entry)
    everything = {}
    for task, entries in tasks:
        print("running %s" % task, file=sys.stderr, flush=True)
        before = load_average()
        results = measure_task(options.runner, entries, options.runs, options.budget, options.cells)
        after = load_average()
        flush(task, [(e["engine"], r) for e, r in zip(entries, results)])
        print_load(before, after)
        sys.stdout.flush()
        everything[task] = {e["engine"]: r for e, r in zip(entries, results)}
    print_goals(everything, options.cells)


def flush(task, rows):
    if task == "steps":
        print_steps(rows)
    elif task is not None:
        print_table(task, rows)

if __name__ == "__main__":
    main()
