# Writes SITE/sw.js from TEMPLATE: the list of every file of the site, and a cache name made
# from the release VERSION and their contents, so a new release or build replaces the cached
# copy and an unchanged one keeps it. The site's manifest is stamped with VERSION first.
if(NOT VERSION)
  message(FATAL_ERROR "StampServiceWorker.cmake needs -DVERSION=<release>")
endif()
file(READ ${SITE}/manifest.webmanifest manifest)
string(JSON manifest SET "${manifest}" version "\"${VERSION}\"")
file(WRITE ${SITE}/manifest.webmanifest "${manifest}\n")

file(GLOB files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
# Precompressed copies beside the files are for the server to send, not for the page to fetch.
list(FILTER files EXCLUDE REGEX "\\.(br|gz)$")
list(SORT files)
set(digest_input "")
set(listed "")
foreach(name ${files})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND digest_input "${name} ${hash}\n")
  string(APPEND listed "  \"./${name}\",\n")
endforeach()
string(SHA256 digest "${digest_input}")
string(SUBSTRING ${digest} 0 16 digest)
set(KNIFE_CACHE_VERSION "${VERSION}-${digest}")
set(KNIFE_SITE_FILES "${listed}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
