// What the native host does differently on each system it runs on: handing the command line to
// the earliest static initialiser, the heap's habits and the window system's choice. One file per
// system is built (platform_linux.cpp, platform_windows.cpp).
#pragma once

// Defined by the entry point; the system's file calls it before any other static initialiser of
// the program runs, with the command line the program was started with.
void beforeStaticInitialisers(int argc, char** argv);

// Keeps freed heap memory in the process from one frame to the next, where the C library would
// otherwise hand it back to the system after every frame.
void keepFreedHeap();

// Picks the window system GLFW should use, where it has a choice; called before glfwInit.
void chooseWindowSystem();
