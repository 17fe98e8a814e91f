# Writes into SITE/index.html the size of each file the page fetches before the program starts,
# so its loading bar can show the share received from the first byte on.
set(sizes "")
foreach(name index.js index.wasm index.data)
  file(SIZE ${SITE}/${name} size)
  list(APPEND sizes "\"${name}\":${size}")
endforeach()
list(JOIN sizes "," joined)
file(READ ${SITE}/index.html page)
string(REPLACE "@KNIFE_START_BYTES@" "{${joined}}" page "${page}")
file(WRITE ${SITE}/index.html "${page}")
