#!/usr/bin/env python3
"""Wall and processor time of each browser test, one at a time: each ctest run is made the reaper of every
process it starts (chromedriver, chromium's renderer, GPU and utility processes, which outlive their parents),
so the processor time counted is that of the whole browser, not only of the test's own script.

    python3 bench/web/test_times.py build/checks [REGEX]     # REGEX picks tests of the web label (default: all)
"""
import ctypes
import os
import resource
import subprocess
import sys
import time

PR_SET_CHILD_SUBREAPER = 36


def web_tests(build, pattern):
    out = subprocess.run(["ctest", "--test-dir", build, "-L", "web", "-N", "-R", pattern], capture_output=True,
                         text=True, check=True).stdout
    return [line.split(": ", 1)[1].strip() for line in out.splitlines() if line.strip().startswith("Test #")]


def timed(build, name):
    """Runs one test; returns (passed, wall s, processor s of it and every descendant)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    run = subprocess.run(["ctest", "--test-dir", build, "-R", f"^{name}$", "--output-on-failure"],
                         capture_output=True, text=True)
    # orphans handed to us by the subreaper flag are reaped here, so their time is counted too
    while True:
        try:
            os.wait()
        except ChildProcessError:
            break
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    if run.returncode != 0:
        sys.stderr.write(run.stdout[-3000:])
    return run.returncode == 0, wall, cpu


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    build = sys.argv[1]
    pattern = sys.argv[2] if len(sys.argv) == 3 else "."
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    total_wall = total_cpu = 0.0
    failed = []
    for name in web_tests(build, pattern):
        ok, wall, cpu = timed(build, name)
        total_wall += wall
        total_cpu += cpu
        if not ok:
            failed.append(name)
        print(f"{name:36s} {'ok  ' if ok else 'FAIL'} wall {wall:7.1f} s  cpu {cpu:7.1f} s", flush=True)
    print(f"{'all':36s}      wall {total_wall:7.1f} s  cpu {total_cpu:7.1f} s  load {os.getloadavg()[0]:.1f}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
