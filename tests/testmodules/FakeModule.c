/* A tiny extension module for the loader's tests. Built once per test entry: SHORT_NAME names its
   entry point (PyInit_<SHORT_NAME>) and ORIGIN is the text of its "origin" attribute. Without
   SHORT_NAME it has no entry point and only marks, when loaded, that its load-time code ran. */
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <stdlib.h>

#define JOIN(a, b) a##b
#define ENTRY(name) JOIN(PyInit_, name)

#ifdef SHORT_NAME
static struct PyModuleDef definition = {PyModuleDef_HEAD_INIT, ORIGIN, NULL, -1, NULL, NULL, NULL, NULL, NULL};

PyMODINIT_FUNC ENTRY(SHORT_NAME)(void)
{
    PyObject* module = PyModule_Create(&definition);
    if (module && PyModule_AddStringConstant(module, "origin", ORIGIN) < 0) {
        Py_DECREF(module);
        return NULL;
    }
    return module;
}
#else
__attribute__((constructor)) static void markLoaded(void)
{
    setenv("TIDEWELL_TEST_LOADED_" ORIGIN_WORD, "1", 1);
}
#endif
