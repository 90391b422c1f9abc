"""The interactive loop: takes each request from the app's mailbox and executes it, for ever."""
import sys
import threading
import time
import traceback

import kitruntime

_PyInterface = kitruntime.lookUpClass("_TtC8Tidewell11PyInterface")

# Poll briskly for a while after a request (answers to input() and stops follow runs closely), then
# settle to a pace that still picks a request up within about 10 ms without keeping a core busy.
BRISK_POLL = 0.002
IDLE_POLL = 0.01
BRISK_PERIOD = 2.0


def _take_request():
    request = _PyInterface.send("userInput")
    if request is None:
        return None
    _PyInterface.send("setUserInput:", None)
    return request


def _execute(request, namespace):
    try:
        exec(compile(request, "<request>", "exec"), namespace)
    except BaseException:
        sys.__stderr__.write("Request failed: %r\n" % (request[:200],))
        traceback.print_exc(file=sys.__stderr__)


def main():
    threading.current_thread()._ferncliff_run = None
    namespace = {"__name__": "__tidewell_requests__", "__builtins__": __builtins__}
    last_request = time.monotonic()
    while True:
        try:
            request = _take_request()
        except Exception:
            traceback.print_exc(file=sys.__stderr__)
            request = None
        if request is not None:
            _execute(request, namespace)
            last_request = time.monotonic()
            continue
        idle = time.monotonic() - last_request
        time.sleep(BRISK_POLL if idle < BRISK_PERIOD else IDLE_POLL)


main()
