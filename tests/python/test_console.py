import os
import textwrap

import pytest

import ferncliff.Console as console
from conftest import stopped, texts

SCREEN = 7


def script(tmp_path, body, name="main.py"):
    path = tmp_path / name
    path.write_text(textwrap.dedent(body), encoding="utf-8")
    return str(path)


def run(bridge_calls, path, screen=SCREEN):
    console.run_script(path, screen)
    return bridge_calls.wait_for(stopped(screen))


def statuses(calls, screen=SCREEN):
    return [args[1] for selector, args in calls if selector == "setScriptStatus:status:" and args[0] == screen]


def test_script_runs_as_main_in_its_folder_with_its_path_as_argv(bridge_calls, tmp_path):
    folder = tmp_path / "my scripts"
    folder.mkdir()
    path = script(folder, """
        import os, sys
        print(__name__, os.getcwd() == os.path.dirname(__file__), sys.argv == [__file__])
        print(sys.path[0] == os.path.dirname(__file__))
    """)
    calls = run(bridge_calls, path)
    assert texts(calls, SCREEN) == "__main__ True True\nTrue\n"
    assert statuses(calls) == [True, False]
    assert calls[0] == ("setScriptStatus:status:", (SCREEN, True))
    assert calls[-1] == ("setScriptStatus:status:", (SCREEN, False))


@pytest.mark.parametrize("body, error_text", [
    ("import sys\nprint('before')\nsys.exit()\nprint('after')\n", ""),
    ("import sys\nprint('before')\nsys.exit(3)\nprint('after')\n", ""),
    ("import sys\nprint('before')\nsys.exit('bye')\nprint('after')\n", "bye\n"),
])
def test_sys_exit_ends_the_script_only(bridge_calls, tmp_path, body, error_text):
    calls = run(bridge_calls, script(tmp_path, body))
    assert texts(calls, SCREEN) == "before\n"
    assert texts(calls, SCREEN, ("print_error:hash:",)) == error_text
    bridge_calls.reset()  # the app goes on: a second run works as well
    calls = run(bridge_calls, script(tmp_path, "print('again')\n", "again.py"))
    assert texts(calls, SCREEN) == "again\n"


def test_uncaught_exception_shows_traceback_without_own_frames_and_the_failing_line(bridge_calls, tmp_path):
    script(tmp_path, "def helper():\n    return 1 / 0\n", "helper.py")
    path = script(tmp_path, """
        import helper

        def f():
            return helper.helper()

        print("start")
        f()
    """)
    calls = run(bridge_calls, path)
    error = texts(calls, SCREEN, ("print_error:hash:",))
    assert error.startswith("Traceback (most recent call last):\n")
    assert 'line 8, in <module>' in error and 'line 5, in f' in error and "helper.py" in error
    assert error.rstrip().endswith("ZeroDivisionError: division by zero")
    assert "ferncliff" not in error
    # The innermost frame of the script itself, not the helper module's line 2.
    failing = [args[0] for selector, args in calls if selector == "show_error:hash:"]
    assert failing == [5]
    order = [selector for selector, args in calls]
    assert order.index("print_info:hash:") < order.index("print_error:hash:") < order.index("show_error:hash:")


def test_syntax_error_reports_its_own_line(bridge_calls, tmp_path):
    calls = run(bridge_calls, script(tmp_path, "x = 1\ny = 2\nif x\n    pass\n"))
    error = texts(calls, SCREEN, ("print_error:hash:",))
    assert "SyntaxError" in error and "Traceback" not in error
    assert [args[0] for selector, args in calls if selector == "show_error:hash:"] == [3]


def test_missing_file_is_reported_and_the_run_stops(bridge_calls, tmp_path):
    calls = run(bridge_calls, str(tmp_path / "gone.py"))
    assert "can't open file" in texts(calls, SCREEN, ("print_error:hash:",))
    assert statuses(calls) == [True, False]


def test_input_twice_echoes_prompt_and_answer(bridge_calls, tmp_path):
    answers = iter(["Ada", "it's \\ fine"])
    bridge_calls.on_alert = lambda screen, prompt: console.thread_message(next(answers), screen)
    path = script(tmp_path, """
        name = input("name? ")
        other = input()
        print("got", repr(name), repr(other))
    """)
    calls = run(bridge_calls, path)
    alerts = [args for selector, args in calls if selector == "showAlert:prompt:"]
    assert alerts == [(SCREEN, "name? "), (SCREEN, None)]
    assert texts(calls, SCREEN) == "name? Ada\nit's \\ fine\ngot 'Ada' \"it's \\\\ fine\"\n"
    # The prompt reached the console before the input bar opened.
    first_alert = calls.index(("showAlert:prompt:", (SCREEN, "name? ")))
    assert "name? " in texts(calls[:first_alert], SCREEN)


@pytest.mark.parametrize("body", [
    "print('looping', flush=True)\nwhile True:\n    pass\n",
    "print('looping', flush=True)\nwhile True:\n    try:\n        pass\n    except KeyboardInterrupt:\n        pass\n",
    "import time\nprint('looping', flush=True)\ntime.sleep(3600)\n",
    "print('looping', flush=True)\ninput('wait: ')\n",
    "import threading\nprint('looping', flush=True)\n"
    "def spin():\n    while True:\n        pass\nthreading.Thread(target=spin).start()\n",
])
def test_stop_ends_a_script_that_would_go_on(bridge_calls, tmp_path, body):
    console.run_script(script(tmp_path, body), SCREEN)
    bridge_calls.wait_for(lambda calls: "looping" in texts(calls, SCREEN))
    console.stop_script(SCREEN)
    calls = bridge_calls.wait_for(stopped(SCREEN))
    assert statuses(calls) == [True, False]
    assert "Traceback" not in texts(calls, SCREEN, ("print_error:hash:",))
    assert "stopped" in texts(calls, SCREEN, ("print_warning:hash:",))


def test_stop_with_nothing_running_answers_stopped(bridge_calls):
    console.stop_script(99)
    assert bridge_calls.wait_for(stopped(99))


def test_two_screens_keep_their_output_apart_with_threads(bridge_calls, tmp_path):
    body = """
        import threading, time
        def work():
            for i in range(300):
                print("{tag}", i)
                time.sleep(0.001)
        t = threading.Thread(target=work)
        t.start()
        for i in range(300):
            print("{tag}-main", i)
    """
    first = script(tmp_path, body.replace("{tag}", "A"), "a.py")
    second = script(tmp_path, body.replace("{tag}", "B"), "b.py")
    console.run_script(first, 1)
    console.run_script(second, 2)
    calls = bridge_calls.wait_for(lambda c: stopped(1)(c) and stopped(2)(c))
    for screen, tag in ((1, "A"), (2, "B")):
        lines = texts(calls, screen).splitlines()
        assert sorted(lines) == sorted(["%s %d" % (tag, i) for i in range(300)]
                                       + ["%s-main %d" % (tag, i) for i in range(300)])


def test_a_thread_outliving_its_run_still_writes_to_that_run_while_the_next_one_goes_on(bridge_calls, tmp_path):
    first = script(tmp_path, """
        import threading, time
        def late():
            time.sleep(0.2)
            for i in range(50):
                print("A late", i)
                time.sleep(0.005)
        threading.Thread(target=late, daemon=True).start()
    """, "a.py")
    second = script(tmp_path, """
        import time
        for i in range(100):
            print("B", i)
            time.sleep(0.01)
    """, "b.py")
    run(bridge_calls, first, 1)
    calls = run(bridge_calls, second, 2)
    calls = bridge_calls.wait_for(lambda c: texts(c, 1).count("\n") == 50)
    assert texts(calls, 1).splitlines() == ["A late %d" % i for i in range(50)]
    assert texts(calls, 2).splitlines() == ["B %d" % i for i in range(100)]


def test_warnings_come_as_warnings(bridge_calls, tmp_path):
    calls = run(bridge_calls, script(tmp_path, "import warnings\nwarnings.warn('careful')\n"))
    assert "UserWarning: careful" in texts(calls, SCREEN, ("print_warning:hash:",))


def test_edited_helper_module_is_imported_afresh(bridge_calls, tmp_path):
    script(tmp_path, "VALUE = 1\n", "settings_mod.py")
    path = script(tmp_path, "import settings_mod\nprint(settings_mod.VALUE)\n")
    assert texts(run(bridge_calls, path), SCREEN) == "1\n"
    script(tmp_path, "VALUE = 2\n", "settings_mod.py")
    bridge_calls.reset()
    assert texts(run(bridge_calls, path), SCREEN) == "2\n"


def test_plt_show_sends_png_files(bridge_calls, tmp_path, monkeypatch):
    monkeypatch.setenv("TMP", str(tmp_path / "tmp"))
    monkeypatch.setenv("MPLBACKEND", "module://ferncliff.mpl_backend")
    path = script(tmp_path, """
        import matplotlib.pyplot as plt
        plt.plot([1, 2, 3])
        plt.figure()
        plt.plot([3, 2, 1])
        print("before")
        plt.show()
        print("after", len(plt.get_fignums()))
    """)
    calls = run(bridge_calls, path)
    images = [args[0] for selector, args in calls if selector == "printImage:hash:"]
    assert len(images) == 2
    for image in images:
        assert image.startswith(str(tmp_path / "tmp"))
        with open(image, "rb") as file:
            assert file.read(8) == b"\x89PNG\r\n\x1a\n"
    assert texts(calls, SCREEN) == "before\nafter 0\n"


def test_stop_reports_stopped_even_when_the_script_cannot_be_interrupted(bridge_calls, tmp_path, monkeypatch):
    from ferncliff import script as script_module
    monkeypatch.setattr(script_module, "STOP_GRACE", 0.5)
    # A lock acquired without a time-out waits in C, where no interruption reaches it.
    path = script(tmp_path, "import threading\nprint('waiting', flush=True)\nthreading.Lock().acquire()\n"
                            "lock = threading.Lock()\nlock.acquire()\nlock.acquire()\n")
    console.run_script(path, SCREEN)
    bridge_calls.wait_for(lambda calls: "waiting" in texts(calls, SCREEN))
    console.stop_script(SCREEN)
    calls = bridge_calls.wait_for(stopped(SCREEN))
    assert statuses(calls) == [True, False]
    assert "stopped" in texts(calls, SCREEN, ("print_warning:hash:",))


def test_chained_exception_shows_both_tracebacks_and_the_last_failing_line(bridge_calls, tmp_path):
    path = script(tmp_path, """
        try:
            {}["missing"]
        except KeyError:
            raise ValueError("bad value")
    """)
    calls = run(bridge_calls, path)
    error = texts(calls, SCREEN, ("print_error:hash:",))
    assert "KeyError: 'missing'" in error and "During handling of the above exception" in error
    assert error.rstrip().endswith("ValueError: bad value")
    assert "ferncliff" not in error and error.count("Traceback (most recent call last):") == 2
    assert [args[0] for selector, args in calls if selector == "show_error:hash:"] == [5]


def test_streams_behave_like_files_and_come_back_after_a_script_replaced_them(bridge_calls, tmp_path):
    path = script(tmp_path, """
        import contextlib, io, sys
        print(sys.stdout.isatty(), sys.stdout.encoding, sys.stderr.writable())
        try:
            sys.stdout.fileno()
        except io.UnsupportedOperation:
            print("no file descriptor")
        captured = io.StringIO()
        with contextlib.redirect_stdout(captured):
            print("hidden")
        print("captured", repr(captured.getvalue()))
        sys.stdout = open(__file__ + ".log", "w")
    """)
    calls = run(bridge_calls, path)
    assert texts(calls, SCREEN) == "False utf-8 True\nno file descriptor\ncaptured 'hidden\\n'\n"
    bridge_calls.reset()
    calls = run(bridge_calls, script(tmp_path, "print('back on screen')\n", "next.py"))
    assert texts(calls, SCREEN) == "back on screen\n"


def test_threads_that_python_did_not_start_write_to_the_latest_run(bridge_calls, tmp_path):
    # A library's own thread calling back into Python: here one started with _thread directly.
    path = script(tmp_path, """
        import _thread, threading
        done = threading.Event()
        def callback():
            threading.current_thread()
            print("from a foreign thread")
            done.set()
        _thread.start_new_thread(callback, ())
        done.wait(30)
    """)
    calls = run(bridge_calls, path)
    assert texts(calls, SCREEN) == "from a foreign thread\n"


def test_stop_during_heavy_output_loses_no_line_before_it(bridge_calls, tmp_path):
    path = script(tmp_path, "i = 0\nwhile True:\n    print(i)\n    i += 1\n")
    console.run_script(path, SCREEN)
    bridge_calls.wait_for(lambda calls: len(texts(calls, SCREEN)) > 100000)
    console.stop_script(SCREEN)
    calls = bridge_calls.wait_for(stopped(SCREEN))
    lines = texts(calls, SCREEN).split("\n")
    complete_lines = lines[:-1]  # the last one may have been cut by the stop
    assert complete_lines == [str(i) for i in range(len(complete_lines))]
    assert statuses(calls) == [True, False]


@pytest.mark.parametrize("body", [
    "import sys\nprint('a')\nsys.stdout.close()\nprint('b')\n",
    "import sys\nprint('a')\nsys.stdout.detach()\nprint('b')\n",
])
def test_a_script_that_closes_its_standard_output_still_ends(bridge_calls, tmp_path, body):
    calls = run(bridge_calls, script(tmp_path, body))
    assert texts(calls, SCREEN) == "a\n"
    assert "ValueError" in texts(calls, SCREEN, ("print_error:hash:",))
    assert statuses(calls) == [True, False]
    bridge_calls.reset()  # the next run has a standard output of its own again
    calls = run(bridge_calls, script(tmp_path, "print('again')\n", "again.py"))
    assert texts(calls, SCREEN) == "again\n"


def test_os_exit_ends_the_script_and_not_the_app(bridge_calls, tmp_path):
    path = script(tmp_path, """
        import os, sys
        print("before", flush=True)
        pid = os.fork()
        if pid == 0:
            os._exit(7)  # a child made by fork still exits at once
        print("child ended with", os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]))
        os._exit(3)
        print("after")
    """)
    calls = run(bridge_calls, path)
    assert texts(calls, SCREEN) == "before\nchild ended with 7\n"
    assert texts(calls, SCREEN, ("print_error:hash:",)) == ""
    assert statuses(calls) == [True, False]
    bridge_calls.reset()  # still here: a second run works
    calls = run(bridge_calls, script(tmp_path, "print('again')\n", "again.py"))
    assert texts(calls, SCREEN) == "again\n"
