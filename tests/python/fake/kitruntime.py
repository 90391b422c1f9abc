"""A stand-in for the app's object runtime: records every class message sent to PyInterface."""
import threading

CLASS_NAME = "_TtC8Tidewell11PyInterface"


class Color:
    def __init__(self, red, green, blue, alpha=1.0):
        self.red, self.green, self.blue, self.alpha = red, green, blue, alpha


class PyInterface:
    cond = threading.Condition()
    calls = []
    mailbox = None
    on_alert = None  # called with (screen, prompt) after showAlert:prompt: is recorded
    listener = None  # called with (selector, args) for every call that addresses a screen

    @classmethod
    def reset(cls):
        with cls.cond:
            cls.calls = []
            cls.mailbox = None
            cls.on_alert = None

    @classmethod
    def send(cls, selector, *args):
        with cls.cond:
            if selector == "userInput":
                return cls.mailbox
            if selector == "setUserInput:":
                cls.mailbox = args[0]
                return None
            cls.calls.append((selector, args))
            cls.cond.notify_all()
            on_alert = cls.on_alert
            if cls.listener is not None:
                cls.listener(selector, args)
        if selector == "showAlert:prompt:" and on_alert is not None:
            on_alert(*args)
        return None

    @classmethod
    def wait_for(cls, predicate, timeout=30.0):
        """Waits until predicate(calls) holds; returns a copy of the calls."""
        with cls.cond:
            if not cls.cond.wait_for(lambda: predicate(cls.calls), timeout):
                raise AssertionError("timed out; calls so far: %r" % (cls.calls[-20:],))
            return list(cls.calls)


def lookUpClass(name):
    if name != CLASS_NAME:
        raise LookupError(name)
    return PyInterface
