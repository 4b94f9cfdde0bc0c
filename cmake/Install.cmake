# What a till PC installs, and its Debian package (cpack -G DEB in the build
# folder): the programs, the launcher that gives each user a program folder,
# the language files, the desktop entry and icon, and the systemd user unit.
include(GNUInstallDirs)

install(TARGETS BrevonRuvo BrevonRuvoDb ruvo-report RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/brevonruvo-till
        DESTINATION ${CMAKE_INSTALL_BINDIR})

# Every language file the sources carry, wherever a folder keeps them; the
# launcher brings them into the user's program folder.
file(GLOB_RECURSE _ruvo_languages CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/resources/*.lng ${PROJECT_SOURCE_DIR}/tools/*.lng
    ${PROJECT_SOURCE_DIR}/src/*.lng)
install(FILES ${_ruvo_languages} DESTINATION ${CMAKE_INSTALL_DATADIR}/brevonruvo/Resource)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/brevonruvo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/brevonruvo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brevonruvo)
# The unit names the launcher where it is installed: the prefix is known only
# when installing (the package's is /usr).
install(CODE "
    set(BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    configure_file(\"${PROJECT_SOURCE_DIR}/packaging/brevonruvo.service\"
                   \"${PROJECT_BINARY_DIR}/packaging/brevonruvo.service\" @ONLY)")
install(FILES ${PROJECT_BINARY_DIR}/packaging/brevonruvo.service DESTINATION lib/systemd/user)

set(CPACK_PACKAGE_NAME brevonruvo)
set(CPACK_PACKAGE_VENDOR "Brevon Ruvo")
set(CPACK_PACKAGE_CONTACT "Brevon Ruvo <destek@brevonruvo.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Touch-screen till program of a retail store")
set(CPACK_PACKAGE_DESCRIPTION "Brevon Ruvo is the point-of-sale program of a retail suite: \
it rings up sales against the store database that all tills share, with fiscal devices, \
payment terminals, printers and the head office.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY brevonruvo)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link are found by dpkg-shlibdeps; the rest are
# loaded at run time: the database drivers and the fonts of the print designs
# (Arial and its kin).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-psql, fonts-liberation2, fonts-dejavu-core")
# Qt's own translated texts and the print server of the receipt printer's queue.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, cups")
# SQL Server stores, and the kiosk session of the README.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS
    "libqt6sql6-odbc, tdsodbc, lightdm, openbox, x11-xserver-utils, unclutter-xfixes, \
pipewire-pulse, wireplumber")
include(CPack)
