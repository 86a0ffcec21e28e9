// Windows (mingw-w64): the command line comes from the C runtime's copy of it, the heap keeps its
// memory by itself, and GLFW has one window system.
#include "app/platform.h"

#include <cstdlib>

namespace {

// Initialisers get no arguments here, but the C runtime has split the command line before the
// first of them runs. This one runs before all the program's own (priorities above 101 or none).
__attribute__((constructor(101))) void passCommandLine()
{
    beforeStaticInitialisers(__argc, __argv);
}

}  // namespace

void keepFreedHeap() {}

void chooseWindowSystem() {}
