#pragma once

namespace kit {

// Registers the built-in Python module "kitruntime" with the interpreter; call it before
// Py_Initialize. From Python:
//   cls = kitruntime.lookUpClass(name)        # LookupError when no class has that runtime name
//   cls.send(selector, *arguments)            # a class message; arguments and result converted by
//                                             # the method's type encoding
//   kitruntime.Color(red, green, blue, alpha=1.0)   # an sRGB colour for '@' arguments
// A wrong argument count or type raises TypeError, an unknown selector AttributeError. The interpreter
// lock is released while the app's side of a message runs.
void registerRuntimePythonModule();

} // namespace kit
