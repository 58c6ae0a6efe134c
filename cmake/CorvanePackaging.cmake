# SPDX-License-Identifier: MIT
# What `cmake --install` puts in place and what CPack packs from it: on Linux the Debian
# package (cpack -G DEB), on Windows the zip of corvane.exe (cpack -G ZIP). Both install
# exactly what the package holds, at the same places below the prefix:
#   cmake --install BUILD --prefix /usr --strip     gives the .deb's tree
#   cmake --install BUILD --prefix DIR              gives the zip's contents
# Included from the top-level CMakeLists.txt after the targets exist.

set(CORVANE_HOMEPAGE "https://corvane.org" CACHE STRING
    "The project's web address: the AppStream homepage, with the screenshots below it")

# One description for the Debian control data and the AppStream metadata.
set(CORVANE_SUMMARY "Write lists of file names into plain text files")
set(_paragraph1
    "Corvane lists the files of a folder, narrowed to one extension, and writes their \
names into a plain text file, one a line. It can also gather a list by hand from several \
folders and write that.")
set(_paragraph2
    "It opens at a game's install folder, read from a Wine prefix's registry. The command \
line (corvane list) writes the same lists from scripts, without a display.")

if(CORVANE_BUILD_QT AND UNIX AND NOT APPLE)
  include(GNUInstallDirs)
  set(_id org.corvane.Corvane)
  set(_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/corvane)
  set(_made ${PROJECT_BINARY_DIR}/package)
  file(MAKE_DIRECTORY ${_made})

  # Debian removes symbols, .comment and .note from its binaries (dh_strip); so do we,
  # whenever the install strips (cmake --install --strip, or CPack).
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/corvane\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()")

  install(FILES ${PROJECT_SOURCE_DIR}/resources/${_id}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size 16 32 48)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icon-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME corvane.png)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icon.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME corvane.svg)

  # AppStream: what software centres list.
  _corvane_xml_escape("${_paragraph1}" _p1)
  _corvane_xml_escape("${_paragraph2}" _p2)
  set(CORVANE_DESCRIPTION_XML "    <p>${_p1}</p>\n    <p>${_p2}</p>")
  set(CORVANE_SCREENSHOT_URL "${CORVANE_HOMEPAGE}/screenshots")
  configure_file(${PROJECT_SOURCE_DIR}/resources/${_id}.metainfo.xml.in
                 ${_made}/${_id}.metainfo.xml @ONLY)
  install(FILES ${_made}/${_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # Debian installs pages and changelogs compressed, without the file's name and time
  # in the gzip header, so that the same sources give the same package.
  find_program(CORVANE_GZIP gzip REQUIRED)
  function(_corvane_gzip source target)
    execute_process(COMMAND ${CORVANE_GZIP} -9nc ${source} OUTPUT_FILE ${target}
                    COMMAND_ERROR_IS_FATAL ANY)
  endfunction()
  configure_file(${PROJECT_SOURCE_DIR}/resources/corvane.1 ${_made}/corvane.1 @ONLY)
  _corvane_gzip(${_made}/corvane.1 ${_made}/corvane.1.gz)
  install(FILES ${_made}/corvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  file(WRITE ${_made}/changelog "${CORVANE_DEBIAN_CHANGELOG}")
  _corvane_gzip(${_made}/changelog ${_made}/changelog.gz)

  # The copyright file in Debian's machine-readable format, the licence text from
  # LICENSE (Debian calls the MIT licence "Expat").
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE _licence)
  string(REGEX REPLACE "^.*\n(Permission is hereby granted)" "\\1" _licence "${_licence}")
  string(STRIP "${_licence}" _licence)
  string(REGEX REPLACE "\n\n" "\n.\n" _licence "${_licence}")
  string(REPLACE "\n" "\n " _licence "${_licence}")
  file(WRITE ${_made}/copyright
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: Corvane\n"
       "Source: ${CORVANE_HOMEPAGE}\n"
       "\n"
       "Files: *\n"
       "Copyright: ${CORVANE_RELEASE_YEAR} The Corvane developers\n"
       "License: Expat\n"
       "\n"
       "License: Expat\n"
       " ${_licence}\n")
  install(FILES ${_made}/copyright ${_made}/changelog.gz DESTINATION ${_doc})
  install(FILES ${PROJECT_SOURCE_DIR}/resources/corvane.lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME corvane)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME corvane)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_HOMEPAGE_URL "${CORVANE_HOMEPAGE}")
  set(CPACK_PACKAGE_CONTACT "${CORVANE_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CORVANE_MAINTAINER}")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "writes lists of file names into plain text files")
  _corvane_wrap("${_paragraph1}" 79 "" "" _d1)
  _corvane_wrap("${_paragraph2}" 79 "" "" _d2)
  set(CPACK_PACKAGE_DESCRIPTION "${_d1}\n${_d2}")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Refuses a package without a Maintainer, at cpack time, so that a plain build needs none.
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CorvaneCPackChecks.cmake)
  include(CPack)
elseif(WIN32 AND NOT CORVANE_BUILD_QT)
  # The zip: corvane.exe (installed by cmake/CorvaneWin32.cmake), the licence and a
  # readme, all in Windows' line endings, at the top of the archive.
  set(_made ${PROJECT_BINARY_DIR}/package)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${_made}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/resources/README-windows.txt.in ${_made}/README.txt @ONLY
                 NEWLINE_STYLE CRLF)
  install(FILES ${_made}/LICENSE.txt ${_made}/README.txt DESTINATION .)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME corvane)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_FILE_NAME corvane-${PROJECT_VERSION}-win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  list(APPEND CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/CorvaneSha256Sums.cmake)
  include(CPack)
endif()
