/*
 * Five functions with the shapes of Python C-API calls are declared here by hand and run on real
 * Python objects, to check their results, their errors and who owns the returned references.
 * PY_SSIZE_T_CLEAN has to be defined before Python.h is included.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <gtest/gtest.h>
#include <string>

extern "C" {
PyObject* MyUnicode_AsLatin1String(PyObject*);
PyObject* MySequence_Repeat(PyObject*, Py_ssize_t);
PyObject* MySequence_InPlaceRepeat(PyObject*, Py_ssize_t);
PyObject* _MyDict_Pop(PyObject*, PyObject*, PyObject*);
int MyObject_AsReadBuffer(PyObject*, const void**, Py_ssize_t*);
}

namespace {

// The interpreter is started by the environment of ModuleRegistrationTest.cpp.

TEST(Forwarders, ReadBufferComesFromTheBufferProtocol)
{
    // The zero byte inside shows that the length comes from the object: counting up to the first
    // zero would give 3, not 5.
    PyObject* bytes = PyBytes_FromStringAndSize("abc\0d", 5);
    const void* buffer = nullptr;
    Py_ssize_t length = -1;
    ASSERT_EQ(MyObject_AsReadBuffer(bytes, &buffer, &length), 0);
    EXPECT_EQ(length, 5);
    // The buffer points into the bytes object, so it is compared before that object is released.
    EXPECT_EQ(std::string(static_cast<const char*>(buffer), length), std::string("abc\0d", 5));
    Py_DECREF(bytes);

    PyObject* number = PyLong_FromLong(7);
    EXPECT_EQ(MyObject_AsReadBuffer(number, &buffer, &length), -1);
    EXPECT_TRUE(PyErr_ExceptionMatches(PyExc_TypeError));
    // The expected exception is cleared, or it would still be pending during the calls that
    // follow.
    PyErr_Clear();
    Py_DECREF(number);
}

TEST(Forwarders, PassArgumentsOnUnchanged)
{
    PyObject* text = PyUnicode_FromString("caf\xc3\xa9");
    PyObject* latin1 = MyUnicode_AsLatin1String(text);
    ASSERT_NE(latin1, nullptr);
    // The é takes two bytes in UTF-8, c3 a9, and one in Latin-1, e9.
    EXPECT_EQ(std::string(PyBytes_AsString(latin1)), "caf\xe9");
    Py_DECREF(latin1);

    PyObject* twice = MySequence_Repeat(text, 2);
    EXPECT_STREQ(PyUnicode_AsUTF8(twice), "caf\xc3\xa9" "caf\xc3\xa9");
    Py_DECREF(twice);
    Py_DECREF(text);

    PyObject* list = Py_BuildValue("[i]", 1);
    PyObject* same = MySequence_InPlaceRepeat(list, 3);
    // The list itself comes back with a new reference, so both pointers are released below.
    EXPECT_EQ(same, list);
    EXPECT_EQ(PyList_Size(list), 3);
    Py_DECREF(same);
    Py_DECREF(list);

    PyObject* dict = Py_BuildValue("{s:i}", "k", 5);
    PyObject* key = PyUnicode_FromString("k");
    PyObject* popped = _MyDict_Pop(dict, key, Py_None);
    EXPECT_EQ(PyLong_AsLong(popped), 5);
    EXPECT_EQ(PyDict_Size(dict), 0);
    // The key is gone by now, so the default comes back, again as a reference the caller must
    // release.
    PyObject* fallback = _MyDict_Pop(dict, key, Py_None);
    EXPECT_EQ(fallback, Py_None);
    Py_DECREF(fallback);
    Py_DECREF(popped);
    Py_DECREF(key);
    Py_DECREF(dict);
}

} // namespace
