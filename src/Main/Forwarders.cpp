// Interpreter functions that module libraries built against an older interpreter resolve by these
// names from the executable. Each passes its arguments on unchanged. Nothing in the app calls them.
#include <Python.h>

#include <cstdarg>

#define TIDEWELL_EXPORT extern "C" __attribute__((visibility("default"), used))

TIDEWELL_EXPORT PyObject* MyUnicode_AsLatin1String(PyObject* text)
{
    return PyUnicode_AsLatin1String(text);
}

TIDEWELL_EXPORT int MyArg_VaParseTupleAndKeywords(PyObject* arguments, PyObject* keywords, const char* format,
                                                  char** keywordList, va_list values)
{
    return PyArg_VaParseTupleAndKeywords(arguments, keywords, format, keywordList, values);
}

TIDEWELL_EXPORT PyObject* MySequence_InPlaceRepeat(PyObject* sequence, Py_ssize_t count)
{
    return PySequence_InPlaceRepeat(sequence, count);
}

TIDEWELL_EXPORT PyObject* MySequence_Repeat(PyObject* sequence, Py_ssize_t count)
{
    return PySequence_Repeat(sequence, count);
}

TIDEWELL_EXPORT PyObject* _MyDict_Pop(PyObject* dictionary, PyObject* key, PyObject* defaultValue)
{
    return _PyDict_Pop(dictionary, key, defaultValue);
}

// The interpreter no longer has PyObject_AsReadBuffer; the same answer comes from the buffer protocol:
// a simple contiguous view whose address and length are handed out, and then released. As before, the
// address stays valid while the object lives and its buffer is not resized.
TIDEWELL_EXPORT int MyObject_AsReadBuffer(PyObject* object, const void** buffer, Py_ssize_t* length)
{
    if (!object || !buffer || !length) {
        PyErr_BadInternalCall();
        return -1;
    }
    Py_buffer view;
    if (PyObject_GetBuffer(object, &view, PyBUF_SIMPLE) != 0)
        return -1;
    *buffer = view.buf;
    *length = view.len;
    PyBuffer_Release(&view);
    return 0;
}
