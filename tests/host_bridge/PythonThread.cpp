/*
 * Keeps one embedded interpreter for the whole test process and runs Python source on short-lived
 * threads. runPythonOnThread makes sure the interpreter is up, then starts a worker that takes the
 * interpreter lock, runs the code and leaves the outcome in a local string, while the calling
 * thread serves events until the worker is done.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "PythonThread.h"

#include "Platform/Runtime/RuntimePythonModule.h"
#include "Python/PyInterface.h"

#include <QTest>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

void ensureInterpreter()
{
    static const bool started = [] {
        kit::registerRuntimePythonModule();
        PyInterface::registerWithRuntime();
        Py_InitializeEx(0);
        // After start-up this thread holds the interpreter lock. Without giving it up here,
        // PyGILState_Ensure on a worker would wait forever.
        PyEval_SaveThread();
        return true;
    }();
    (void)started;
}

std::string runPythonOnThread(const std::string& code)
{
    ensureInterpreter();
    std::string outcome;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        const PyGILState_STATE state = PyGILState_Ensure();
        // A new dictionary for each run keeps names set by one piece of code out of the next.
        PyObject* globals = PyDict_New();
        PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
        const std::string prelude = "import kitruntime\nbridge = kitruntime.lookUpClass('_TtC8Tidewell11PyInterface')\n";
        PyObject* result = PyRun_String((prelude + code).c_str(), Py_file_input, globals, globals);
        if (result) {
            outcome = "ok";
            Py_DECREF(result);
        } else {
            PyObject *type, *value, *traceback;
            PyErr_Fetch(&type, &value, &traceback);
            PyObject* text = value ? PyObject_Str(value) : nullptr;
            outcome = std::string(reinterpret_cast<PyTypeObject*>(type)->tp_name) + ": "
                + (text ? PyUnicode_AsUTF8(text) : "");
            Py_XDECREF(text);
            Py_XDECREF(type);
            Py_XDECREF(value);
            Py_XDECREF(traceback);
        }
        Py_DECREF(globals);
        PyGILState_Release(state);
        done = true;
    });
    // showAlert:prompt: waits for the main queue, so the main thread must keep serving it.
    if (!QTest::qWaitFor([&] { return done.load(); }, 60000))
        ADD_FAILURE() << "the Python code had not ended after 60 s:\n" << code;
    // The worker writes to local variables of this function, so it must have ended before they go
    // away, even after a timeout.
    worker.join();
    return outcome;
}
