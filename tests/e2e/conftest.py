import json
import os
import subprocess

import pytest

BINARY_DIR_GUESS = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                "build", "tests", "tidewell-run")
RUNNER = os.environ.get("TIDEWELL_RUNNER", BINARY_DIR_GUESS)


class Result:
    def __init__(self, process, home):
        self.returncode = process.returncode
        self.stderr = process.stderr
        self.home = home
        self.calls = []
        for line in process.stdout.splitlines():
            try:
                call = json.loads(line)
            except ValueError:
                continue  # not a bridge call
            if isinstance(call, dict) and "selector" in call:
                self.calls.append(call)

    def args(self, selector):
        return [c["args"] for c in self.calls if c["selector"] == selector]

    def text(self, selector="print_info:hash:"):
        return "".join(a[0] for a in self.args(selector))

    def statuses(self):
        return [a[1] for a in self.args("setScriptStatus:status:")]


@pytest.fixture
def runner(tmp_path):
    """runner(script, *options, answers=[...], prepare=f) runs the test runner with a fresh app home,
    after prepare(home) when given."""
    if not os.access(RUNNER, os.X_OK):
        pytest.skip("the test runner is not built: " + RUNNER)
    count = [0]

    def run(script, *options, answers=(), prepare=None, timeout=180):
        count[0] += 1
        home = tmp_path / ("home%d" % count[0])
        home.mkdir()
        if prepare is not None:
            prepare(home)
        env = dict(os.environ, TIDEWELL_HOME=str(home), QT_QPA_PLATFORM="offscreen")
        env.pop("TIDEWELL_ICLOUD_CONTAINER", None)
        process = subprocess.run([RUNNER, *options, str(script)], input="".join(a + "\n" for a in answers),
                                 capture_output=True, text=True, env=env, timeout=timeout)
        return Result(process, home)

    return run


@pytest.fixture
def write(tmp_path):
    """write(name, text) puts a script into the test's scripts folder and gives its path."""
    def put(name, text):
        path = tmp_path / "scripts" / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
        return path
    return put
