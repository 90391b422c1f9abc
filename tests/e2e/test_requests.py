"""Requests whose texts hold awkward characters, through the app's quoting, mailbox and loop."""
import json


def test_a_script_whose_path_holds_a_line_break_and_a_return_runs(runner, write):
    path = write("two\nlines\rfolder/it's.py", "print('ran', __file__.count('\\n'), __file__.count('\\r'))\n")
    result = runner(path)
    assert result.returncode == 0, result.stderr
    assert result.text() == "ran 1 1\n"
    assert result.statuses() == [True, False]


def test_a_pasted_two_line_answer_arrives_whole(runner, write):
    path = write("ask.py", "print(repr(input('paste: ')))\n")
    answer = "first line\nsecond\tline \\ 'quoted'\r\x07"
    result = runner(path, "--json-answers", answers=[json.dumps(answer)])
    assert result.returncode == 0, result.stderr
    assert result.text().endswith(repr(answer) + "\n")
    assert result.text("print_error:hash:") == ""
    assert result.statuses() == [True, False]
