# The desktop install and its Debian package. `cmake --install` lays out the game as the file
# system hierarchy expects it: the binary in <prefix>/games, its sprites, sounds and authored data
# in <prefix>/share/planetee (with the window's icon), a desktop entry, the icon at the icon theme's sizes and a man page.
# `cpack -G DEB` wraps the same tree into planetee_<version>_<arch>.deb (see scripts/package).
set(CMAKE_INSTALL_BINDIR games CACHE PATH "Where the game binary is installed (games, as Debian puts games)")
include(GNUInstallDirs)

set(planetee_share ${CMAKE_INSTALL_DATADIR}/planetee)
# The binary finds the shared folder relative to its own folder, so the install is relocatable.
file(RELATIVE_PATH planetee_share_relative ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/planetee)
target_compile_definitions(engine_app PRIVATE PLANETEE_SHARE_RELATIVE="${planetee_share_relative}")

# Icon: one SVG source rasterized at the sizes desktops look up, plus the SVG itself.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_svg ${PROJECT_SOURCE_DIR}/GameAssets/Art/icon/planetee.svg)
set(icon_out ${PROJECT_BINARY_DIR}/icons)
set(icon_pngs "")
foreach(size 16 24 32 48 64 128 256 512)
  set(png ${icon_out}/${size}x${size}/planetee.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_out}/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --format=png --output=${png} ${icon_svg}
    DEPENDS ${icon_svg}
    COMMENT "Rasterizing the ${size} px icon"
    VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The window's own icon sits with the assets, in the build tree as in the install.
set(window_icon ${PROJECT_BINARY_DIR}/assets/icon.png)
add_custom_command(OUTPUT ${window_icon}
  COMMAND ${CMAKE_COMMAND} -E copy ${icon_out}/128x128/planetee.png ${window_icon}
  DEPENDS ${icon_out}/128x128/planetee.png
  VERBATIM)
list(APPEND icon_pngs ${window_icon})

# Desktop entry and man page name the installed paths.
set(PLANETEE_INSTALLED_BINARY ${CMAKE_INSTALL_FULL_BINDIR}/planetee)
set(PLANETEE_INSTALLED_SHARE ${CMAKE_INSTALL_FULL_DATADIR}/planetee)
configure_file(${PROJECT_SOURCE_DIR}/packaging/planetee.desktop.in ${PROJECT_BINARY_DIR}/packaging/planetee.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/planetee.6 ${PROJECT_BINARY_DIR}/packaging/planetee.6 @ONLY)
set(CPACK_PACKAGE_CONTACT "Planetee developers <planetee@example.org>" CACHE STRING "Maintainer of the Debian package")
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
# Man page and changelog go compressed, without time stamps, as Debian keeps them.
find_program(GZIP gzip REQUIRED)
set(gz_files "")
foreach(doc planetee.6 changelog)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/${doc}.gz
    COMMAND ${GZIP} -9n -c ${PROJECT_BINARY_DIR}/packaging/${doc} > ${PROJECT_BINARY_DIR}/packaging/${doc}.gz
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/${doc}
    COMMENT "Compressing ${doc}")
  list(APPEND gz_files ${PROJECT_BINARY_DIR}/packaging/${doc}.gz)
endforeach()
add_custom_target(planetee_desktop_files ALL DEPENDS ${icon_pngs} ${gz_files})
if(TARGET test_e2e)
  # The install test installs the build tree, so it needs every installed file built.
  add_dependencies(test_e2e planetee_desktop_files)
endif()

install(TARGETS planetee RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_BINARY_DIR}/assets/art DESTINATION ${planetee_share})
# Only the Ogg Vorbis sounds: a build tree from before they were compressed may still hold WAVs.
install(DIRECTORY ${PROJECT_BINARY_DIR}/assets/audio DESTINATION ${planetee_share} FILES_MATCHING PATTERN "*.ogg")
install(FILES ${window_icon} DESTINATION ${planetee_share})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/GameAssets/Data/ DESTINATION ${planetee_share}/data PATTERN "*.md" EXCLUDE)
install(FILES ${PROJECT_BINARY_DIR}/packaging/planetee.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/packaging/planetee.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The licence, uncompressed and in Debian's machine-readable form, as Debian keeps it.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: runtime libraries from dpkg-shlibdeps, the font from its Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME planetee)
set(CPACK_PACKAGE_VENDOR "Planetee developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual golf game on tiny planets")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A golfer stands on the tee on top of a tiny planet. A timing tap drives the\n"
  "ball around the planet under radial gravity; it bounces, splashes, smashes\n"
  "obstacles and birds, and may come to rest on a green, where a pull-back drag\n"
  "putts it into the hole. Coins buy upgrades; characters, balls and planets\n"
  "unlock as distance goals are reached.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-comfortaa)
include(CPack)
