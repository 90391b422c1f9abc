"""The interactive loop: takes each request from the app's mailbox and executes it, for ever.
Failures are reported with modules loaded when one happens, so that start-up need not load them."""
import sys
import threading
import time

import kitruntime

_PyInterface = kitruntime.lookUpClass("_TtC8Tidewell11PyInterface")

# Poll briskly for a while after a request (answers to input() and stops follow runs closely), then
# settle to a pace that still picks a request up within about 10 ms without keeping a core busy.
BRISK_POLL = 0.002
IDLE_POLL = 0.01
BRISK_PERIOD = 2.0


def _log_failure(what):
    """Writes the failure to the process's standard error; nothing here may end the loop."""
    try:
        import traceback
        stream = sys.__stderr__
        if stream is not None:
            stream.write(what + "\n" + traceback.format_exc())
            stream.flush()
    except BaseException:
        pass


def _take_request():
    request = _PyInterface.send("userInput")
    if request is None:
        return None
    _PyInterface.send("setUserInput:", None)
    return request


# Every request but completion names its screen last: "...,H)" or "...(H)".
_SCREEN_AT_END = r"[(,]\s*(-?\d+)\s*\)\s*$"


def _answer_failure(request, error):
    """Tells the requesting screen that its request failed, with a stopped status, so that it does not
    wait for an answer that will never come. A completion request fails quietly."""
    import re
    import traceback
    match = re.search(_SCREEN_AT_END, request)
    if match is None or request.startswith("from ferncliff.Completion"):
        return
    screen = int(match.group(1))
    from ferncliff import bridge, runs
    text = "".join(traceback.format_exception_only(type(error), error)).rstrip("\n")
    bridge.send("print_error:hash:", "The request could not be carried out: " + text + "\n", screen)
    run = runs.for_screen(screen)
    if run is not None:
        run.stop()  # it reports stopped once it has ended
    else:
        bridge.send("setScriptStatus:status:", screen, False)


def _execute(request, namespace):
    try:
        exec(compile(request, "<request>", "exec"), namespace)
    except BaseException as error:
        _log_failure("Request failed: %r" % (request[:200],))
        try:
            _answer_failure(request, error)
        except BaseException:
            _log_failure("The failed request could not be answered")


def main():
    threading.current_thread()._ferncliff_run = None
    namespace = {"__name__": "__tidewell_requests__", "__builtins__": __builtins__}
    last_request = time.monotonic()
    while True:
        try:
            request = _take_request()
            if request is not None:
                _execute(request, namespace)
                last_request = time.monotonic()
                continue
            idle = time.monotonic() - last_request
            time.sleep(BRISK_POLL if idle < BRISK_PERIOD else IDLE_POLL)
        except BaseException:
            _log_failure("The interactive loop could not read the mailbox")
            time.sleep(IDLE_POLL)


main()
