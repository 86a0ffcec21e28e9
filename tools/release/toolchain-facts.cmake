# Prints what a toolchain file builds with, for the release libraries' cache key:
# "compiler PATH" for the C and C++ compilers and "sysroot PATH".
#
#   cmake -DTOOLCHAIN=FILE -P toolchain-facts.cmake
include(${TOOLCHAIN})
foreach(compiler ${CMAKE_C_COMPILER} ${CMAKE_CXX_COMPILER})
  find_program(path ${compiler} NO_CACHE REQUIRED)
  message(NOTICE "compiler ${path}")
  unset(path)
endforeach()
message(NOTICE "sysroot ${CMAKE_SYSROOT}")
