# The browser's stand-ins for the show's GL loader and window library, under the same target names,
# so that the show's own lists of sources build unchanged for the page: WebGL 2 through emscripten's
# GL and GLFW.
add_library(glad INTERFACE)
target_include_directories(glad INTERFACE ${CMAKE_CURRENT_LIST_DIR}/include)

add_library(PkgConfig::GLFW INTERFACE IMPORTED)
set_target_properties(PkgConfig::GLFW PROPERTIES INTERFACE_LINK_OPTIONS "-sUSE_GLFW=3")
