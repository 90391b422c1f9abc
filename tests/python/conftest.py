import os
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(HERE, "fake"))
sys.path.insert(0, os.path.join(SOURCE, "bundle", "site-packages1"))

import kitruntime  # noqa: E402


@pytest.fixture
def bridge_calls():
    kitruntime.PyInterface.reset()
    yield kitruntime.PyInterface
    kitruntime.PyInterface.reset()


def stopped(screen):
    return lambda calls: ("setScriptStatus:status:", (screen, False)) in calls


def texts(calls, screen, selectors=("print_info:hash:",)):
    return "".join(args[0] for selector, args in calls if selector in selectors and args[1] == screen)
