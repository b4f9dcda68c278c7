"""Runs a plan of whole-process benchmark commands and prints one table per task.

  measure.py --runner RUN_ONE --runs N --budget S --cells C < plan

Each plan line is TAB-separated: task, engine, flags, command (run without a
shell). flags is "-" or a comma list: "anyrc" accepts any exit status (a tool
whose status does not tell success), "skip:<note>" prints the note in place
of running. Each command runs N times (fewer once it has used the budget of
seconds and ran three times) under run_one, whose wall time and peak memory
(wait4) cover the whole process. A command that prints
key=value pairs may report bytes= (output size) and cells= (checked against
C for write and read tasks).
"""
import argparse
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
    return {"wall": float(report["wall"]), "peak_kb": int(report["peak_kb"]),
            "fields": parse(" ".join(lines[:-1]))}, None


def parse(text):
    fields = {}
    for word in text.split():
        key, sep, value = word.partition("=")
        if sep:
            fields[key] = value
    return fields


def measure(runner, entry, runs, budget, cells):
    runs_done, spent = [], 0.0
    for _ in range(runs):
        result, error = run_once(runner, entry["command"], "anyrc" in entry["flags"])
        if error:
            return {"error": error}
        reported = result["fields"].get("cells")
        if cells and reported is not None and int(reported) != cells and entry["checks_cells"]:
            return {"error": "saw %s cells, expected %d" % (reported, cells)}
        runs_done.append(result)
        spent += result["wall"]
        if spent > budget and len(runs_done) >= 3:
            break
    walls = sorted(r["wall"] for r in runs_done)
    step = [float(r["fields"]["seconds"]) for r in runs_done if "seconds" in r["fields"]]
    return {
        "median": statistics.median(walls),
        "min": walls[0],
        "max": walls[-1],
        "n": len(walls),
        "peak_kb": max(r["peak_kb"] for r in runs_done),
        "bytes": runs_done[-1]["fields"].get("bytes"),
        "step": statistics.median(step) if step else None,
    }


def megabytes(value):
    return "%.2f" % (value / 1e6)


def print_table(task, rows):
    print("\n### %s\n" % task)
    print("| engine | median s | min–max s | runs | peak MB | output MB | × ours |")
    print("|---|---:|---:|---:|---:|---:|---:|")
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
        print("| %s | %.3f | %.3f–%.3f | %d | %.0f | %s | %s |"
              % (engine, r["median"], r["min"], r["max"], r["n"], r["peak_kb"] / 1024, out, ratio))
    for note in notes:
        print("\n- " + note)
    sys.stdout.flush()


def print_steps(rows):
    print("\n### our engine, step by step\n")
    print("The step column times the named step inside the process (build excluded for saves);")
    print("the whole-process median includes start-up, building the model and releasing it.\n")
    print("| task | step s | whole process s | peak MB | bytes |")
    print("|---|---:|---:|---:|---:|")
    for task, r in rows:
        if "median" not in r:
            print("| %s | %s | | | |" % (task, r.get("error", r.get("skip"))))
            continue
        step = "%.3f" % r["step"] if r["step"] is not None else "–"
        print("| %s | %s | %.3f | %.0f | %s |" % (task, step, r["median"], r["peak_kb"] / 1024, r["bytes"] or "–"))
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--budget", type=float, default=60.0)
    parser.add_argument("--cells", type=int, default=1000000)
    parser.add_argument("--runner", required=True, help="the run_one program")
    options = parser.parse_args()

    # The plan comes grouped by task: print each table as soon as its task is done.
    current, rows = None, []
    for line in sys.stdin:
        if not line.strip() or line.startswith("#"):
            continue
        task, engine, flags, command = line.rstrip("\n").split("\t", 3)
        if task != current:
            flush(current, rows)
            current, rows = task, []
        flags = [] if flags == "-" else flags.split(",")
        skip = next((f[5:] for f in flags if f.startswith("skip:")), None)
        entry = {"command": shlex.split(command), "flags": flags,
                 "checks_cells": task.endswith(("write", "read"))}
        print("running %s / %s" % (task, engine), file=sys.stderr, flush=True)
        result = {"skip": skip} if skip else measure(options.runner, entry, options.runs, options.budget,
                                                     options.cells)
        rows.append((engine, result))
    flush(current, rows)


def flush(task, rows):
    if task == "steps":
        print_steps(rows)
    elif task is not None:
        print_table(task, rows)

if __name__ == "__main__":
    main()
