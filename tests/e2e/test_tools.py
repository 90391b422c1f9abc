"""Tool commands and completion requests through the app's mailbox."""
import os


def test_black_formats_the_file(runner, write):
    path = write("ugly.py", "def f(a,b):\n  return {'a':a,'b':b}\n")
    result = runner(path, "--command", "black")
    assert result.returncode == 0, result.stderr
    assert path.read_text() == 'def f(a, b):\n    return {"a": a, "b": b}\n'
    assert [c["selector"] for c in result.calls] == ["reLoadFile:", "setScriptStatus:status:"]
    assert result.statuses() == [False]


def test_2to3_converts_the_file(runner, write):
    path = write("old.py", "import urllib2\nprint 'hello'\n")
    result = runner(path, "--command", "2to3")
    assert result.returncode == 0, result.stderr
    assert path.read_text() == "import urllib.request, urllib.error, urllib.parse\nprint('hello')\n"
    assert sorted(os.listdir(path.parent)) == ["old.py"]
    assert result.statuses() == [False]
    assert result.args("reLoadFile:") == [[1]]


def test_black_leaves_a_broken_file_alone(runner, write):
    path = write("broken.py", "def f(:\n")
    result = runner(path, "--command", "black")
    assert path.read_text() == "def f(:\n"
    assert "Cannot parse" in result.text("print_error:hash:")
    assert result.statuses() == [False]


def suggestions(result):
    (screen, names, completions, kinds), = result.args("suggestForCode:suggestions:completions:typenames:")
    return {n: (c, k) for n, c, k in zip(names, completions, kinds)}


def test_completion_of_import_and_builtin(runner, write):
    path = write("edit.py", "")
    assert suggestions(runner(path, "--complete", "import o"))["os"] == ("s", "module")
    assert suggestions(runner(path, "--complete", "x = '''a\\b'''\npri"))["print"] == ("nt()", "function")
