// Python.h comes first: Qt's "slots" keyword would otherwise clash with a field of its type specs.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <structmember.h>

#include "Platform/Runtime/RuntimePythonModule.h"

#include "Platform/Runtime/Runtime.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string>

namespace {

struct ColorObject {
    PyObject_HEAD
    double red;
    double green;
    double blue;
    double alpha;
};

// A Python handle on a registered class. The pointer is not owned: registered classes are never
// removed, so a handle can outlive its lookup and needs no cleanup of its own.
struct ClassObject {
    PyObject_HEAD
    kit::RuntimeClass* runtimeClass;
};

// Both are filled in by initModule() and keep their reference from then on. The conversions below
// read colorType, so they work only after the module has been initialised.
PyTypeObject* colorType = nullptr;
PyTypeObject* classType = nullptr;

// ---- kitruntime.Color ----

PyObject* colorNew(PyTypeObject* type, PyObject* args, PyObject* keywords)
{
    static const char* names[] = {"red", "green", "blue", "alpha", nullptr};
    double red = 0, green = 0, blue = 0, alpha = 1.0;
    // The fourth number is optional; when it is left out, alpha keeps the 1.0 set above.
    if (!PyArg_ParseTupleAndKeywords(args, keywords, "ddd|d:Color", const_cast<char**>(names), &red, &green,
                                     &blue, &alpha))
        return nullptr;
    auto* self = reinterpret_cast<ColorObject*>(type->tp_alloc(type, 0));
    if (!self)
        return nullptr;
    self->red = red;
    self->green = green;
    self->blue = blue;
    self->alpha = alpha;
    return reinterpret_cast<PyObject*>(self);
}

PyObject* colorRepr(PyObject* object)
{
    const auto* self = reinterpret_cast<ColorObject*>(object);
    const std::string text = "Color(red=" + std::to_string(self->red) + ", green=" + std::to_string(self->green)
        + ", blue=" + std::to_string(self->blue) + ", alpha=" + std::to_string(self->alpha) + ")";
    return PyUnicode_FromString(text.c_str());
}

PyObject* colorCompare(PyObject* a, PyObject* b, int op)
{
    // NotImplemented hands the decision back to Python: == with another type then falls back to
    // identity, while < raises TypeError.
    if ((op != Py_EQ && op != Py_NE) || !PyObject_TypeCheck(b, colorType))
        Py_RETURN_NOTIMPLEMENTED;
    const auto* x = reinterpret_cast<ColorObject*>(a);
    const auto* y = reinterpret_cast<ColorObject*>(b);
    const bool equal = x->red == y->red && x->green == y->green && x->blue == y->blue && x->alpha == y->alpha;
    // Serves both operators: for two equal colours, == compares true with true and gives True, !=
    // compares true with false and gives False.
    return PyBool_FromLong(equal == (op == Py_EQ));
}

PyMemberDef colorMembers[] = {
    {"red", T_DOUBLE, offsetof(ColorObject, red), READONLY, "red component, 0 to 1"},
    {"green", T_DOUBLE, offsetof(ColorObject, green), READONLY, "green component, 0 to 1"},
    {"blue", T_DOUBLE, offsetof(ColorObject, blue), READONLY, "blue component, 0 to 1"},
    {"alpha", T_DOUBLE, offsetof(ColorObject, alpha), READONLY, "opacity, 0 to 1"},
    {nullptr, 0, 0, 0, nullptr},
};

// A type that defines comparison but no hash is unhashable in Python, so a Color cannot be a
// dictionary key or a set member.
PyType_Slot colorSlots[] = {
    {Py_tp_new, reinterpret_cast<void*>(colorNew)},
    {Py_tp_repr, reinterpret_cast<void*>(colorRepr)},
    {Py_tp_richcompare, reinterpret_cast<void*>(colorCompare)},
    {Py_tp_members, colorMembers},
    {Py_tp_doc, const_cast<char*>("Color(red, green, blue, alpha=1.0): an sRGB colour")},
    {0, nullptr},
};

// The default flags do not include the base-type flag, so Python code cannot subclass Color.
PyType_Spec colorSpec = {"kitruntime.Color", sizeof(ColorObject), 0, Py_TPFLAGS_DEFAULT, colorSlots};

// ---- conversions ----

bool fromText(PyObject* object, QVariant& out)
{
    // Texts of one byte or two a character are copied as they are: no UTF-8 form is made for them.
    // One that holds a surrogate cannot be encoded, and the UTF-8 path below raises for it.
    if (PyUnicode_READY(object) < 0)
        return false;
    const Py_ssize_t length = PyUnicode_GET_LENGTH(object);
    // This storage holds code points 0 to 255, which are exactly Latin-1, so each byte becomes one
    // QChar.
    if (PyUnicode_KIND(object) == PyUnicode_1BYTE_KIND) {
        out = QString::fromLatin1(reinterpret_cast<const char*>(PyUnicode_1BYTE_DATA(object)), length);
        return true;
    }
    if (PyUnicode_KIND(object) == PyUnicode_2BYTE_KIND) {
        const auto* units = reinterpret_cast<const char16_t*>(PyUnicode_2BYTE_DATA(object));
        if (std::none_of(units, units + length, [](char16_t unit) { return QChar::isSurrogate(unit); })) {
            out = QString(reinterpret_cast<const QChar*>(units), length);
            return true;
        }
    }
    // Reached by texts with characters beyond the 16-bit range, and by those with a surrogate. The
    // UTF-8 buffer belongs to the str object and must not be freed here.
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(object, &size);
    if (!utf8)
        return false;
    out = QString::fromUtf8(utf8, size);
    return true;
}

// Declared early because the conversions recurse: an element may be a list or dictionary, whose
// elements come back through here.
bool fromElement(PyObject* object, QVariant& out);

bool fromList(PyObject* object, QVariant& out)
{
    // For a list or tuple this is a new reference to the object itself, so it has to be released
    // on success and failure alike.
    PyObject* items = PySequence_Fast(object, "expected a sequence");
    if (!items)
        return false;
    QVariantList list;
    const Py_ssize_t count = PySequence_Fast_GET_SIZE(items);
    list.reserve(count);
    bool ok = true;
    for (Py_ssize_t i = 0; i < count && ok; ++i) {
        QVariant element;
        // The item is borrowed from the sequence, which stays alive until the release below. A
        // failed element ends the loop, and its placeholder goes with the discarded list, leaving
        // the output untouched.
        ok = fromElement(PySequence_Fast_GET_ITEM(items, i), element);
        list.push_back(element);
    }
    Py_DECREF(items);
    if (ok)
        out = list;
    return ok;
}

bool fromDict(PyObject* object, QVariant& out)
{
    QVariantMap map;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    Py_ssize_t position = 0;
    // Key and value are borrowed references, so the early returns have nothing to release.
    while (PyDict_Next(object, &position, &key, &value)) {
        if (!PyUnicode_Check(key)) {
            PyErr_Format(PyExc_TypeError, "dictionary keys must be str, not %s", Py_TYPE(key)->tp_name);
            return false;
        }
        QVariant name;
        QVariant element;
        if (!fromText(key, name) || !fromElement(value, element))
            return false;
        // QVariantMap sorts by key, so insertion order is lost: {"b": 1, "a": 2} arrives as a,
        // then b.
        map.insert(name.toString(), element);
    }
    out = map;
    return true;
}

// An '@' value: str, list, dict, Color or None.
bool fromObject(PyObject* object, QVariant& out)
{
    if (object == Py_None) {
        out = QVariant();
        return true;
    }
    if (PyUnicode_Check(object))
        return fromText(object, out);
    if (PyObject_TypeCheck(object, colorType)) {
        const auto* color = reinterpret_cast<ColorObject*>(object);
        out = QVariant::fromValue(kit::RuntimeColor{color->red, color->green, color->blue, color->alpha});
        return true;
    }
    if (PyList_Check(object) || PyTuple_Check(object) || PyDict_Check(object)) {
        // Counts nesting against Python's recursion limit, so a list that contains itself raises
        // RecursionError instead of exhausting the stack. Once entered, it has to be left again
        // whether or not the conversion succeeds.
        if (Py_EnterRecursiveCall(" while converting a runtime argument"))
            return false;
        const bool ok = PyDict_Check(object) ? fromDict(object, out) : fromList(object, out);
        Py_LeaveRecursiveCall();
        return ok;
    }
    // A bare int, bool or float passed for '@' also ends here; those are accepted only inside a
    // list or dictionary, where fromElement() handles them first.
    PyErr_Format(PyExc_TypeError, "expected str, list, dict, kitruntime.Color or None, not %s",
                 Py_TYPE(object)->tp_name);
    return false;
}

// An element of a list or dictionary: an '@' value, or a number or flag.
bool fromElement(PyObject* object, QVariant& out)
{
    // Has to come before the int test: Python's bool is a subclass of int, so True would otherwise
    // turn into the number 1.
    if (PyBool_Check(object)) {
        out = QVariant(object == Py_True);
        return true;
    }
    if (PyLong_Check(object)) {
        const long long value = PyLong_AsLongLong(object);
        // -1 is both a legal value and the error marker, so only a pending exception tells them
        // apart. An int outside 64 bits, such as 2**63, raises OverflowError.
        if (value == -1 && PyErr_Occurred())
            return false;
        out = QVariant(qint64(value));
        return true;
    }
    if (PyFloat_Check(object)) {
        out = QVariant(PyFloat_AsDouble(object));
        return true;
    }
    return fromObject(object, out);
}

// Converts one argument as its type code demands. It is stricter than fromElement(): the code
// fixes the type, and nothing is coerced between int, bool and float.
bool fromArgument(char type, PyObject* object, QVariant& out)
{
    switch (type) {
    case 'q': {
        // The bool test is needed because True passes as an int in Python and would be sent as 1.
        if (!PyLong_Check(object) || PyBool_Check(object)) {
            PyErr_Format(PyExc_TypeError, "expected int, not %s", Py_TYPE(object)->tp_name);
            return false;
        }
        const long long value = PyLong_AsLongLong(object);
        if (value == -1 && PyErr_Occurred())
            return false;
        out = QVariant(qint64(value));
        return true;
    }
    case 'B':
        if (!PyBool_Check(object)) {
            PyErr_Format(PyExc_TypeError, "expected bool, not %s", Py_TYPE(object)->tp_name);
            return false;
        }
        out = QVariant(object == Py_True);
        return true;
    // What remains is '@', since addClassMethod() admits no argument code besides '@', 'q' and
    // 'B'.
    default:
        return fromObject(object, out);
    }
}

// Returns a new reference, or null with a Python exception set. Lists and maps convert their
// contents through the same function.
PyObject* toPython(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        Py_RETURN_NONE;
    // A custom type's id is not a constant that a case label could use, so the colour is tested
    // before the switch.
    if (value.typeId() == qMetaTypeId<kit::RuntimeColor>()) {
        const auto color = value.value<kit::RuntimeColor>();
        auto* object = reinterpret_cast<ColorObject*>(colorType->tp_alloc(colorType, 0));
        if (!object)
            return nullptr;
        object->red = color.red;
        object->green = color.green;
        object->blue = color.blue;
        object->alpha = color.alpha;
        return reinterpret_cast<PyObject*>(object);
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return PyBool_FromLong(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        // These three types all fit a signed 64-bit value. An unsigned 64-bit one is not listed
        // and raises the TypeError at the end.
        return PyLong_FromLongLong(value.toLongLong());
    case QMetaType::Double:
        return PyFloat_FromDouble(value.toDouble());
    case QMetaType::QString: {
        const QByteArray utf8 = value.toString().toUtf8();
        return PyUnicode_FromStringAndSize(utf8.constData(), utf8.size());
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        const QVariantList items = value.toList();
        PyObject* list = PyList_New(items.size());
        if (!list)
            return nullptr;
        for (qsizetype i = 0; i < items.size(); ++i) {
            PyObject* item = toPython(items[i]);
            if (!item) {
                // Releasing the half-filled list also releases the items already stored in it; the
                // slots not yet filled are null.
                Py_DECREF(list);
                return nullptr;
            }
            // The list takes over the reference to the item, so it is not released here.
            PyList_SET_ITEM(list, i, item);
        }
        return list;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap items = value.toMap();
        PyObject* dict = PyDict_New();
        if (!dict)
            return nullptr;
        for (auto it = items.begin(); it != items.end(); ++it) {
            const QByteArray key = it.key().toUtf8();
            PyObject* item = toPython(it.value());
            // The item is null when its own conversion failed, which is why the release below
            // tolerates null.
            if (!item || PyDict_SetItemString(dict, key.constData(), item) < 0) {
                Py_XDECREF(item);
                Py_DECREF(dict);
                return nullptr;
            }
            // Unlike the list slot above, the dictionary takes a reference of its own, so ours has
            // to be given up.
            Py_DECREF(item);
        }
        return dict;
    }
    default:
        PyErr_Format(PyExc_TypeError, "the app answered with a value of type %s", value.typeName());
        return nullptr;
    }
}

// Lets the method's declared result type decide, not what the variant holds. For 'q' an invalid
// variant gives 0 and for 'B' it gives False; only '@' turns it into None.
PyObject* resultToPython(char type, const QVariant& value)
{
    switch (type) {
    case 'v':
        Py_RETURN_NONE;
    case 'q':
        return PyLong_FromLongLong(value.toLongLong());
    case 'B':
        return PyBool_FromLong(value.toBool());
    default:
        return toPython(value);
    }
}

// ---- kitruntime.Class ----

PyObject* classSend(PyObject* object, PyObject* args)
{
    auto* self = reinterpret_cast<ClassObject*>(object);
    // The arguments come as one tuple with the selector at index 0, so argument i of the method
    // sits at index i + 1.
    const Py_ssize_t count = PyTuple_GET_SIZE(args);
    if (count < 1 || !PyUnicode_Check(PyTuple_GET_ITEM(args, 0))) {
        PyErr_SetString(PyExc_TypeError, "send() takes a selector (str) first");
        return nullptr;
    }
    QVariant selectorText;
    if (!fromText(PyTuple_GET_ITEM(args, 0), selectorText))
        return nullptr;
    const QString selector = selectorText.toString();
    // The shared pointer keeps this method alive through the call, even if another thread replaces
    // it under the same selector meanwhile.
    const auto method = self->runtimeClass->classMethod(selector);
    if (!method) {
        PyErr_Format(PyExc_AttributeError, "class %s has no class method '%s'",
                     self->runtimeClass->name().toUtf8().constData(), selector.toUtf8().constData());
        return nullptr;
    }
    // For a selector "setA:b:" with argument codes "@q" this is 2, so the tuple must hold 3 items.
    const Py_ssize_t expected = method->argumentTypes.size();
    if (count - 1 != expected) {
        PyErr_Format(PyExc_TypeError, "%s takes %zd argument(s) (%zd given)", selector.toUtf8().constData(),
                     expected, count - 1);
        return nullptr;
    }
    QVariantList arguments;
    arguments.reserve(expected);
    for (Py_ssize_t i = 0; i < expected; ++i) {
        QVariant value;
        if (!fromArgument(method->argumentTypes.at(i), PyTuple_GET_ITEM(args, i + 1), value)) {
            // Name the argument in the message of the conversion error.
            PyObject *type = nullptr, *error = nullptr, *traceback = nullptr;
            // Fetching clears the pending error and passes its references to us; normalising makes
            // sure there is an exception object whose text can be read.
            PyErr_Fetch(&type, &error, &traceback);
            PyErr_NormalizeException(&type, &error, &traceback);
            PyObject* text = error ? PyObject_Str(error) : nullptr;
            const char* detail = text ? PyUnicode_AsUTF8(text) : nullptr;
            // Reading the text may itself have raised; that error is dropped so the message below
            // is built from a clean state.
            PyErr_Clear();
            // Starts from the original exception type, so an int that is too large still raises
            // OverflowError. A wrong second argument reads like "argument 2 of setA:b:: expected
            // int, not str".
            PyErr_Format(type ? type : PyExc_TypeError, "argument %zd of %s: %s", i + 1,
                         selector.toUtf8().constData(), detail ? detail : "cannot be converted");
            // The detail points into this text object, so it can be released only after the
            // message has been formatted.
            Py_XDECREF(text);
            Py_XDECREF(type);
            Py_XDECREF(error);
            Py_XDECREF(traceback);
            return nullptr;
        }
        arguments.push_back(value);
    }

    // Declared out here because the macro below opens a block of its own, and both are read after
    // that block closes.
    QVariant result;
    std::string failure;
    // Other Python threads may run from here to the end of the block, so nothing inside may touch
    // a Python object. The arguments are already Qt values, and a failure is only noted as text.
    // Exceptions must be caught inside: one that escaped would skip taking the lock back and
    // unwind through the interpreter.
    Py_BEGIN_ALLOW_THREADS
    try {
        result = method->implementation(arguments);
    } catch (const std::exception& error) {
        failure = error.what();
        if (failure.empty())
            failure = "failed";
    } catch (...) {
        failure = "failed";
    }
    Py_END_ALLOW_THREADS
    if (!failure.empty()) {
        PyErr_Format(PyExc_RuntimeError, "%s: %s", selector.toUtf8().constData(), failure.c_str());
        return nullptr;
    }
    return resultToPython(method->resultType, result);
}

PyObject* className(PyObject* object, void*)
{
    const QByteArray name = reinterpret_cast<ClassObject*>(object)->runtimeClass->name().toUtf8();
    return PyUnicode_FromStringAndSize(name.constData(), name.size());
}

PyObject* classRepr(PyObject* object)
{
    const QByteArray name = reinterpret_cast<ClassObject*>(object)->runtimeClass->name().toUtf8();
    return PyUnicode_FromFormat("<kitruntime class %s>", name.constData());
}

// Refuses construction from Python. With the inherited constructor, Class() would yield a handle
// with a null class pointer, which send() would follow.
PyObject* classNew(PyTypeObject*, PyObject*, PyObject*)
{
    PyErr_SetString(PyExc_TypeError, "classes come from kitruntime.lookUpClass(name)");
    return nullptr;
}

PyMethodDef classMethods[] = {
    {"send", classSend, METH_VARARGS, "send(selector, *arguments): send a class message"},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef classProperties[] = {
    {"name", className, nullptr, "the runtime name", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyType_Slot classSlots[] = {
    {Py_tp_new, reinterpret_cast<void*>(classNew)},
    {Py_tp_repr, reinterpret_cast<void*>(classRepr)},
    {Py_tp_methods, classMethods},
    {Py_tp_getset, classProperties},
    {Py_tp_doc, const_cast<char*>("a class of the app's object runtime")},
    {0, nullptr},
};

PyType_Spec classSpec = {"kitruntime.Class", sizeof(ClassObject), 0, Py_TPFLAGS_DEFAULT, classSlots};

// ---- the module ----

PyObject* lookUpClass(PyObject*, PyObject* argument)
{
    // The module function takes exactly one argument, which arrives as the object itself, not in a
    // tuple.
    if (!PyUnicode_Check(argument)) {
        PyErr_Format(PyExc_TypeError, "lookUpClass() takes a str, not %s", Py_TYPE(argument)->tp_name);
        return nullptr;
    }
    QVariant name;
    if (!fromText(argument, name))
        return nullptr;
    kit::RuntimeClass* runtimeClass = kit::Runtime::lookUpClass(name.toString());
    if (!runtimeClass) {
        PyErr_Format(PyExc_LookupError, "no class with the runtime name '%U'", argument);
        return nullptr;
    }
    // Allocates directly, since calling the type would end in classNew() and raise. Every lookup
    // makes a new handle, so two handles for one name do not compare equal in Python.
    auto* object = reinterpret_cast<ClassObject*>(classType->tp_alloc(classType, 0));
    if (!object)
        return nullptr;
    object->runtimeClass = runtimeClass;
    return reinterpret_cast<PyObject*>(object);
}

PyMethodDef moduleFunctions[] = {
    {"lookUpClass", lookUpClass, METH_O, "lookUpClass(name): the class with that runtime name"},
    {nullptr, nullptr, 0, nullptr},
};

// The size of -1 tells Python that the module keeps its state in globals, here the two type
// pointers, and so does not support several interpreters.
PyModuleDef moduleDefinition = {
    PyModuleDef_HEAD_INIT, "kitruntime", "The app's object runtime: classes by runtime name.", -1,
    moduleFunctions, nullptr, nullptr, nullptr, nullptr,
};

// Runs when Python imports the module for the first time, not at registration. Null with an
// exception set makes that import fail.
PyObject* initModule()
{
    // Created only if still unset, so a second run, or one after a partial failure, reuses the
    // type and existing Color objects still match it.
    if (!colorType)
        colorType = reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&colorSpec));
    if (!classType)
        classType = reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&classSpec));
    if (!colorType || !classType)
        return nullptr;
    PyObject* module = PyModule_Create(&moduleDefinition);
    if (!module)
        return nullptr;
    // The module adds references of its own, so the two globals keep theirs even if the module is
    // released.
    if (PyModule_AddObjectRef(module, "Color", reinterpret_cast<PyObject*>(colorType)) < 0
        || PyModule_AddObjectRef(module, "Class", reinterpret_cast<PyObject*>(classType)) < 0) {
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}

} // namespace

namespace kit {

void registerRuntimePythonModule()
{
    // Only adds a name and a function to the interpreter's table of built-in modules, which is
    // read at start-up; no Python object is created yet.
    PyImport_AppendInittab("kitruntime", &initModule);
}

} // namespace kit
