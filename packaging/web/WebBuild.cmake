# The browser build's program and static folder (included from the top-level CMakeLists under
# EMSCRIPTEN): index.html + knifegame.js/.wasm/.data (art, sounds, scene data and the UI font
# preloaded into /knifegame), the manifest, icons rendered from our SVG icon, and a service
# worker listing every file with a hash of their contents.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(PNGQUANT pngquant REQUIRED)
find_file(KNIFE_WEB_FONT Comfortaa-Bold.ttf PATHS /usr/share/fonts/truetype/comfortaa NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# Debian's Python, whose fontTools (python3-fonttools) cuts the font down.
find_program(KNIFE_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

set(web_out ${CMAKE_BINARY_DIR}/site)
set(web_src ${CMAKE_CURRENT_SOURCE_DIR}/packaging/web)
set(web_root ${KNIFE_WEB_ROOT})

# The pictures a page downloads: each at the density a 1080x1920 canvas needs, that is the
# largest scale the game draws it at (a phone at pixel ratio 3 draws about that many pixels).
# Pictures the game draws at their own size ship plain even where the native build has a
# denser copy for larger screens.
# name regex -> largest drawn scale; the rest ship at their densest native copy.
set(web_drawn_scales
  "^knife_[0-9]+$" 2     # the shop's preview and the home screen show knives at twice their size
  "^target" 1 "^boss_" 1 "^title$" 1)
# Quantised as a palette PNG, the smallest of these pngquant settings (see
# quantise-picture.sh): about a quarter of the bytes, nothing a phone shows. Pieces of a broken
# target fly off within a second and the rays glow at a fifth of their colour: they take the
# hardest setting.
set(web_quality "--quality=80-100" "--quality=65-90" "--quality=50-80 --floyd=0.5")
set(web_faint_pictures "_piece_[0-9]+$|^rays$")
set(web_faint_quality ${web_quality} "--quality=40-70 --floyd=0.5" "--quality=40-70 --floyd=0.3")
set(web_art ${CMAKE_BINARY_DIR}/web-art)
# The UI font, cut to the Latin letters, punctuation and arrows the game's text is written in
# (the font's Cyrillic, Greek and Vietnamese are half its bytes).
set(web_font ${web_art}/font/Comfortaa-Bold.ttf)
add_custom_command(OUTPUT ${web_font}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_art}/font
  COMMAND ${KNIFE_WEB_PYTHON} -m fontTools.subset ${KNIFE_WEB_FONT}
    --unicodes=U+0020-007E,U+00A0-017F,U+2000-206F,U+20AC,U+2122,U+2190-21FF --layout-features=*
    --output-file=${web_font}
  DEPENDS ${KNIFE_WEB_FONT} VERBATIM)
# What a first visit fetches in the background, once the game plays: the pictures of every band
# but the first, the bosses and their sounds, every knife but the first (the one selected at the
# start) and the music. The rest, which the home screen and the first stages need, is in index.data.
set(scene_json ${CMAKE_CURRENT_SOURCE_DIR}/data/scene.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${scene_json})
file(READ ${scene_json} scene)
set(streamed_pictures)
string(JSON bands LENGTH "${scene}" normalStates)
math(EXPR last "${bands} - 1")
foreach(band RANGE 1 ${last})
  string(JSON picture GET "${scene}" normalStates ${band} NormalSprite)
  list(APPEND streamed_pictures ${picture})
  string(JSON pieces LENGTH "${scene}" normalStates ${band} BrokenPiece_normal)
  math(EXPR last_piece "${pieces} - 1")
  foreach(piece RANGE ${last_piece})
    string(JSON picture GET "${scene}" normalStates ${band} BrokenPiece_normal ${piece})
    list(APPEND streamed_pictures ${picture})
  endforeach()
endforeach()
string(JSON bosses LENGTH "${scene}" bossStates)
math(EXPR last "${bosses} - 1")
foreach(boss RANGE ${last})
  string(JSON picture GET "${scene}" bossStates ${boss} BossSprite)
  list(APPEND streamed_pictures ${picture})
endforeach()
string(JSON knives LENGTH "${scene}" knives)
math(EXPR last "${knives} - 1")
foreach(knife RANGE 1 ${last})
  string(JSON picture GET "${scene}" knives ${knife} picture)
  list(APPEND streamed_pictures ${picture})
endforeach()
set(streamed_sounds)
foreach(clip settingsMusic bossMusic bossEntrance bossDefeat)
  string(JSON sound GET "${scene}" sceneClips ${clip})
  list(APPEND streamed_sounds ${sound})
endforeach()
string(JSON sound GET "${scene}" sounds bossExplode)
list(APPEND streamed_sounds ${sound})
# Paths as the game asks for them (see AssetArrival), written into index.data.
set(streamed_list "")

file(GLOB native_pictures CONFIGURE_DEPENDS ${KNIFE_WEB_ASSET_DIR}/art/*.png)
set(web_media)
foreach(picture ${native_pictures})
  get_filename_component(stem ${picture} NAME_WE)
  get_filename_component(name ${picture} NAME)
  # A density copy is reached through its plain picture below.
  if(name MATCHES "-[0-9.]+x\\.png$")
    continue()
  endif()
  # The page's own icons are rendered below; the game never shows this picture.
  if(stem STREQUAL "icon_app")
    continue()
  endif()
  set(density 1)
  file(GLOB denser RELATIVE ${KNIFE_WEB_ASSET_DIR}/art ${KNIFE_WEB_ASSET_DIR}/art/${stem}-*x.png)
  foreach(copy ${denser})
    string(REGEX REPLACE "^.*-([0-9.]+)x\\.png$" "\\1" copy_density ${copy})
    if(copy_density GREATER density)
      set(density ${copy_density})
    endif()
  endforeach()
  set(scales ${web_drawn_scales})
  while(scales)
    list(POP_FRONT scales pattern scale)
    if(stem MATCHES "${pattern}" AND density GREATER scale)
      set(density ${scale})
    endif()
  endwhile()
  set(source ${picture})
  set(render "")
  if(NOT density EQUAL 1)
    set(name ${stem}-${density}x.png)
    set(source ${KNIFE_WEB_ASSET_DIR}/art/${name})
    # A density the native build does not make is rendered from the picture's drawing.
    if(NOT EXISTS ${source})
      set(source ${web_art}/rendered/${name})
      set(svg ${CMAKE_CURRENT_SOURCE_DIR}/assets/art/${stem}.svg)
      add_custom_command(OUTPUT ${source}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${web_art}/rendered
        COMMAND ${RSVG_CONVERT} --format=png --zoom=${density} --output=${source} ${svg}
        DEPENDS ${svg} VERBATIM)
    endif()
  endif()
  set(quality ${web_quality})
  if(stem MATCHES "${web_faint_pictures}")
    set(quality ${web_faint_quality})
  endif()
  set(package page)
  if(stem IN_LIST streamed_pictures)
    set(package streamed)
    string(APPEND streamed_list "art/${name}\n")
  endif()
  add_custom_command(OUTPUT ${web_art}/${package}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${web_art}/${package}
    COMMAND sh ${web_src}/quantise-picture.sh ${PNGQUANT} ${web_art}/${package}/${name} ${source} ${quality}
    DEPENDS ${source} ${web_src}/quantise-picture.sh VERBATIM)
  list(APPEND web_media ${web_art}/${package}/${name})
endforeach()
# What the native build measured of those pictures (see SceneContext) goes with them: centres
# and mean colours, the same at any density.
add_custom_command(OUTPUT ${web_art}/page/picture-facts.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_art}/page
  COMMAND ${CMAKE_COMMAND} -E copy ${KNIFE_WEB_ASSET_DIR}/art/picture-facts.json ${web_art}/page/picture-facts.json
  DEPENDS ${KNIFE_WEB_ASSET_DIR}/art/picture-facts.json VERBATIM)
list(APPEND web_media ${web_art}/page/picture-facts.json)
# The sounds the game plays, by name, encoded from the synthesiser's WAV for a phone's speaker:
# one channel at 32 kHz, Ogg Vorbis quality 0 (a third of the music's bytes); whatever else a
# build folder still holds from earlier builds stays out of the download.
find_program(OGGENC oggenc REQUIRED)
set(web_sounds ${CMAKE_BINARY_DIR}/web-sounds)
file(GLOB native_sounds CONFIGURE_DEPENDS ${KNIFE_WEB_ASSET_DIR}/sounds/*.ogg)
foreach(sound ${native_sounds})
  get_filename_component(stem ${sound} NAME_WE)
  set(wav ${KNIFE_WEB_ASSET_DIR}/wav/${stem}.wav)
  # oggenc downmixes stereo only (the channel count is the WAV header's 23rd byte).
  set(downmix "")
  if(EXISTS ${wav})
    file(READ ${wav} channels OFFSET 22 LIMIT 1 HEX)
    if(channels STREQUAL "02")
      set(downmix --downmix)
    endif()
  endif()
  set(folder ${web_sounds}/page)
  if(stem IN_LIST streamed_sounds)
    set(folder ${web_sounds}/streamed)
    string(APPEND streamed_list "sounds/${stem}.ogg\n")
  endif()
  add_custom_command(OUTPUT ${folder}/${stem}.ogg
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${OGGENC} --quiet --quality=0 ${downmix} --resample=32000 --output=${folder}/${stem}.ogg ${wav}
    DEPENDS ${sound} ${wav} VERBATIM)
  list(APPEND web_media ${folder}/${stem}.ogg)
endforeach()
set(streamed_list_file ${web_art}/streamed-files.txt)
file(CONFIGURE OUTPUT ${streamed_list_file} CONTENT "${streamed_list}")
# The background package: file_packager's loader (streamed.js) and its data, which the page adds
# to the running program's file system (shell.html). Both packages must not share a file.
find_program(KNIFE_FILE_PACKAGER file_packager PATHS ${EMSCRIPTEN_ROOT_PATH}/tools /usr/share/emscripten/tools
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(streamed_media ${web_media})
list(FILTER streamed_media INCLUDE REGEX "/streamed/")
add_custom_command(OUTPUT ${web_out}/streamed.data ${web_out}/streamed.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_out}
  COMMAND ${KNIFE_FILE_PACKAGER} streamed.data --preload ${web_art}/streamed@${web_root}/art
    ${web_sounds}/streamed@${web_root}/sounds --js-output=streamed.js --no-node
  WORKING_DIRECTORY ${web_out}
  DEPENDS ${streamed_media} VERBATIM)
# The packages' files, the background package itself among them (one target, so no file is made twice at once).
add_custom_target(web_media DEPENDS ${web_media} ${web_font} ${web_out}/streamed.data)
# The page preloads these folders whole: what an earlier build staged and this one does not goes.
file(GLOB staged ${web_art}/page/* ${web_art}/streamed/* ${web_sounds}/page/* ${web_sounds}/streamed/*)
foreach(file ${staged})
  if(NOT file IN_LIST web_media)
    file(REMOVE ${file})
  endif()
endforeach()
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/web/*.cpp)
add_executable(knifegame ${WEB_APP_SOURCES})
target_link_libraries(knifegame PRIVATE knifeapp)
set_target_properties(knifegame PROPERTIES OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${web_out})
target_link_options(knifegame PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web
  -sMINIFY_HTML=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=[ccall,FS]" "SHELL:--js-library ${web_src}/knifegame_library.js"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=knife_sdl_runtime
  "SHELL:--shell-file ${web_src}/shell.html"
  "SHELL:--preload-file ${web_art}/page@${web_root}/art"
  "SHELL:--preload-file ${web_sounds}/page@${web_root}/sounds"
  "SHELL:--preload-file ${streamed_list_file}@${web_root}/streamed-files.txt"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/data@${web_root}/data"
  "SHELL:--preload-file ${web_font}@${web_root}/fonts/Comfortaa-Bold.ttf")
set_property(TARGET knifegame APPEND PROPERTY LINK_DEPENDS ${web_src}/shell.html ${web_src}/knifegame_library.js
  ${web_media} ${web_font} ${streamed_list_file})
add_dependencies(knifegame web_media)

add_custom_command(TARGET knifegame POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSITE=${web_out} -P ${web_src}/StampPageFiles.cmake VERBATIM)

# Page files beside the program; the service worker is stamped last, over everything.
set(web_icons)
foreach(size 192 512)
  set(icon ${web_out}/icon-${size}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${web_out}
    COMMAND ${RSVG_CONVERT} --format=png --width=${size} --height=${size} --output=${icon}.drawn
      ${CMAKE_CURRENT_SOURCE_DIR}/assets/art/icon_app.svg
    COMMAND sh ${web_src}/quantise-picture.sh ${PNGQUANT} ${icon} ${icon}.drawn ${web_quality}
    COMMAND ${CMAKE_COMMAND} -E rm ${icon}.drawn
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/art/icon_app.svg ${web_src}/quantise-picture.sh VERBATIM)
  list(APPEND web_icons ${icon})
endforeach()
# The launcher's maskable icon: the same drawing with its background to the edges.
set(maskable_svg ${web_art}/icon-maskable.svg)
set(maskable ${web_out}/icon-maskable-512.png)
add_custom_command(OUTPUT ${maskable}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_art} ${web_out}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/assets/art/icon_app.svg -DOUTPUT=${maskable_svg}
    -P ${web_src}/MaskableIcon.cmake
  COMMAND ${RSVG_CONVERT} --format=png --width=512 --height=512 --output=${maskable}.drawn ${maskable_svg}
  COMMAND sh ${web_src}/quantise-picture.sh ${PNGQUANT} ${maskable} ${maskable}.drawn ${web_quality}
  COMMAND ${CMAKE_COMMAND} -E rm ${maskable}.drawn
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/art/icon_app.svg ${web_src}/MaskableIcon.cmake
    ${web_src}/quantise-picture.sh VERBATIM)
list(APPEND web_icons ${maskable})
add_custom_target(web_page_files ALL DEPENDS ${web_icons}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_src}/manifest.webmanifest ${web_src}/page.js ${web_src}/page.css
    ${web_src}/screenshot-home.png ${web_src}/screenshot-play.png ${web_out}/)
add_dependencies(knifegame web_page_files)
add_custom_target(web_service_worker ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${web_out} -DTEMPLATE=${web_src}/sw.js.in -DVERSION=${PROJECT_VERSION}
    -P ${web_src}/StampServiceWorker.cmake
  DEPENDS knifegame VERBATIM)
