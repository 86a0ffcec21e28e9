# The page's data package, made from a native build's show folder: the shaders with their version
# line made GLSL ES 3.00 (which also needs a default float precision), the pictures, and the glyph
# file that the native glyph tool renders. The folder is replaced, and the stamp written, only when
# something changed, so the page is linked again only then.
# cmake -DSHOW_DIR=... -DGLYPH_TOOL=... -DDATA_DIR=... -DSTAMP=... -DFONT_FILE=... -P page_data.cmake
set(fresh ${DATA_DIR}.new)
file(REMOVE_RECURSE ${fresh})
file(MAKE_DIRECTORY ${fresh})

file(GLOB shaders ${SHOW_DIR}/*.vs ${SHOW_DIR}/*.fs)
if(NOT shaders)
  message(FATAL_ERROR "no shaders in ${SHOW_DIR}")
endif()
foreach(shader IN LISTS shaders)
  file(READ ${shader} text)
  string(FIND "${text}" "#version 330 core\n" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "${shader} does not start with '#version 330 core'")
  endif()
  string(LENGTH "#version 330 core\n" versionLength)
  string(SUBSTRING "${text}" ${versionLength} -1 body)
  get_filename_component(name ${shader} NAME)
  file(WRITE ${fresh}/${name} "#version 300 es\nprecision highp float;\n${body}")
endforeach()

file(GLOB pictures ${SHOW_DIR}/*.png)
file(COPY ${pictures} DESTINATION ${fresh})

execute_process(COMMAND ${GLYPH_TOOL} ${SHOW_DIR}/${FONT_FILE} ${fresh}/glyphs.bin
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the glyph tool failed (${status})")
endif()

file(GLOB_RECURSE files RELATIVE ${fresh} ${fresh}/*)
list(SORT files)
set(digest "")
foreach(file IN LISTS files)
  file(SHA256 ${fresh}/${file} sum)
  string(APPEND digest "${file} ${sum}\n")
endforeach()
set(previous "")
if(EXISTS ${STAMP} AND EXISTS ${DATA_DIR})
  file(READ ${STAMP} previous)
endif()
if(digest STREQUAL previous)
  file(REMOVE_RECURSE ${fresh})
else()
  file(REMOVE_RECURSE ${DATA_DIR})
  file(RENAME ${fresh} ${DATA_DIR})
  file(WRITE ${STAMP} "${digest}")
endif()
