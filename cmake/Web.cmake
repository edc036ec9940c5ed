# The web page: the game module, its packed files and the HTML shell (scripts/build-web).
# PLANETEE_WEB_ASSETS is the asset folder of a desktop build (rasterized art, synthesized audio).
set(PLANETEE_WEB_ASSETS "" CACHE PATH "assets folder of a desktop build to pack")
# The font is not packed: the page downloads it once for its own loading screen and writes it
# to this path before the game starts (scripts/web/planetee-page.js).
set_target_properties(planetee PROPERTIES OUTPUT_NAME planetee SUFFIX ".js")
# scripts/build-web rewrites this stamp when the packed files change, which relinks the module.
if(EXISTS "${PLANETEE_WEB_ASSETS}.stamp")
  set_property(TARGET planetee APPEND PROPERTY LINK_DEPENDS "${PLANETEE_WEB_ASSETS}.stamp")
endif()
target_link_options(planetee PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
  -sFETCH=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=[ccall,FS,UTF8ToString,stringToNewUTF8]
  -sEXIT_RUNTIME=0 -sMODULARIZE=0
  # SDL's audio calls these library helpers from its inline JavaScript.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/scripts/web/library-funcs.json
  "SHELL:--preload-file ${PLANETEE_WEB_ASSETS}@/assets"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/GameAssets/Data@/GameAssets/Data")
# The static SDL_image, SDL_ttf and SDL_mixer packages leave their own dependencies to the final link.
target_link_libraries(planetee PRIVATE ${PLANETEE_WEB_PREFIX}/lib/libpng16.a ${PLANETEE_WEB_PREFIX}/lib/libfreetype.a
                      ${PLANETEE_WEB_PREFIX}/lib/libz.a ${PLANETEE_WEB_PREFIX}/lib/libvorbisfile.a
                      ${PLANETEE_WEB_PREFIX}/lib/libvorbis.a ${PLANETEE_WEB_PREFIX}/lib/libogg.a)
