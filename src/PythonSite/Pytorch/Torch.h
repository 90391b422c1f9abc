#pragma once

// The entry under which the tensor library's Python module is registered ("__torch__C"): it returns
// what the library's module initialiser `initModule` returns.
extern "C" __attribute__((visibility("default"))) struct _object* PyInit__Torch();
