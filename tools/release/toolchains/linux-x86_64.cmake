# Linux x86-64 for the GNU C library 2.31 and newer: clang against a Debian 11 root as the sysroot
# (made once and cached by roots.sh; make-release.sh names it as DEMO_SYSROOT), with that root's C++
# runtime (GCC 10's) linked in statically.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

if(NOT DEMO_SYSROOT)
  execute_process(
    COMMAND bash -c "source \"$1\" && build_root sysroot && echo \"$sysroot\"" sh ${CMAKE_CURRENT_LIST_DIR}/../roots.sh
    OUTPUT_VARIABLE DEMO_SYSROOT OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT IS_DIRECTORY "${DEMO_SYSROOT}")
    message(FATAL_ERROR "The Debian 11 build root could not be made (tools/release/roots.sh)")
  endif()
  set(DEMO_SYSROOT ${DEMO_SYSROOT} CACHE PATH "The Debian 11 root the release is built against")
endif()
set(CMAKE_SYSROOT ${DEMO_SYSROOT})

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET x86_64-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET x86_64-linux-gnu)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -static-libstdc++ -static-libgcc")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-fuse-ld=lld -static-libstdc++ -static-libgcc")
# The shared libraries the release ships lie beside the executable, wherever it is unpacked.
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN")

# Libraries, headers and packages from the root and from the release libraries' prefix, given as
# CMAKE_PREFIX_PATH (a root of its own, searched as it is); the build's own tools run here.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads the root's files, never the host's. No pkg-config sysroot: it would also move
# the release libraries' paths into the root; the root's own files name only /usr/include and
# /usr/lib/x86_64-linux-gnu, which pkg-config leaves out and the compiler finds in the root.
set(ENV{PKG_CONFIG_LIBDIR} "${CMAKE_SYSROOT}/usr/lib/x86_64-linux-gnu/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig")
