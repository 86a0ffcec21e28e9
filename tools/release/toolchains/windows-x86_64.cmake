# Cross build for 64-bit Windows with Debian's mingw-w64 compilers of the POSIX thread model (the
# win32 model has no std::thread or std::mutex in GCC 12). Libraries come only from the release's
# dependency prefix, given as CMAKE_PREFIX_PATH, and from mingw-w64 itself, never from the host.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=tools/release/toolchains/windows-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH="$(tools/release/deps.sh windows-x86_64)" -DDEMO_NATIVE_BUILD=... 
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# The prefix is a root of its own, so its absolute paths are searched as they are.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config looks in mingw-w64's folder and the prefix only (CMake adds CMAKE_PREFIX_PATH's), never
# in the host's, and with --static names what the static libraries need in turn.
set(ENV{PKG_CONFIG_LIBDIR} /usr/x86_64-w64-mingw32/lib/pkgconfig)
set(PKG_CONFIG_ARGN --static)
