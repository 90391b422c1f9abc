import threading
import time

import pytest

from ferncliff import output
from ferncliff.output import ERROR, IMAGE, INFO, WARNING, OutputSink, merge


@pytest.mark.parametrize("items, calls", [
    ([b"a\n", b"b\n"], [(INFO, "a\nb\n")]),
    ([b"a", "oops\n", b"b"], [(INFO, "a"), (ERROR, "oops\n"), (INFO, "b")]),
    (["e1", "e2"], [(ERROR, "e1e2")]),
    ([b"x", (WARNING, "w\n"), (WARNING, "v\n"), b"y"], [(INFO, "x"), (WARNING, "w\nv\n"), (INFO, "y")]),
    ([(IMAGE, "/a.png"), (IMAGE, "/b.png")], [(IMAGE, "/a.png"), (IMAGE, "/b.png")]),
    ([b"\xc3", b"\xa9!"], [(INFO, "\u00e9!")]),       # one character split over two chunks
    (["bad \ud800\n"], [(ERROR, "bad \\ud800\n")]),  # a lone surrogate cannot cross the bridge
    ([b"", ""], []),
    # a lone carriage return begins a call: what was written before it never shares that call
    ([b"Start\n\r0%", b"\r50%\r100%\n", b"done\n"],
     [(INFO, "Start\n"), (INFO, "\r0%"), (INFO, "\r50%"), (INFO, "\r100%\ndone\n")]),
    (["before\n", "\r|#  |", "\r|## |\n"], [(ERROR, "before\n"), (ERROR, "\r|#  |"), (ERROR, "\r|## |\n")]),
    ([b"50%\r", b"\n", b"a\r\nb\r\n"], [(INFO, "50%\r\na\r\nb\r\n")]),  # CR LF pairs are line breaks
    ([b"x", "\r1", b"y"], [(INFO, "x"), (ERROR, "\r1"), (INFO, "y")]),
])
def test_merge_keeps_order_and_joins_neighbours(items, calls):
    assert merge(items) == calls


def test_merge_splits_long_runs_at_the_limit():
    calls = merge([b"aaaa", b"bbbb", b"cc"], limit=8)
    assert calls == [(INFO, "aaaabbbbcc")]  # one byte run decodes as one text
    calls = merge(["aaaa", "bbbb", "cc"], limit=8)
    assert calls == [(ERROR, "aaaabbbb"), (ERROR, "cc")]


def joined(calls):
    """Neighbouring calls of one kind as one, so that chunking does not matter."""
    result = []
    for selector, value in calls:
        if result and result[-1][0] == selector:
            result[-1][1] += value
        else:
            result.append([selector, value])
    return result


class Recorder:
    def __init__(self):
        self.calls = []
        self.lock = threading.Lock()

    def __call__(self, selector, value):
        with self.lock:
            self.calls.append((selector, value))


def test_interleaved_stdout_and_stderr_arrive_in_written_order():
    recorder = Recorder()
    sink = OutputSink(recorder)
    expected = []
    for i in range(2000):
        sink.stdout.write("out %d\n" % i)
        expected.append((INFO, "out %d\n" % i))
        if i % 100 == 0:
            sink.stderr.write("err %d\n" % i)
            expected.append((ERROR, "err %d\n" % i))
    sink.close()
    assert joined(recorder.calls) == joined(expected)
    assert len(recorder.calls) < 100  # coalesced, not one call per write


def test_large_output_is_complete_and_sent_in_few_calls():
    recorder = Recorder()
    sink = OutputSink(recorder)
    for i in range(200000):
        print(i, file=sink.stdout)
    sink.close()
    text = "".join(v for s, v in recorder.calls)
    assert text == "".join("%d\n" % i for i in range(200000))
    assert len(recorder.calls) < 200


def test_output_is_sent_after_a_short_delay_without_an_explicit_flush():
    recorder = Recorder()
    sink = OutputSink(recorder)
    sink.stdout.write("partial line")
    deadline = time.monotonic() + 10
    while not recorder.calls and time.monotonic() < deadline:
        time.sleep(0.01)
    assert recorder.calls == [(INFO, "partial line")]
    sink.close()


def test_writes_from_several_threads_are_all_delivered():
    recorder = Recorder()
    sink = OutputSink(recorder)

    def writer(n):
        for i in range(5000):
            sink.stdout.write("%d:%d\n" % (n, i))

    threads = [threading.Thread(target=writer, args=(n,)) for n in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    sink.close()
    lines = "".join(v for s, v in recorder.calls).splitlines()
    assert len(lines) == 20000
    for n in range(4):
        mine = [line for line in lines if line.startswith("%d:" % n)]
        assert mine == ["%d:%d" % (n, i) for i in range(5000)]


def test_stderr_rejects_bytes_like_a_text_stream():
    sink = OutputSink(Recorder())
    with pytest.raises(TypeError):
        sink.stderr.write(b"x")
    sink.close()


def test_a_character_whose_bytes_are_written_apart_arrives_whole():
    recorder = Recorder()
    sink = OutputSink(recorder)
    data = "€uro ünïcödé 中文 😀".encode()
    for i in range(len(data)):
        sink.stdout.buffer.write(data[i:i + 1])
        sink.stdout.buffer.flush()
        sink.drain()  # each byte in a bridge call of its own, as with a slow writer
    sink.stdout.buffer.write(b"cut \xe2\x82")  # left unfinished at the end
    sink.close()
    assert "".join(v for s, v in recorder.calls) == "€uro ünïcödé 中文 😀cut \ufffd"
