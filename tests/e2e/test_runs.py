"""Scripts run through the app's start-up, mailbox and bridge, as a code screen runs them."""
import os
import textwrap


def test_200000_lines_arrive_complete_in_order_and_coalesced(runner, write):
    result = runner(write("many.py", "for i in range(200000):\n    print('line', i)\n"))
    assert result.returncode == 0, result.stderr
    assert result.text() == "".join("line %d\n" % i for i in range(200000))
    assert len(result.args("print_info:hash:")) < 1000
    assert result.statuses() == [True, False]


def test_stdout_and_stderr_interleave_in_written_order(runner, write):
    result = runner(write("mixed.py", textwrap.dedent("""
        import sys
        for i in range(5):
            print("out", i)
            print("err", i, file=sys.stderr)
    """)))
    order = []
    for call in result.calls:
        if call["selector"].startswith("print_"):
            if order and order[-1][0] == call["selector"]:  # chunking does not count, order does
                order[-1] = (call["selector"], order[-1][1] + call["args"][0])
            else:
                order.append((call["selector"], call["args"][0]))
    expected = []
    for i in range(5):
        expected += [("print_info:hash:", "out %d\n" % i), ("print_error:hash:", "err %d\n" % i)]
    assert order == expected


def test_uncaught_exception_gives_traceback_and_failing_line(runner, write):
    path = write("fails.py", "print('before')\n\ndef f(x):\n    return 10 // x\n\nf(0)\n")
    result = runner(path, "--hash", "-17")
    error = result.text("print_error:hash:")
    assert error.startswith("Traceback (most recent call last):\n")
    assert 'File "%s", line 6, in <module>' % path in error
    assert "ZeroDivisionError: integer division or modulo by zero" in error
    assert "ferncliff" not in error
    assert result.args("show_error:hash:") == [[4, -17]]
    assert result.text() == "before\n"
    assert result.statuses() == [True, False]
    assert result.calls[0]["args"] == [-17, True]


def test_input_twice_in_one_run(runner, write):
    path = write("ask.py", "a = input('first? ')\nb = input('second? ')\nprint('got', a, '+', b)\n")
    result = runner(path, answers=["one", "two 'quoted' \\"])
    assert result.args("showAlert:prompt:") == [[1, "first? "], [1, "second? "]]
    assert result.text() == "first? one\nsecond? two 'quoted' \\\ngot one + two 'quoted' \\\n"
    assert result.statuses() == [True, False]


def test_stop_ends_an_endless_loop(runner, write):
    result = runner(write("spin.py", "print('spinning', flush=True)\nwhile True:\n    pass\n"),
                    "--stop-after", "1")
    assert result.returncode == 0, result.stderr
    assert result.statuses() == [True, False]
    assert result.text().startswith("spinning\n")
    assert "Traceback" not in result.text("print_error:hash:")


def test_stop_inside_finalisers_and_weakref_callbacks_shows_only_the_stopped_line(runner, write):
    # Nearly all the time goes to finalisers, so the stop strikes one of them.
    result = runner(write("finalisers.py", textwrap.dedent("""
        import weakref

        def busy():
            total = 0
            for i in range(20000):
                total += i

        class Dying:
            def __del__(self):
                busy()

        class Watched:
            pass

        print("spinning", flush=True)
        while True:
            Dying()
            watched = Watched()
            ref = weakref.ref(watched, lambda _: busy())
            del watched
    """)), "--stop-after", "1")
    assert result.returncode == 0, result.stderr
    assert result.text("print_error:hash:") == ""
    assert result.text("print_warning:hash:") == "Script stopped\n"
    assert result.statuses() == [True, False]


def test_cwd_name_argv_and_sys_exit(runner, write):
    path = write("sub dir/where.py", textwrap.dedent("""
        import os, sys
        print(os.getcwd())
        print(__name__)
        print(sys.argv)
        sys.exit(2)
        print("not reached")
    """))
    result = runner(path)
    assert result.returncode == 0, result.stderr
    assert result.text() == "%s\n__main__\n%r\n" % (os.path.dirname(path), [str(path)])
    assert result.text("print_error:hash:") == ""
    assert result.statuses() == [True, False]


def test_awkward_file_name_runs(runner, write):
    path = write("it's \\ a földer/naïve \"name\" 'x' \\ ü.py", "print('ran', __file__)\n")
    result = runner(path)
    assert result.text() == "ran %s\n" % path
    assert result.statuses() == [True, False]


def test_plt_show_sends_an_existing_png(runner, write):
    result = runner(write("plot.py", textwrap.dedent("""
        import matplotlib.pyplot as plt
        plt.plot([1, 4, 9])
        plt.show()
        print("shown")
    """)))
    (image, screen), = result.args("printImage:hash:")
    assert screen == 1
    assert image.startswith(str(result.home / "tmp"))
    with open(image, "rb") as file:
        assert file.read(8) == b"\x89PNG\r\n\x1a\n"
    assert result.text() == "shown\n"


def test_user_modules_in_documents_site_packages(runner, write):
    def put_module(home):
        folder = home / "Documents" / "site-packages"
        folder.mkdir(parents=True)
        (folder / "my_helpers.py").write_text("GREETING = 'from my own package folder'\n")

    result = runner(write("uses.py", "import my_helpers\nprint(my_helpers.GREETING)\n"), prepare=put_module)
    assert result.text() == "from my own package folder\n"


def test_every_bundled_package_imports(runner, write):
    names = ["numpy", "scipy", "pandas", "matplotlib", "statsmodels", "sklearn", "skimage", "pywt", "PIL",
             "cv2", "torch", "torchvision", "sentencepiece", "lxml", "markupsafe"]
    body = "import importlib\n"
    body += "for name in %r:\n" % names
    body += "    module = importlib.import_module(name)\n"
    body += "    version = getattr(module, '__version__', None) or getattr(module, 'version', '?')\n"
    body += "    print(name, version)\n"
    body += "from lxml import etree\nprint('lxml', etree.LXML_VERSION)\n"
    result = runner(write("imports.py", body), timeout=300)
    assert result.text("print_error:hash:") == ""
    lines = result.text().splitlines()
    assert [line.split()[0] for line in lines] == names + ["lxml"]
    assert all(len(line.split(None, 1)) == 2 for line in lines)
