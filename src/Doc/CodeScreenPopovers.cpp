/*
 * Holds a single pointer, null at first; installing again replaces it and deletes nothing.
 */
#include "Doc/CodeScreenPopovers.h"

namespace {
CodeScreenPopovers* current = nullptr;
}

void CodeScreenPopovers::install(CodeScreenPopovers* popovers)
{
    current = popovers;
}

CodeScreenPopovers* CodeScreenPopovers::installed()
{
    return current;
}
