#pragma once
#include <string>

// The test program's interpreter, started once with PyInterface and kitruntime registered, its lock
// released by the main thread as in the app.
void ensureInterpreter();

// Runs `code` on a new thread under its own thread state while the main thread keeps its event loop
// going; returns once the thread is done: "ok", or the text of the exception it raised. The code sees
// `bridge`, the PyInterface class.
std::string runPythonOnThread(const std::string& code);
