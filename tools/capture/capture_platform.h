// Where the capture host draws and what its system asks of it: a GL 3.3 core context that no
// display shows, made current on the calling thread. One file per system is built:
// capture_platform_linux.cpp (Mesa's surfaceless EGL: no X server needed) and
// capture_platform_windows.cpp (a hidden window, the one kind of context Windows gives).
#pragma once

#include <cstdio>
#include <string>

// Makes the context current and loads the GL entry points; on failure, the reason.
bool openOffscreenContext(std::string& failure);

void closeOffscreenContext();

// Writing to an encoder that went away is an error to report, not the end of the process.
void ignoreBrokenPipes();

// Lets the encoder's pipe hold a whole megabyte, so that a frame goes in a few writes rather than
// in many 64 KiB ones, each waking the encoder; a file that is no pipe stays as it is.
void widenPipe(std::FILE* pipe);
