// Stand-ins for initialisers that the app links in from the packages' static libraries: numpy's core,
// lxml's etree and MarkupSafe's speedups.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

namespace {

PyObject* makeModule(PyModuleDef* definition)
{
    PyObject* module = PyModule_Create(definition);
    if (module)
        PyModule_AddStringConstant(module, "origin", definition->m_name);
    return module;
}

PyModuleDef multiarray = {PyModuleDef_HEAD_INIT, "linked-in multiarray", nullptr, -1, nullptr, nullptr, nullptr, nullptr, nullptr};
PyModuleDef etree = {PyModuleDef_HEAD_INIT, "linked-in etree", nullptr, -1, nullptr, nullptr, nullptr, nullptr, nullptr};
PyModuleDef speedups = {PyModuleDef_HEAD_INIT, "linked-in speedups", nullptr, -1, nullptr, nullptr, nullptr, nullptr, nullptr};

} // namespace

extern "C" __attribute__((visibility("default"), used)) PyObject* PyInit__multiarray_umath()
{
    return makeModule(&multiarray);
}

extern "C" __attribute__((visibility("default"), used)) PyObject* PyInit_etree()
{
    return makeModule(&etree);
}

extern "C" __attribute__((visibility("default"), used)) PyObject* PyInit__speedups()
{
    return makeModule(&speedups);
}
