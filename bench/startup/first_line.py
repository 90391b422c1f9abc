#!/usr/bin/python3
# Start-up benchmark, headless: /usr/bin/python3 bench/startup/first_line.py [BUILD_DIR [ROUNDS [OTHER_BUILD_DIR]]] - from starting the test runner with a script of print(1) until that line reaches its standard output, beside python3 -u with the same script.
"""Each round starts the test runner (the app's interpreter start-up, its Python side and the mailbox,
without the screens) on a script that prints 1, and times it until the bridge call carrying that line
arrives on the runner's standard output; then the same for `python3 -u SCRIPT` until its line arrives.
Each program gets a fresh app home. The rounds take turns, and the medians of the wall time and of the
CPU time of all its threads (user and system, to the kill that follows the line) are printed. The test
runner of OTHER_BUILD_DIR, another build, is timed beside this one (before and after a change)."""
import json
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def app_line(line):
    try:
        call = json.loads(line)
    except ValueError:
        return False
    return call.get("selector") == "print_info:hash:" and call["args"][0] == "1\n"


def plain_line(line):
    return line == b"1"


def time_first_line(command, is_the_line, env):
    """Seconds until the line shows on standard output, and the CPU seconds the process used."""
    began = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               stdin=subprocess.DEVNULL, env=env)
    pending = b""
    wall = None
    try:
        while wall is None:
            ready, _, _ = select.select([process.stdout], [], [], 30)
            if not ready:
                raise SystemExit("%s: no line within 30 s" % command[0])
            chunk = os.read(process.stdout.fileno(), 65536)
            if not chunk:
                raise SystemExit("%s ended without printing the line" % command[0])
            pending += chunk
            *lines, pending = pending.split(b"\n")
            if any(is_the_line(line) for line in lines):
                wall = time.perf_counter() - began
    finally:
        os.kill(process.pid, signal.SIGKILL)  # not Popen.kill(), which may reap it first
        _, _, usage = os.wait4(process.pid, 0)
        process.returncode = -9
    return wall, usage.ru_utime + usage.ru_stime


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, "build")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    runner = os.path.join(build, "tests", "tidewell-run")
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "one.py")
        with open(script, "w") as file:
            file.write("print(1)\n")
        peers = [("test runner", [runner, script], app_line),
                 ("python3 -u", ["/usr/bin/python3", "-u", script], plain_line)]
        if len(sys.argv) > 3:
            other = os.path.join(sys.argv[3], "tests", "tidewell-run")
            peers.insert(1, ("other build", [other, script], app_line))
        times = {name: [] for name, _, _ in peers}
        for round_number in range(rounds + 1):
            for name, command, is_the_line in peers:
                home = tempfile.mkdtemp(dir=folder)
                env = dict(os.environ, TIDEWELL_HOME=home, QT_QPA_PLATFORM="offscreen")
                measured = time_first_line(command, is_the_line, env)
                shutil.rmtree(home, ignore_errors=True)
                if round_number > 0:  # the first round only fills the page cache
                    times[name].append(measured)
        print("Start to the first line of print(1), median of %d rounds (wall, CPU until then):" % rounds)
        for name, measured in times.items():
            walls = [wall for wall, _ in measured]
            cpus = [cpu for _, cpu in measured]
            print("  %-12s %6.1f ms  (%.1f to %.1f)   CPU %6.1f ms"
                  % (name, statistics.median(walls) * 1000, min(walls) * 1000, max(walls) * 1000,
                     statistics.median(cpus) * 1000))


if __name__ == "__main__":
    main()
