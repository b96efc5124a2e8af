# The browser build's page: vexmoor.js and vexmoor.wasm from the game, vexmoor.data with the
# assets and the fonts packed for the page's virtual file system, and our own index.html.
# Included by CMakeLists.txt only when emscripten builds.
set(VEXMOOR_WEB_DIR ${CMAKE_SOURCE_DIR}/tools/web)
set(VEXMOOR_FONT_DIR /usr/share/fonts/truetype/dejavu)

# Exceptions are caught where the code expects them (unreadable JSON, sprite sheets); the
# library's missing floating-point from_chars and to_chars are filled in for every file.
# clang 14 announces the end of the experimental coroutines that its library still needs.
target_compile_options(vexmoor_engine PUBLIC -fexceptions -Wno-deprecated-experimental-coroutine
  "SHELL:-include ${CMAKE_SOURCE_DIR}/src/engine/core/web/FloatCharConv.h")
target_link_options(vexmoor PRIVATE
  -fexceptions
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS
  # What the page calls: its life (pause, quit) and the questions its test asks.
  -sEXPORTED_FUNCTIONS=_main,_vexmoor_web_pause,_vexmoor_web_quit,_vexmoor_web_locate,_vexmoor_web_prefs,_vexmoor_web_state,_vexmoor_web_fetch_ended
  "SHELL:--js-library ${VEXMOOR_WEB_DIR}/library-audio.js"
  "SHELL:--pre-js ${VEXMOOR_WEB_DIR}/page-glue.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${VEXMOOR_FONT_DIR}/DejaVuSans.ttf@${VEXMOOR_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${VEXMOOR_FONT_DIR}/DejaVuSans-Bold.ttf@${VEXMOOR_FONT_DIR}/DejaVuSans-Bold.ttf")
# The pack is made at link time: a changed asset relinks.
file(GLOB_RECURSE VEXMOOR_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET vexmoor APPEND PROPERTY LINK_DEPENDS ${VEXMOOR_WEB_DIR}/page-glue.js
  ${VEXMOOR_WEB_DIR}/library-audio.js ${VEXMOOR_WEB_ASSETS})

add_custom_command(TARGET vexmoor POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VEXMOOR_WEB_DIR}/index.html $<TARGET_FILE_DIR:vexmoor>/index.html
  VERBATIM)
