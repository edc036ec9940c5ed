# The web page's game module (scripts/build-web). The module holds no files: the page writes the
# assets and the authored data into its file system from packs it downloads (the first screens'
# pack before the start, the rest in the background), so a data change leaves the module as it
# is, and the module is optimised for size (it is most of what a first visit waits for).
set_target_properties(planetee PROPERTIES OUTPUT_NAME planetee SUFFIX ".js")
target_link_options(planetee PRIVATE
  -Oz -flto -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=[ccall,FS,UTF8ToString,stringToNewUTF8]
  -sEXIT_RUNTIME=0 -sMODULARIZE=0
  # SDL's audio calls these library helpers from its inline JavaScript.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/scripts/web/library-funcs.json)
# The static SDL_image, SDL_ttf and SDL_mixer packages leave their own dependencies to the final link.
target_link_libraries(planetee PRIVATE ${PLANETEE_WEB_PREFIX}/lib/libpng16.a ${PLANETEE_WEB_PREFIX}/lib/libfreetype.a
                      ${PLANETEE_WEB_PREFIX}/lib/libz.a ${PLANETEE_WEB_PREFIX}/lib/libvorbisfile.a
                      ${PLANETEE_WEB_PREFIX}/lib/libvorbis.a ${PLANETEE_WEB_PREFIX}/lib/libogg.a)
