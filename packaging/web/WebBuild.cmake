# The browser build's program and static folder (included from the top-level CMakeLists under
# EMSCRIPTEN): index.html + knifegame.js/.wasm/.data (art, sounds, scene data and the UI font
# preloaded into /knifegame), the manifest, icons rendered from our SVG icon, and a service
# worker listing every file with a hash of their contents.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(PNGQUANT pngquant REQUIRED)
find_file(KNIFE_WEB_FONT Comfortaa-Bold.ttf PATHS /usr/share/fonts/truetype/comfortaa NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)

set(web_out ${CMAKE_BINARY_DIR}/site)
set(web_src ${CMAKE_CURRENT_SOURCE_DIR}/packaging/web)

# The pictures a page downloads are palette PNGs (pngquant at 80-100 quality: about a third of
# the bytes, no visible change); one that cannot keep that quality ships as it was.
set(web_art ${CMAKE_BINARY_DIR}/web-art)
file(GLOB native_pictures CONFIGURE_DEPENDS ${KNIFE_WEB_ASSET_DIR}/art/*.png)
set(web_media)
foreach(picture ${native_pictures})
  get_filename_component(name ${picture} NAME)
  # The game loads the densest copy of a picture (art/<name>-<density>x.png, see SceneContext):
  # the plain one of a picture that has a denser copy is never read, so it stays out.
  get_filename_component(stem ${picture} NAME_WE)
  file(GLOB denser ${KNIFE_WEB_ASSET_DIR}/art/${stem}-*x.png)
  if(denser AND NOT name MATCHES "-[0-9.]+x\\.png$")
    continue()
  endif()
  add_custom_command(OUTPUT ${web_art}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${web_art}
    COMMAND sh -c "\"$0\" --quality=80-100 --speed 1 --strip --force --output \"$1\" \"$2\" || cp \"$2\" \"$1\""
      ${PNGQUANT} ${web_art}/${name} ${picture}
    DEPENDS ${picture} VERBATIM)
  list(APPEND web_media ${web_art}/${name})
endforeach()
# What the native build measured of those pictures (see SceneContext) goes with them.
add_custom_command(OUTPUT ${web_art}/picture-facts.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_art}
  COMMAND ${CMAKE_COMMAND} -E copy ${KNIFE_WEB_ASSET_DIR}/art/picture-facts.json ${web_art}/picture-facts.json
  DEPENDS ${KNIFE_WEB_ASSET_DIR}/art/picture-facts.json VERBATIM)
list(APPEND web_media ${web_art}/picture-facts.json)
# The sounds the game plays (Ogg Vorbis), by name: whatever else a build folder still holds
# from earlier builds stays out of the download.
set(web_sounds ${CMAKE_BINARY_DIR}/web-sounds)
file(GLOB native_sounds CONFIGURE_DEPENDS ${KNIFE_WEB_ASSET_DIR}/sounds/*.ogg)
foreach(sound ${native_sounds})
  get_filename_component(name ${sound} NAME)
  add_custom_command(OUTPUT ${web_sounds}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${web_sounds}
    COMMAND ${CMAKE_COMMAND} -E copy ${sound} ${web_sounds}/${name}
    DEPENDS ${sound} VERBATIM)
  list(APPEND web_media ${web_sounds}/${name})
endforeach()
add_custom_target(web_media DEPENDS ${web_media})
# The page preloads these folders whole: what an earlier build staged and this one does not goes.
file(GLOB staged ${web_art}/* ${web_sounds}/*)
foreach(file ${staged})
  if(NOT file IN_LIST web_media)
    file(REMOVE ${file})
  endif()
endforeach()
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/web/*.cpp)
add_executable(knifegame ${WEB_APP_SOURCES})
target_link_libraries(knifegame PRIVATE knifeapp)
set_target_properties(knifegame PROPERTIES OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${web_out})
set(web_root ${KNIFE_WEB_ROOT})
target_link_options(knifegame PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web
  -sMINIFY_HTML=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=[ccall,FS]" "SHELL:--js-library ${web_src}/knifegame_library.js"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=knife_sdl_runtime
  "SHELL:--shell-file ${web_src}/shell.html"
  "SHELL:--preload-file ${web_art}@${web_root}/art"
  "SHELL:--preload-file ${web_sounds}@${web_root}/sounds"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/data@${web_root}/data"
  "SHELL:--preload-file ${KNIFE_WEB_FONT}@${web_root}/fonts/Comfortaa-Bold.ttf")
set_property(TARGET knifegame APPEND PROPERTY LINK_DEPENDS ${web_src}/shell.html ${web_src}/knifegame_library.js
  ${web_media})
add_dependencies(knifegame web_media)

# Page files beside the program; the service worker is stamped last, over everything.
set(web_icons)
foreach(size 192 512)
  set(icon ${web_out}/icon-${size}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${web_out}
    COMMAND ${RSVG_CONVERT} --format=png --width=${size} --height=${size} --output=${icon}
      ${CMAKE_CURRENT_SOURCE_DIR}/assets/art/icon_app.svg
    COMMAND sh -c "\"$0\" --quality=80-100 --speed 1 --strip --force --ext .png \"$1\" || true" ${PNGQUANT} ${icon}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/art/icon_app.svg VERBATIM)
  list(APPEND web_icons ${icon})
endforeach()
add_custom_target(web_page_files ALL DEPENDS ${web_icons}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_src}/manifest.webmanifest ${web_src}/page.css ${web_out}/)
add_dependencies(knifegame web_page_files)
add_custom_target(web_service_worker ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${web_out} -DTEMPLATE=${web_src}/sw.js.in -P ${web_src}/StampServiceWorker.cmake
  DEPENDS knifegame VERBATIM)
