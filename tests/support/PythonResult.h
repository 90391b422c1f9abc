#pragma once
// Runs Python code in the embedded interpreter (which the caller has started, holding the GIL) and
// reads back what it left in `result`.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <string>

namespace pythontest {

// Runs `code` in fresh globals and returns repr(result), or "raised <ExceptionName>" when it raised.
inline std::string reprOfResult(const std::string& code)
{
    PyObject* globals = PyDict_New();
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyObject* done = PyRun_String(code.c_str(), Py_file_input, globals, globals);
    std::string outcome;
    if (!done) {
        PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
        PyErr_Fetch(&type, &value, &traceback);
        outcome = std::string("raised ") + reinterpret_cast<PyTypeObject*>(type)->tp_name;
        Py_XDECREF(type);
        Py_XDECREF(value);
        Py_XDECREF(traceback);
    } else {
        PyObject* result = PyDict_GetItemString(globals, "result");
        PyObject* text = result ? PyObject_Repr(result) : nullptr;
        outcome = text ? PyUnicode_AsUTF8(text) : "<no result>";
        Py_XDECREF(text);
        Py_DECREF(done);
    }
    Py_DECREF(globals);
    return outcome;
}

} // namespace pythontest
