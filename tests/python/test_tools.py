import os
import pickle

import jedi
import parso.cache
import pytest

import threading

import ferncliff.Command as command
import ferncliff.Completion as completion
from ferncliff.Completion import complete, suggestForCode
from conftest import stopped, texts

SCREEN = 5


def candidates(source):
    return candidates_at(source, None)


def candidates_at(source, path):
    names, completions, kinds = complete(source, path)
    return {name: (completion, kind) for name, completion, kind in zip(names, completions, kinds)}


@pytest.mark.parametrize("source, name, completion, kind", [
    ("import o", "os", "s", "module"),
    ("pri", "print", "nt()", "function"),
    ("x = 1\nx.bit_l", "bit_length", "ength()", "function"),
    ("def f():\n    '''doc with ''' + \"\\\\\"\n    return 1\nf", "f", "()", "function"),
    ("class Path: pass\nPa", "Path", "th", "class"),
])
def test_completion_offers_name_rest_and_kind(source, name, completion, kind):
    assert candidates(source)[name] == (completion, kind)


@pytest.mark.parametrize("source", ["", "(((", "import ", "\x00bad"])
def test_completion_never_fails(source):
    names, completions, kinds = complete(source)
    assert len(names) == len(completions) == len(kinds)


@pytest.fixture
def jedi_cache(tmp_path, monkeypatch):
    """jedi's parses on disk in a folder of the test's own, and none in memory, as in a new process."""
    folder = tmp_path / "jedi-cache"
    monkeypatch.setattr(jedi.settings, "cache_directory", str(folder))
    parso.cache.parser_cache.clear()
    yield folder
    parso.cache.parser_cache.clear()


def stored_parses(folder):
    return sorted(folder.rglob("*.pkl"))


@pytest.mark.parametrize("damage", [
    lambda data: data[:len(data) // 2],  # a process ended while writing it
    lambda data: b"",
    lambda data: b"not a pickle at all",
])
def test_a_damaged_stored_parse_is_parsed_anew(jedi_cache, damage):
    assert "print" in candidates("pri")
    stored = stored_parses(jedi_cache)
    assert stored
    whole = {path: path.read_bytes() for path in stored}
    for path in stored:
        path.write_bytes(damage(whole[path]))
    parso.cache.parser_cache.clear()  # a later run reads them from disk
    assert candidates("pri")["print"] == ("nt()", "function")
    assert [len(path.read_bytes()) for path in stored_parses(jedi_cache)] == [len(whole[path]) for path in stored]


def test_a_parse_whose_writing_fails_halfway_leaves_no_partial_file(jedi_cache, tmp_path, monkeypatch):
    (tmp_path / "helper.py").write_text("def greet():\n    pass\n")
    main = str(tmp_path / "main.py")
    assert "greet" in candidates_at("import helper\nhelper.gr", main)
    (stored,) = [p for p in stored_parses(jedi_cache) if p.stat().st_size < 10000]
    before = stored.read_bytes()

    # The helper changes, and the disk fills up while its new parse is written.
    (tmp_path / "helper.py").write_text("def greet():\n    pass\n\ndef grow():\n    pass\n")
    os.utime(tmp_path / "helper.py", (stored.stat().st_mtime + 10,) * 2)
    real_dump = pickle.dump

    def dump_until_full(item, file, *args):
        real_dump(item, file, *args)
        file.truncate(8)
        raise OSError(28, "No space left on device")
    monkeypatch.setattr(pickle, "dump", dump_until_full)
    parso.cache.parser_cache.clear()
    candidates_at("import helper\nhelper.gr", main)
    assert stored.read_bytes() == before
    assert [p.name for p in jedi_cache.rglob("*") if p.is_file() and p.suffix != ".pkl"] == ["PARSO-CACHE-LOCK"]

    monkeypatch.setattr(pickle, "dump", real_dump)
    parso.cache.parser_cache.clear()
    assert {"greet", "grow"} <= set(candidates_at("import helper\nhelper.gr", main))


def test_completion_request_answers_the_screen(bridge_calls):
    suggestForCode(SCREEN, "import o", "/nowhere/a.py")
    calls = bridge_calls.wait_for(
        lambda calls: any(s == "suggestForCode:suggestions:completions:typenames:" for s, a in calls))
    (screen, names, completions, kinds), = [a for s, a in calls if s.startswith("suggestForCode")]
    assert screen == SCREEN and "os" in names
    assert completions[names.index("os")] == "s" and kinds[names.index("os")] == "module"


def test_jedi_that_takes_too_long_gives_empty_answers_until_it_ends(monkeypatch):
    release = threading.Event()
    monkeypatch.setattr(completion, "TIMEOUT", 0.2)
    monkeypatch.setattr(completion, "complete", lambda source, path=None: release.wait() and (["x"], ["x"], ["k"]))
    assert completion.complete_in_time("pri") == ([], [], [])
    # While that call still runs, no second one piles up behind it.
    assert completion.complete_in_time("pri") == ([], [], [])
    release.set()
    completion._stuck.join(5)
    assert completion.complete_in_time("pri") == (["x"], ["x"], ["k"])


def test_a_failing_jedi_answers_the_screen_with_empty_lists(bridge_calls, monkeypatch):
    def failing(*args, **kwargs):
        raise RuntimeError("jedi broke")
    monkeypatch.setattr("jedi.Script", failing)
    suggestForCode(SCREEN, "pri", "/nowhere/a.py")
    calls = bridge_calls.wait_for(
        lambda calls: any(s == "suggestForCode:suggestions:completions:typenames:" for s, a in calls))
    assert [a for s, a in calls if s.startswith("suggestForCode")] == [(SCREEN, [], [], [])]


def tool(bridge_calls, word, path):
    command.run_command(word, path, SCREEN)
    return bridge_calls.wait_for(stopped(SCREEN))


def test_black_formats_the_file_in_place(bridge_calls, tmp_path):
    path = tmp_path / "ugly.py"
    path.write_text("x = {  'a':37,'b':42,\n'c':927}\ndef f(a,b):\n  return a+b\n")
    calls = tool(bridge_calls, "black", str(path))
    assert path.read_text() == 'x = {"a": 37, "b": 42, "c": 927}\n\n\ndef f(a, b):\n    return a + b\n'
    assert [s for s, a in calls] == ["reLoadFile:", "setScriptStatus:status:"]
    assert os.listdir(tmp_path) == ["ugly.py"]


def test_black_keeps_a_file_it_cannot_parse(bridge_calls, tmp_path):
    path = tmp_path / "broken.py"
    path.write_text("def f(:\n  pass\n")
    calls = tool(bridge_calls, "black", str(path))
    assert path.read_text() == "def f(:\n  pass\n"
    assert "Cannot parse" in texts(calls, SCREEN, ("print_error:hash:",))
    assert calls[-1] == ("setScriptStatus:status:", (SCREEN, False))
    assert os.listdir(tmp_path) == ["broken.py"]


def test_2to3_converts_in_place_without_backup(bridge_calls, tmp_path):
    path = tmp_path / "old.py"
    path.write_bytes(b"# -*- coding: latin-1 -*-\nprint 'caf\xe9'\nd = {}\nif d.has_key('a'): pass\r\n")
    calls = tool(bridge_calls, "2to3", str(path))
    assert path.read_bytes() == b"# -*- coding: latin-1 -*-\nprint('caf\xe9')\nd = {}\nif 'a' in d: pass\r\n"
    assert [s for s, a in calls] == ["reLoadFile:", "setScriptStatus:status:"]
    assert os.listdir(tmp_path) == ["old.py"]


def test_2to3_reports_what_it_cannot_parse(bridge_calls, tmp_path):
    path = tmp_path / "bad.py"
    path.write_text("print 'a\n")
    calls = tool(bridge_calls, "2to3", str(path))
    assert path.read_text() == "print 'a\n"
    assert texts(calls, SCREEN, ("print_error:hash:",))
    assert os.listdir(tmp_path) == ["bad.py"]


def test_unknown_command_is_an_error_then_stopped(bridge_calls, tmp_path):
    calls = tool(bridge_calls, "lint", str(tmp_path / "a.py"))
    assert "lint" in texts(calls, SCREEN, ("print_error:hash:",))
    assert [s for s, a in calls] == ["print_error:hash:", "setScriptStatus:status:"]


@pytest.mark.parametrize("word, source", [("black", "x=1\n"), ("2to3", "print 'a'\n")])
def test_a_tool_leaves_a_read_only_file_alone(bridge_calls, tmp_path, word, source):
    path = tmp_path / "locked.py"
    path.write_text(source)
    path.chmod(0o444)
    calls = tool(bridge_calls, word, str(path))
    assert path.read_text() == source
    assert oct(path.stat().st_mode & 0o777) == oct(0o444)
    assert "read-only" in texts(calls, SCREEN, ("print_error:hash:",))
    assert [s for s, a in calls] == ["print_error:hash:", "setScriptStatus:status:"]
    assert os.listdir(tmp_path) == ["locked.py"]
