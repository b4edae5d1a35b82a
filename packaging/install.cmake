# The desktop's files and the Debian package: a launcher entry, icons,
# AppStream metadata and a manual page, all named by one application id.
# The id is under example.org, the domain reserved for examples, because
# the game has no domain of its own and must not borrow someone else's.
set(TOVAK_APP_ID org.example.TovakAction)
set(TOVAK_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(TOVAK_GENERATED ${PROJECT_BINARY_DIR}/packaging)

configure_file(${TOVAK_PACKAGING}/tovak-action.desktop.in ${TOVAK_GENERATED}/${TOVAK_APP_ID}.desktop @ONLY)
configure_file(${TOVAK_PACKAGING}/tovak-action.metainfo.xml.in
  ${TOVAK_GENERATED}/${TOVAK_APP_ID}.metainfo.xml @ONLY)
configure_file(${TOVAK_PACKAGING}/tovak-action.6.in ${TOVAK_GENERATED}/tovak-action.6 @ONLY)
configure_file(${TOVAK_PACKAGING}/changelog.in ${TOVAK_GENERATED}/changelog @ONLY)

# Manual pages and changelogs are kept compressed, without a time stamp so
# that the package is the same bytes from the same sources.
find_program(GZIP gzip REQUIRED)
set(TOVAK_COMPRESSED)
foreach(file tovak-action.6 changelog)
  add_custom_command(OUTPUT ${TOVAK_GENERATED}/${file}.gz
    COMMAND ${GZIP} -9n -c ${TOVAK_GENERATED}/${file} > ${TOVAK_GENERATED}/${file}.gz
    DEPENDS ${TOVAK_GENERATED}/${file})
  list(APPEND TOVAK_COMPRESSED ${TOVAK_GENERATED}/${file}.gz)
endforeach()
add_custom_target(tovak_packaging_files ALL DEPENDS ${TOVAK_COMPRESSED})
# Building just the game is enough to install it.
if(TARGET tovak-action)
  add_dependencies(tovak-action tovak_packaging_files)
endif()

install(FILES ${TOVAK_GENERATED}/${TOVAK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TOVAK_GENERATED}/${TOVAK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TOVAK_GENERATED}/tovak-action.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${TOVAK_PACKAGING}/icons/icon${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${TOVAK_APP_ID}.png)
endforeach()
install(FILES ${TOVAK_PACKAGING}/copyright ${TOVAK_GENERATED}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tovak-action)

# cpack -G DEB, from a build of the game: tovak-action_<version>_amd64.deb.
set(CPACK_PACKAGE_NAME tovak-action)
set(CPACK_PACKAGE_VENDOR "The Tovak Action developers")
set(CPACK_PACKAGE_CONTACT "The Tovak Action developers <tovak-action@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D side-scrolling action game in pixel art")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Run right through ten stages, jump, dash and shoot, and reach each
stage's goal before its 200-second timer runs out. The difficulty
chosen on the title screen sets the lives. Plays in a window or full
screen, with the keyboard or a game pad.")
# The libraries come from the binary; the fonts cover the Japanese texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-ipaexfont-gothic")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
