# Start-up of the app's Python side, run on the interpreter thread. The app puts the path of the
# interactive loop in place of the marker below; this file holds no other formatting directive.
import os
import site
import sys
import threading
import types

_loop = r"""%@"""
if not os.path.isfile(_loop):
    _loop = os.path.join(os.environ.get("PYTHONHOME", ""), "REPL.py")


def _documents_folder():
    home = os.environ.get("TIDEWELL_HOME")
    if not home:
        data = os.environ.get("XDG_DATA_HOME") or os.path.join(os.path.expanduser("~"), ".local", "share")
        home = os.path.join(data, "Tidewell")
    return os.path.join(home, "Documents")


# The user's own modules and packages, after everything of the app.
site.addsitedir(os.path.join(_documents_folder(), "site-packages"))

import ferncliff.interpreter  # noqa: E402
ferncliff.interpreter.install()

import ferncliff.standard_library  # noqa: E402
ferncliff.standard_library.install()

import ferncliff.Console  # noqa: E402  (installs the per-run streams and hooks)
import ferncliff.Completion  # noqa: E402

threading.current_thread()._ferncliff_run = None
ferncliff.Completion.warm_up()


def _run_as_main(path):
    """Runs the file as the program's __main__ module, as `python3 path` would (runpy, which does the
    same, costs more to import than the loop itself)."""
    module = types.ModuleType("__main__")
    module.__file__ = path
    sys.modules["__main__"] = module
    sys.argv[0] = path
    with open(path, "rb") as file:
        code = compile(file.read(), path, "exec")
    exec(code, module.__dict__)


_run_as_main(_loop)
