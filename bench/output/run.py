#!/usr/bin/python3
# Output benchmark: /usr/bin/python3 bench/output/run.py [BUILD_DIR] [ROUNDS] - a script printing 200,000 lines, from run request to last line at the bridge vs python3 SCRIPT > file.
"""Prints, for each round, the time from writing the run request until the last line reached the bridge
(the test runner's --timing line: last - request), the runner's start-up time (start), and the time of
`/usr/bin/python3 SCRIPT > file`, then the ratio of the best times. Both run in the same environment,
without PYTHONUNBUFFERED (a user's usual terminal setting; with it set, python3 writes every line apart)."""
import json
import os
import re
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LINES = 200000
SCRIPT = "for i in range(%d):\n    print('line', i)\n" % LINES
TIMING = re.compile(r"timing: start=(\d+(?:\.\d+)?) request=(\d+(?:\.\d+)?) last=(\d+(?:\.\d+)?)")


def environment(home):
    env = dict(os.environ, TIDEWELL_HOME=home, QT_QPA_PLATFORM="offscreen")
    env.pop("PYTHONUNBUFFERED", None)
    return env


def through_app(runner, script, folder):
    home = tempfile.mkdtemp(dir=folder)
    process = subprocess.run([runner, "--timing", script], capture_output=True, text=True,
                             env=environment(home), timeout=600)
    if process.returncode != 0:
        raise SystemExit("runner failed (%d): %s" % (process.returncode, process.stderr[-2000:]))
    printed = 0
    for line in process.stdout.splitlines():
        try:
            call = json.loads(line)
        except ValueError:
            continue
        if call.get("selector") == "print_info:hash:":
            printed += call["args"][0].count("\n")
    if printed != LINES:
        raise SystemExit("the app delivered %d lines of %d" % (printed, LINES))
    found = TIMING.search(process.stderr)
    if not found:
        raise SystemExit("no timing line from the runner: " + process.stderr[-2000:])
    start, request, last = (float(value) for value in found.groups())
    return (last - request) / 1000.0, start / 1000.0


def plain_python(script, folder):
    with open(os.path.join(folder, "plain-output.txt"), "w") as sink:
        began = time.perf_counter()
        subprocess.run(["/usr/bin/python3", script], stdout=sink, check=True,
                       env=environment(folder), timeout=600)
        return time.perf_counter() - began


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, "build")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    runner = os.path.join(build, "tests", "tidewell-run")
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "many_lines.py")
        with open(script, "w") as file:
            file.write(SCRIPT)
        app_times, plain_times = [], []
        for round_number in range(1, rounds + 1):
            app, start = through_app(runner, script, folder)
            plain = plain_python(script, folder)
            app_times.append(app)
            plain_times.append(plain)
            print("round %d: app %.3f s (runner start-up %.3f s), python3 > file %.3f s"
                  % (round_number, app, start, plain))
        best_app, best_plain = min(app_times), min(plain_times)
        print("best: app %.3f s, python3 > file %.3f s, ratio %.2f (aim: within 3)"
              % (best_app, best_plain, best_app / best_plain))


if __name__ == "__main__":
    main()
