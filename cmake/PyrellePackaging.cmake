# Installation layout and the Debian package.
#
#   /usr/bin/pyrelle                the program
#   /usr/bin/pyrelle-calc           the command-line companion
#   /usr/share/pyrelle/*.rtf        the documents (DocumentFolderFor() finds them from bin)
#   /usr/share/applications, /usr/share/metainfo, /usr/share/icons/hicolor/*/apps
#   /usr/share/doc/pyrelle          copyright and changelog
#   /usr/share/man/man1             pyrelle.1, pyrelle-calc.1
#   /usr/share/bash-completion/completions/pyrelle-calc   (installed by cli/pyrelle-calc)
#
# `cmake --install` lays this out under any prefix. packaging/build_deb.py stages such an install
# in a folder of its own and packs the .deb from it with dpkg-deb, its library dependencies
# computed by dpkg-shlibdeps (scripts/package makes a release build and packs it).

set(PYRELLE_APP_ID org.pyrelle.Pyrelle)
set(PYRELLE_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(PYRELLE_DEB_RELEASE 1)
set(PYRELLE_DEB_VERSION ${PROJECT_VERSION}-${PYRELLE_DEB_RELEASE})
set(PYRELLE_DEB_MAINTAINER "Pyrelle maintainers <maintainers@example.org>")
# Icon sizes of the hicolor theme the desktops look in; the SVG covers the rest.
set(PYRELLE_ICON_SIZES 16 22 24 32 48 64 128 256)

# --- The programs and the documents ------------------------------------------------------------
install(TARGETS pyrelle pyrelle-calc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
file(GLOB PYRELLE_INSTALLED_DOCUMENTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/documents/*.rtf)
install(FILES ${PYRELLE_INSTALLED_DOCUMENTS} DESTINATION ${PYRELLE_DOCUMENT_DIR})

# --- Desktop integration ------------------------------------------------------------------------
install(FILES ${PYRELLE_PACKAGING_DIR}/${PYRELLE_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PYRELLE_PACKAGING_DIR}/${PYRELLE_APP_ID}.metainfo.xml
    ${CMAKE_BINARY_DIR}/packaging/${PYRELLE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${PYRELLE_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The emblem is the icon: the SVG as it is, and PNGs rendered from it at build time.
find_program(PYRELLE_RSVG_CONVERT rsvg-convert REQUIRED)
set(PYRELLE_EMBLEM ${CMAKE_SOURCE_DIR}/platform/resources/emblem.svg)
set(PYRELLE_ICON_PNGS)
foreach(size ${PYRELLE_ICON_SIZES})
    set(png ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}/${PYRELLE_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}
        COMMAND ${PYRELLE_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${PYRELLE_EMBLEM}
        DEPENDS ${PYRELLE_EMBLEM} VERBATIM)
    list(APPEND PYRELLE_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(pyrelle_icons ALL DEPENDS ${PYRELLE_ICON_PNGS})
install(FILES ${PYRELLE_EMBLEM} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${PYRELLE_APP_ID}.svg)

# --- Debian documentation: copyright and a compressed changelog --------------------------------
configure_file(${PYRELLE_PACKAGING_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog.Debian @ONLY)
find_program(PYRELLE_GZIP gzip REQUIRED)
set(PYRELLE_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
# -n leaves out name and time, so the same changelog always compresses to the same bytes.
add_custom_command(OUTPUT ${PYRELLE_CHANGELOG_GZ}
    COMMAND ${PYRELLE_GZIP} -9 -n -f -k ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian VERBATIM)
add_custom_target(pyrelle_changelog ALL DEPENDS ${PYRELLE_CHANGELOG_GZ})
install(FILES ${PYRELLE_PACKAGING_DIR}/copyright ${PYRELLE_CHANGELOG_GZ}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pyrelle)
install(FILES ${PYRELLE_PACKAGING_DIR}/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME pyrelle)

# --- Manual pages, compressed as Debian keeps them --------------------------------------------------
set(PYRELLE_MAN_PAGES)
foreach(page pyrelle pyrelle-calc)
    configure_file(${PYRELLE_PACKAGING_DIR}/${page}.1 ${CMAKE_BINARY_DIR}/packaging/man/${page}.1 @ONLY)
    set(gz ${CMAKE_BINARY_DIR}/packaging/man/${page}.1.gz)
    add_custom_command(OUTPUT ${gz}
        COMMAND ${PYRELLE_GZIP} -9 -n -f -k ${CMAKE_BINARY_DIR}/packaging/man/${page}.1
        DEPENDS ${CMAKE_BINARY_DIR}/packaging/man/${page}.1 VERBATIM)
    list(APPEND PYRELLE_MAN_PAGES ${gz})
endforeach()
add_custom_target(pyrelle_man_pages ALL DEPENDS ${PYRELLE_MAN_PAGES})
install(FILES ${PYRELLE_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# --- The .deb's control file --------------------------------------------------------------------
# build_deb.py adds what only the staged install tells: Architecture, Installed-Size and Depends
# (the packages of the libraries the executables link). Qt's window-system plugin for X comes with
# libqt6gui6, which the program links, so no package is named by hand.
configure_file(${PYRELLE_PACKAGING_DIR}/control.in ${CMAKE_BINARY_DIR}/packaging/control @ONLY)

# --- Checks --------------------------------------------------------------------------------------
find_program(PYRELLE_DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(PYRELLE_APPSTREAMCLI appstreamcli)
if(PYRELLE_DESKTOP_FILE_VALIDATE)
    add_test(NAME packaging_desktop_entry
        COMMAND ${PYRELLE_DESKTOP_FILE_VALIDATE} ${PYRELLE_PACKAGING_DIR}/${PYRELLE_APP_ID}.desktop)
    set_tests_properties(packaging_desktop_entry PROPERTIES LABELS package FAIL_REGULAR_EXPRESSION "error:|warning:")
endif()
if(PYRELLE_APPSTREAMCLI)
    add_test(NAME packaging_metainfo COMMAND ${PYRELLE_APPSTREAMCLI} validate --no-net --explain
        ${CMAKE_BINARY_DIR}/packaging/${PYRELLE_APP_ID}.metainfo.xml)
    set_tests_properties(packaging_metainfo PROPERTIES LABELS package)
endif()

# Debian's python3 carries the accessibility bindings the program walk needs.
find_program(PYRELLE_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
# A package is made from a hardened build (PyrelleHardening): sanitizer and Debug builds are
# never shipped.
if(PYRELLE_SYSTEM_PYTHON AND PYRELLE_HARDENED)
    add_test(NAME packaging_deb COMMAND ${PYRELLE_SYSTEM_PYTHON}
        ${PYRELLE_PACKAGING_DIR}/check_package.py ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
    # Two packs, dpkg-shlibdeps and lintian take a while; the program walk has its own limit.
    set_tests_properties(packaging_deb PROPERTIES LABELS "package;e2e" TIMEOUT 600)
endif()
