#pragma once

namespace tidewell {

// Start-up up to the user interface, on the main thread: registers the extension modules and the
// object runtime's module, sets the Python environment, initialises the interpreter with sys.argv from
// the process arguments, lets go of the interpreter lock and starts the interactive loop (REPL.py) on
// the interpreter thread. Call once per process, before any QApplication exists or after; the loop's
// main-queue work waits until the event loop runs.
void startInterpreter(int argc, char** argv);

} // namespace tidewell
