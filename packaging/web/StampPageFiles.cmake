# Writes into SITE/index.html the size and SHA-256 of each file the page fetches itself: its
# loading bar shows the share received from the first byte on, and it runs none of them unless
# they are the build's own bytes.
set(entries "")
foreach(name index.js index.wasm index.data streamed.js streamed.data)
  file(SIZE ${SITE}/${name} size)
  file(SHA256 ${SITE}/${name} hash)
  list(APPEND entries "\"${name}\":{\"size\":${size},\"sha256\":\"${hash}\"}")
endforeach()
list(JOIN entries "," joined)
file(READ ${SITE}/index.html page)
string(REPLACE "@KNIFE_PAGE_FILES@" "{${joined}}" page "${page}")
file(WRITE ${SITE}/index.html "${page}")
