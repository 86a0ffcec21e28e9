# Puts the built page and the files it fetches (the tune, the font's licence) into the page folder,
# with the list of the files the page checks before its code runs and their sizes (files.json),
# swapped in whole, so the folder a server serves is never half-written.
# cmake -DPAGE_FILES=a;b;... -DCHECKED_FILES=a;b;... -DPAGE_DIR=... -P publish_page.cmake
set(fresh ${PAGE_DIR}.new)
set(old ${PAGE_DIR}.old)
file(REMOVE_RECURSE ${fresh} ${old})
file(MAKE_DIRECTORY ${fresh})
file(COPY ${PAGE_FILES} DESTINATION ${fresh})

set(sizes "")
foreach(name IN LISTS CHECKED_FILES)
  file(SIZE ${fresh}/${name} size)
  list(APPEND sizes "\"${name}\": ${size}")
endforeach()
list(JOIN sizes ", " sizes)
file(WRITE ${fresh}/files.json "{${sizes}}\n")

if(EXISTS ${PAGE_DIR})
  file(RENAME ${PAGE_DIR} ${old})
endif()
file(RENAME ${fresh} ${PAGE_DIR})
file(REMOVE_RECURSE ${old})
