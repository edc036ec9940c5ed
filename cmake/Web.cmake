# The web page: the game module, its packed files and the HTML shell (scripts/build-web).
# PLANETEE_WEB_ASSETS is the asset folder of a desktop build (rasterized art, synthesized audio).
set(PLANETEE_WEB_ASSETS "" CACHE PATH "assets folder of a desktop build to pack")
set(PLANETEE_WEB_FONT "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf" CACHE FILEPATH "font to pack")
set_target_properties(planetee PROPERTIES OUTPUT_NAME planetee SUFFIX ".js")
target_link_options(planetee PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
  -sFETCH=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=[ccall,FS,UTF8ToString,stringToNewUTF8]
  -sEXIT_RUNTIME=0 -sMODULARIZE=0
  # SDL's audio calls these library helpers from its inline JavaScript.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/scripts/web/library-funcs.json
  "SHELL:--preload-file ${PLANETEE_WEB_ASSETS}@/assets"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/GameAssets/Data@/GameAssets/Data"
  "SHELL:--preload-file ${PLANETEE_WEB_FONT}@${PLANETEE_WEB_FONT}")
# The static SDL_image and SDL_ttf packages leave their own dependencies to the final link.
target_link_libraries(planetee PRIVATE ${PLANETEE_WEB_PREFIX}/lib/libpng16.a ${PLANETEE_WEB_PREFIX}/lib/libfreetype.a
                      ${PLANETEE_WEB_PREFIX}/lib/libz.a)
