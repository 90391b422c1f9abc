#pragma once

// Installs the tools menu and the list of recent screens as the popovers of every code screen, for
// the rest of the process. Call once at start-up, on the main thread.
void installToolPopovers();
