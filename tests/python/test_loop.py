"""The loop as the app drives it: request texts exactly as the screens build them."""
import json
import os
import queue
import subprocess
import sys
import threading
import unicodedata

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))


def quoted(text):
    out = []
    for ch in text:
        if ch in "\\'":
            out.append("\\" + ch)
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\r":
            out.append("\\r")
        elif ch != "\t" and unicodedata.category(ch) in ("Cc", "Cs", "Zl", "Zp"):
            out.append(("\\x%02x" if ord(ch) <= 0xFF else "\\u%04x") % ord(ch))
        else:
            out.append(ch)
    return "".join(out)


def run_request(path, screen):
    return "import ferncliff.Console as c; s = c.run_script('" + quoted(path) + "'," + str(screen) + ")"


def stop_request(screen):
    return "import ferncliff.Console as c; s = c.stop_script(" + str(screen) + ")"


def answer_request(text, screen):
    return "import ferncliff.Console as c;s=c.thread_message('" + quoted(text) + "'," + str(screen) + ")"


def completion_request(source, path, screen):
    return ("from ferncliff.Completion import suggestForCode;source = '''" + quoted(source)
            + "''';suggestForCode(" + str(screen) + ", source, '" + quoted(path) + "' )")


class Loop:
    def __init__(self, tmp_path):
        env = dict(os.environ, TIDEWELL_HOME=str(tmp_path / "home"), TMP=str(tmp_path / "tmp"),
                   PYTHONDONTWRITEBYTECODE="1",
                   PYTHONPATH=os.pathsep.join([os.path.join(HERE, "fake"),
                                               os.path.join(SOURCE, "bundle", "site-packages1")]))
        self.process = subprocess.Popen([sys.executable, os.path.join(HERE, "loop_host.py")], env=env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.calls = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.calls.put(json.loads(line))

    def send(self, request):
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()

    def until(self, selector, args=None, timeout=60):
        """The calls up to and including the first one with this selector (and these arguments)."""
        seen = []
        while True:
            call = self.calls.get(timeout=timeout)
            seen.append(call)
            if call["selector"] == selector and (args is None or call["args"] == args):
                return seen

    def close(self):
        self.process.kill()
        self.process.wait()


@pytest.fixture
def loop(tmp_path):
    running = Loop(tmp_path)
    yield running
    running.close()


def info(calls):
    return "".join(c["args"][0] for c in calls if c["selector"] == "print_info:hash:")


def test_run_request_for_an_awkward_path(loop, tmp_path):
    folder = tmp_path / "it's a \\ földer"
    folder.mkdir()
    path = folder / "naïve 'quoted' \\ name.py"
    path.write_text("import sys, os\nprint(sys.argv[0] == __file__, os.getcwd() == os.path.dirname(__file__))\n"
                    "print(repr(sys.argv[0]))\n")
    loop.send(run_request(str(path), -42))
    calls = loop.until("setScriptStatus:status:", [-42, False])
    assert calls[0] == {"selector": "setScriptStatus:status:", "args": [-42, True]}
    assert info(calls) == "True True\n%r\n" % str(path)


def test_a_failing_request_does_not_end_the_loop_and_answers_keep_their_backslash(loop, tmp_path):
    loop.send("this is not python")
    path = tmp_path / "ask.py"
    path.write_text("print(repr(input('? ')))\n")
    loop.send(run_request(str(path), 3))
    loop.until("showAlert:prompt:", [3, "? "])
    loop.send(answer_request("ends with \\", 3))
    calls = loop.until("setScriptStatus:status:", [3, False])
    assert info(calls) == "ends with \\\n%r\n" % "ends with \\"


def test_stop_request_and_completion_request(loop, tmp_path):
    path = tmp_path / "spin.py"
    path.write_text("print('go', flush=True)\nwhile True: pass\n")
    loop.send(run_request(str(path), 8))
    loop.until("print_info:hash:")
    loop.send(stop_request(8))
    loop.until("setScriptStatus:status:", [8, False])
    loop.send(completion_request("s = '''x\\y'''\nimport o", str(path), 8))
    call = loop.until("suggestForCode:suggestions:completions:typenames:")[-1]
    screen, names, completions, kinds = call["args"]
    assert screen == 8 and ("os", "s", "module") in zip(names, completions, kinds)


def errors(calls, screen):
    return [c["args"][0] for c in calls if c["selector"] == "print_error:hash:" and c["args"][1] == screen]


def test_a_request_that_does_not_compile_gets_an_error_line_and_stopped(loop, tmp_path):
    loop.send("import ferncliff.Console as c; s = c.run_script('/a\nb.py',5)")  # a raw line break
    calls = loop.until("setScriptStatus:status:", [5, False])
    assert len(errors(calls, 5)) == 1 and "SyntaxError" in errors(calls, 5)[0]

    # A broken answer to a waiting input() stops that run rather than leave it waiting.
    path = tmp_path / "ask.py"
    path.write_text("input('? ')\nprint('not reached')\n")
    loop.send(run_request(str(path), -6))
    loop.until("showAlert:prompt:", [-6, "? "])
    loop.send("import ferncliff.Console as c;s=c.thread_message('a\nb',-6)")
    calls = loop.until("setScriptStatus:status:", [-6, False])
    assert "SyntaxError" in errors(calls, -6)[0]
    assert "not reached" not in info(calls)


def test_answers_with_any_character_arrive_unchanged(loop, tmp_path):
    path = tmp_path / "echo.py"
    path.write_text("print(ascii(input()))\n")
    answer = "two\nlines\r and nul\x00 lone\udc80 bell\x07 sep\u2028 \\ ' \U0001F600"
    loop.send(run_request(str(path), 9))
    loop.until("showAlert:prompt:", [9, None])
    loop.send(answer_request(answer, 9))
    calls = loop.until("setScriptStatus:status:", [9, False])
    assert info(calls).endswith(ascii(answer) + "\n")
