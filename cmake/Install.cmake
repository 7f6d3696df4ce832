# Installs the game as a desktop program is laid out (GNUInstallDirs): the program in bin/, its
# generated assets in share/zombie-defence/, the menu entry, icons, AppStream metainfo and the
# manual page; and packages it as a Debian package with CPack (`cpack -G DEB` in the tree).
# The documentation folder is named after the package, not after the CMake project.
set(CMAKE_INSTALL_DOCDIR "share/doc/zombie-defence")
include(GNUInstallDirs)

# The program finds its assets from where it is: this path, relative to the program's folder.
file(RELATIVE_PATH ZD_INSTALLED_ASSETS_FROM_BIN
     "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/zombie-defence")
target_compile_definitions(zombie-defence PRIVATE ZD_INSTALLED_ASSETS_FROM_BIN="${ZD_INSTALLED_ASSETS_FROM_BIN}"
                           ZD_VERSION="${PROJECT_VERSION}")

install(TARGETS zombie-defence RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The icons are assets too, but they belong to the desktop's icon theme, not to the game.
install(DIRECTORY "${ZD_ASSET_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/zombie-defence"
        PATTERN "icons" EXCLUDE)

set(ZD_ICON_SIZES 16 32 48 64 128 192 256 512)
foreach(size IN LISTS ZD_ICON_SIZES)
  install(FILES "${ZD_ASSET_DIR}/icons/zombie-defence-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME zombie-defence.png)
endforeach()

set(ZD_SHARE_SOURCE "${CMAKE_SOURCE_DIR}/desktop/share")
set(ZD_METAINFO_ID io.github.zombiedefence.ZombieDefence)
configure_file("${ZD_SHARE_SOURCE}/${ZD_METAINFO_ID}.metainfo.xml"
               "${CMAKE_BINARY_DIR}/share/${ZD_METAINFO_ID}.metainfo.xml" @ONLY)
configure_file("${ZD_SHARE_SOURCE}/zombie-defence.6" "${CMAKE_BINARY_DIR}/share/zombie-defence.6" @ONLY)
# Manual pages are installed compressed, as the packaging rules of the desktop expect.
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/share/zombie-defence.6.gz"
  COMMAND "${GZIP_PROGRAM}" -9 -n -f -k "${CMAKE_BINARY_DIR}/share/zombie-defence.6"
  DEPENDS "${CMAKE_BINARY_DIR}/share/zombie-defence.6"
  VERBATIM)
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/share/changelog.gz"
  COMMAND "${GZIP_PROGRAM}" -9 -n -c "${ZD_SHARE_SOURCE}/changelog" > "${CMAKE_BINARY_DIR}/share/changelog.gz"
  DEPENDS "${ZD_SHARE_SOURCE}/changelog"
  VERBATIM)
add_custom_target(zd_share_files ALL
  DEPENDS "${CMAKE_BINARY_DIR}/share/zombie-defence.6.gz" "${CMAKE_BINARY_DIR}/share/changelog.gz")

install(FILES "${ZD_SHARE_SOURCE}/zombie-defence.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_BINARY_DIR}/share/${ZD_METAINFO_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${CMAKE_BINARY_DIR}/share/zombie-defence.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${ZD_SHARE_SOURCE}/copyright" "${CMAKE_BINARY_DIR}/share/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# --- the Debian package --------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zombie-defence)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Zombie Defence developers")
set(CPACK_PACKAGE_CONTACT "The Zombie Defence developers <developers@zombiedefence.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lane-based zombie defence shooter")
set(CPACK_PACKAGE_DESCRIPTION
    "Zombies of 23 kinds walk in from the right along the rows of a battle\nfield; your commando stands at the left and fires where you tap. Win\nbattles for gold and gems, unlock weapons and commandos in the armoury,\nfight by day and by night.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries' packages come from the program's own links; the font is read by path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
# Folders the package shares with others are not its own.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Debian keeps games in /usr/games; the assets stay as far from the program as from bin/.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/cmake/DebianGamesFolder.cmake")
include(CPack)
