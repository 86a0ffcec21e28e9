# Puts the built page and the files it fetches (the tune, the font's licence) into the page folder,
# swapped in whole, so the folder a server serves is never half-written.
# cmake -DPAGE_FILES=a;b;... -DPAGE_DIR=... -P publish_page.cmake
set(fresh ${PAGE_DIR}.new)
set(old ${PAGE_DIR}.old)
file(REMOVE_RECURSE ${fresh} ${old})
file(MAKE_DIRECTORY ${fresh})
file(COPY ${PAGE_FILES} DESTINATION ${fresh})
if(EXISTS ${PAGE_DIR})
  file(RENAME ${PAGE_DIR} ${old})
endif()
file(RENAME ${fresh} ${PAGE_DIR})
file(REMOVE_RECURSE ${old})
