// How a library whose path may hold spaces or colons is named in LD_PRELOAD, which ld.so splits at
// both with no way to escape them.
#pragma once

#include <string>

// The path itself when it holds neither; otherwise /proc/self/fd/N, a descriptor of this process
// that stays open without close-on-exec, so that every child started from here finds the library
// under the same name. Empty when the library cannot be opened.
std::string preloadablePath(const std::string& library);
