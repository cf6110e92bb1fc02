#!/usr/bin/env python3
"""Measures Orvane.scr /s against the bare baseline, each run on a private Xvfb.

Top level (what run.sh calls): runs every program at every size a few times,
interleaved, and prints the table of medians with each target met or missed.
'one' mode: runs inside an X display, measures one program once, prints JSON.
"""
import argparse
import json
import os
import select
import statistics
import struct
import subprocess
import sys
import tempfile
import time

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def read_swaps(path):
    """(count, first ns, latest ns) from the preloaded counter's record."""
    previous = None
    while True:
        try:
            with open(path, "rb") as f:
                data = f.read(24)
        except FileNotFoundError:
            return 0, 0, 0
        if len(data) < 24:
            return 0, 0, 0
        # The program may be writing right now: take two copies that agree.
        if data == previous:
            return struct.unpack("<QQQ", data)
        previous = data


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        # The command name may hold blanks; the fields after it are fixed.
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime + stime


def status_kb(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout


def measure_one(program, arguments, shim, warmup, seconds):
    swaps = os.path.join(tempfile.mkdtemp(), "swaps")
    env = dict(os.environ, LD_PRELOAD=shim, ORVANE_SWAP_FILE=swaps)
    started = time.monotonic_ns()
    process = subprocess.Popen([program, *arguments], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pid = process.pid
    try:
        deadline = time.monotonic() + 60
        while read_swaps(swaps)[0] == 0:
            if process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"{program} drew no frame")
            time.sleep(0.002)
        first_ns = read_swaps(swaps)[1]

        # Frames and CPU are taken over a window after the warm-up (start-up work
        # and the dots still joining stay out of it).
        time.sleep(max(0.0, first_ns / 1e9 + warmup - time.monotonic()))
        count_a, _, last_a = read_swaps(swaps)
        cpu_a = cpu_seconds(pid)
        time.sleep(seconds)
        count_b, _, last_b = read_swaps(swaps)
        cpu_b = cpu_seconds(pid)
        frames = count_b - count_a

        window = xdotool("search", "--onlyvisible", "--pid", str(pid)).split()[0]
        xdotool("windowfocus", "--sync", window)
        peak_kb = status_kb(pid, "VmHWM")
        pidfd = os.pidfd_open(pid)
        pressed = time.monotonic_ns()
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        ended = select.select([pidfd], [], [], 10)[0]
        exited = time.monotonic_ns()
        os.close(pidfd)
        if not ended:
            raise RuntimeError(f"{program} did not exit on a key")
        process.wait()
        return {
            "fps": frames / ((last_b - last_a) / 1e9),
            "cpu_ms": (cpu_b - cpu_a) * 1000 / frames,
            "first_ms": (first_ns - started) / 1e6,
            "exit_ms": (exited - pressed) / 1e6,
            "peak_mb": peak_kb / 1024,
        }
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


# (key, label, format, how Orvane must compare with the baseline)
TARGETS = [
    ("fps", "frames per second", "{:.1f}",
     "no more than 1 below", lambda o, b: o >= b - 1),
    ("cpu_ms", "CPU ms per frame", "{:.1f}",
     "within 5 %", lambda o, b: o <= b * 1.05),
    ("first_ms", "ms to first frame", "{:.0f}",
     "within 10 %", lambda o, b: o <= b * 1.10),
    ("exit_ms", "ms from key to exit", "{:.0f}",
     "within 100 ms", lambda o, b: o <= 100),
    ("peak_mb", "peak memory MB", "{:.1f}",
     "within 5 %", lambda o, b: o <= b * 1.05),
]


def run_all(options):
    here = os.path.abspath(__file__)
    programs = {"orvane": [options.orvane, "/s"], "baseline": [options.baseline]}
    results = {}
    for run in range(options.runs):
        for size in options.sizes.split(","):
            for name, command in programs.items():
                xrun = [options.xrun, "--size", size] + (["--pulse"] if options.pulse else [])
                out = subprocess.run(
                    xrun + ["--", sys.executable, here, "one", "--shim", options.shim,
                            "--warmup", str(options.warmup), "--seconds", str(options.seconds),
                            "--", *command],
                    capture_output=True, text=True)
                if out.returncode != 0:
                    sys.exit(f"{name} at {size} failed:\n{out.stderr}")
                result = json.loads(out.stdout.strip().splitlines()[-1])
                results.setdefault((size, name), []).append(result)
                print(f"run {run + 1}/{options.runs} {size} {name}: "
                      + ", ".join(f"{k} {v:.1f}" for k, v in result.items()), file=sys.stderr)

    print(f"Orvane.scr /s against the bare baseline, median of {options.runs} runs, "
          f"{options.seconds:g} s each after {options.warmup:g} s of warm-up"
          + (", with a sound server" if options.pulse else ""))
    rows = [("size", "measure", "Orvane", "baseline", "target", "result")]
    missed = 0
    for size in options.sizes.split(","):
        for key, label, fmt, target, met in TARGETS:
            o = statistics.median(r[key] for r in results[(size, "orvane")])
            b = statistics.median(r[key] for r in results[(size, "baseline")])
            ok = met(o, b)
            missed += not ok
            rows.append((size, label, fmt.format(o), fmt.format(b), target,
                         "met" if ok else "MISSED"))
    widths = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]
    for row in rows:
        print("  ".join(cell.ljust(w) for cell, w in zip(row, widths)).rstrip())
    return 1 if missed else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", nargs="?", default="all", choices=["all", "one"])
    parser.add_argument("--shim", required=True)
    parser.add_argument("--orvane")
    parser.add_argument("--baseline")
    parser.add_argument("--xrun")
    parser.add_argument("--sizes", default="1920x1080,800x600")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--warmup", type=float, default=6)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--pulse", action="store_true")
    # In 'one' mode the measured command follows "--".
    argv = sys.argv[1:]
    command = argv[argv.index("--") + 1:] if "--" in argv else []
    options = parser.parse_args(argv[:len(argv) - len(command) - (1 if command else 0)])
    if options.mode == "one":
        print(json.dumps(measure_one(command[0], command[1:], options.shim,
                                     options.warmup, options.seconds)))
        return 0
    return run_all(options)


if __name__ == "__main__":
    sys.exit(main())
