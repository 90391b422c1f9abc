"""Runs the start-up template and the interactive loop as the app does, on a thread of their own, with
the recording bridge. Requests come on stdin as JSON strings, one a line, and go into the mailbox; every
bridge call that addresses a screen is printed as a JSON line {"selector": ..., "args": [...]}."""
import json
import os
import sys
import threading

import kitruntime

HERE = os.path.dirname(os.path.abspath(__file__))
BUNDLE = os.path.join(os.path.dirname(os.path.dirname(HERE)), "bundle")
out = sys.stdout
lock = threading.Lock()


def listen(selector, args):
    with lock:
        out.write(json.dumps({"selector": selector, "args": list(args)}) + "\n")
        out.flush()


def main():
    kitruntime.PyInterface.listener = listen
    with open(os.path.join(BUNDLE, "PyStart.py"), encoding="utf-8") as file:
        template = file.read()
    source = template.replace("%@", os.path.join(BUNDLE, "REPL.py")).replace("%%", "%")
    threading.Thread(target=exec, args=(source, {"__name__": "__main__"}), daemon=True).start()
    for line in sys.stdin:
        request = json.loads(line)
        with kitruntime.PyInterface.cond:
            kitruntime.PyInterface.mailbox = request


main()
