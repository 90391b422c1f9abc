#!/usr/bin/python3
# Output benchmark: /usr/bin/python3 bench/output/run.py [BUILD_DIR] [ROUNDS] - a script printing 1,000,000 lines, from run request to last line at the bridge vs python3 SCRIPT > file and vs a bare embedder of the same libpython; then 100,000 lines of 200 characters with one "é" each vs all ASCII.
"""Prints, for each round, the time from writing the run request until the last line reached the bridge
(the test runner's --timing line: last - request), the runner's start-up time (start), the time of
`/usr/bin/python3 SCRIPT > file` and that of a three-line embedder of the libpython the app links, linked the same way
(the floor of any embedding app), then the medians of the rounds and their ratios. All run in the same
environment, without PYTHONUNBUFFERED (a user's usual terminal setting; with it set, python3 writes every
line apart). Last, the runner's time for 100,000 lines of 200 characters holding one "é" each beside the
same lines in ASCII, and the median of their ratios."""
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LINES = 1000000
SCRIPT = "for i in range(%d):\n    print('line', i)\n" % LINES
WIDE_LINES = 100000
WIDE_SCRIPT = "line = %r\nfor i in range(%d):\n    print(line)\n"
WIDE_ASCII = WIDE_SCRIPT % ("x" * 199, WIDE_LINES)
WIDE_ACCENT = WIDE_SCRIPT % ("x" * 100 + "\u00e9" + "x" * 98, WIDE_LINES)
TIMING = re.compile(r"timing: start=(\d+(?:\.\d+)?) request=(\d+(?:\.\d+)?) last=(\d+(?:\.\d+)?)")


def environment(home):
    env = dict(os.environ, TIDEWELL_HOME=home, QT_QPA_PLATFORM="offscreen")
    env.pop("PYTHONUNBUFFERED", None)
    return env


def through_app(runner, script, folder, lines=LINES):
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
    if printed != lines:
        raise SystemExit("the app delivered %d lines of %d" % (printed, lines))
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


EMBEDDER = r"""
#include <Python.h>
int main(int argc, char **argv) {
    Py_Initialize();
    FILE *file = fopen(argv[1], "r");
    int failed = PyRun_SimpleFile(file, argv[1]);
    return Py_FinalizeEx() < 0 || failed;
}
"""


def build_embedder(folder):
    """The bare embedder, or the reason it cannot be built."""
    config = shutil.which("python3.11-config", path="/usr/bin")
    compiler = shutil.which("cc")
    if not config or not compiler:
        return None, "skipped: python3.11-config or cc not installed"
    source = os.path.join(folder, "embedder.c")
    program = os.path.join(folder, "embedder")
    with open(source, "w") as file:
        file.write(EMBEDDER)
    flags = subprocess.run([config, "--cflags", "--embed"], capture_output=True, text=True).stdout.split()
    # Linked as the app links the interpreter: the static library, all of it, in a program that exports it.
    static = os.path.join(subprocess.run([config, "--configdir"], capture_output=True, text=True).stdout.strip(),
                          "libpython3.11.a")
    libs = ["-no-pie", "-Wl,--export-dynamic", "-Wl,--whole-archive", static, "-Wl,--no-whole-archive",
            "-lexpat", "-lz", "-lm", "-ldl", "-lutil"]
    built = subprocess.run([compiler, "-O2", source, "-o", program] + flags + libs, capture_output=True, text=True)
    if built.returncode != 0:
        return None, "skipped: the embedder did not build: " + built.stderr[-500:]
    return program, None


def embedded(program, script, folder):
    with open(os.path.join(folder, "embedded-output.txt"), "w") as sink:
        began = time.perf_counter()
        subprocess.run([program, script], stdout=sink, check=True, env=environment(folder), timeout=600)
        return time.perf_counter() - began


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, "build")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    runner = os.path.join(build, "tests", "tidewell-run")
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "many_lines.py")
        with open(script, "w") as file:
            file.write(SCRIPT)
        embedder, reason = build_embedder(folder)
        if reason:
            print("embedder " + reason)
        app_times, plain_times, floor_times = [], [], []
        for round_number in range(1, rounds + 1):
            app, start = through_app(runner, script, folder)
            plain = plain_python(script, folder)
            app_times.append(app)
            plain_times.append(plain)
            line = ("round %d: app %.3f s (runner start-up %.3f s), python3 > file %.3f s"
                    % (round_number, app, start, plain))
            if embedder:
                floor_times.append(embedded(embedder, script, folder))
                line += ", bare embedder > file %.3f s" % floor_times[-1]
            print(line)
        app, plain = statistics.median(app_times), statistics.median(plain_times)
        print("median: app %.3f s, python3 > file %.3f s, ratio %.2f (aim: within 1.5)" % (app, plain, app / plain))
        if floor_times:
            floor = statistics.median(floor_times)
            print("median: bare embedder %.3f s (%.2f times python3), app / embedder %.2f (aim: within 1.1)"
                  % (floor, floor / plain, app / floor))

        scripts = []
        for name, text in (("wide-ascii.py", WIDE_ASCII), ("wide-accent.py", WIDE_ACCENT)):
            scripts.append(os.path.join(folder, name))
            with open(scripts[-1], "w", encoding="utf-8") as file:
                file.write(text)
        ratios = []
        for round_number in range(1, rounds + 1):
            ascii_time = through_app(runner, scripts[0], folder, WIDE_LINES)[0]
            accent_time = through_app(runner, scripts[1], folder, WIDE_LINES)[0]
            ratios.append(accent_time / ascii_time)
            print("round %d: %d lines of 200 characters: ASCII %.3f s, one \u00e9 a line %.3f s, ratio %.2f"
                  % (round_number, WIDE_LINES, ascii_time, accent_time, ratios[-1]))
        print("median: one \u00e9 a line / ASCII %.2f (aim: within 1.2)" % statistics.median(ratios))


if __name__ == "__main__":
    main()
