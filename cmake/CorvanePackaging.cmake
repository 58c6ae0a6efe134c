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
  foreach(_program corvane corvane-cli)
    set(_component gui)
    if(_program STREQUAL "corvane-cli")
      set(_component cli)
    endif()
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${_program}\"
                        COMMAND_ERROR_IS_FATAL ANY)
      endif()" COMPONENT ${_component})
  endforeach()

  install(FILES ${PROJECT_SOURCE_DIR}/resources/${_id}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT gui)
  foreach(size 16 32 48)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icon-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME corvane.png COMPONENT gui)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icon.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME corvane.svg
          COMPONENT gui)

  # AppStream: what software centres list.
  _corvane_xml_escape("${_paragraph1}" _p1)
  _corvane_xml_escape("${_paragraph2}" _p2)
  set(CORVANE_DESCRIPTION_XML "    <p>${_p1}</p>\n    <p>${_p2}</p>")
  set(CORVANE_SCREENSHOT_URL "${CORVANE_HOMEPAGE}/screenshots")
  configure_file(${PROJECT_SOURCE_DIR}/resources/${_id}.metainfo.xml.in
                 ${_made}/${_id}.metainfo.xml @ONLY)
  install(FILES ${_made}/${_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
          COMPONENT gui)

  # Debian installs pages and changelogs compressed, without the file's name and time
  # in the gzip header, so that the same sources give the same package.
  find_program(CORVANE_GZIP gzip REQUIRED)
  function(_corvane_gzip source target)
    execute_process(COMMAND ${CORVANE_GZIP} -9nc ${source} OUTPUT_FILE ${target}
                    COMMAND_ERROR_IS_FATAL ANY)
  endfunction()
  # One manual page source for both programs: the command line alone gets its own
  # page under its own name, so that the two packages share no file.
  set(CORVANE_MAN_TITLE CORVANE)
  set(CORVANE_MAN_NAME corvane)
  set(CORVANE_MAN_COMMAND corvane)
  set(CORVANE_MAN_WINDOWS_SYNOPSIS ".B corvane\n.br\n")
  set(CORVANE_MAN_INTRO "Without arguments,\n.B corvane\nopens its windows: pick a drive and a \
folder, narrow the files shown to one\nextension, and write the names of all files shown, or \
of a list gathered by hand,\ninto a text file.")
  configure_file(${PROJECT_SOURCE_DIR}/resources/corvane.1 ${_made}/corvane.1 @ONLY)
  set(CORVANE_MAN_TITLE CORVANE-CLI)
  set(CORVANE_MAN_NAME corvane-cli)
  set(CORVANE_MAN_COMMAND corvane\\-cli)
  set(CORVANE_MAN_WINDOWS_SYNOPSIS "")
  set(CORVANE_MAN_INTRO ".B corvane\\-cli\nis the command line of\n.BR corvane (1)\n\
without its windows and without their libraries,\nfor servers and systems without a display.\n\
Without arguments, it shows its usage and exits 2.")
  configure_file(${PROJECT_SOURCE_DIR}/resources/corvane.1 ${_made}/corvane-cli.1 @ONLY)
  _corvane_gzip(${_made}/corvane.1 ${_made}/corvane.1.gz)
  _corvane_gzip(${_made}/corvane-cli.1 ${_made}/corvane-cli.1.gz)
  install(FILES ${_made}/corvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT gui)
  install(FILES ${_made}/corvane-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT cli)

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
  # Debian wants both in each package's own folder: the same two files, twice.
  install(FILES ${_made}/copyright ${_made}/changelog.gz DESTINATION ${_doc} COMPONENT gui)
  install(FILES ${_made}/copyright ${_made}/changelog.gz DESTINATION ${_doc}-cli COMPONENT cli)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/corvane.lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME corvane COMPONENT gui)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/corvane-cli.lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME corvane-cli
          COMPONENT cli)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME corvane)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_HOMEPAGE_URL "${CORVANE_HOMEPAGE}")
  set(CPACK_PACKAGE_CONTACT "${CORVANE_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CORVANE_MAINTAINER}")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # each package's Depends from its own binary
  # Two packages, as Debian splits a program's front-ends: corvane with the windows
  # (and `corvane list`), corvane-cli with the command line alone, which pulls in no
  # display stack. They share no file, so either or both can be installed.
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL gui cli)
  set(CPACK_COMPONENTS_GROUPING IGNORE)
  set(CPACK_DEBIAN_GUI_PACKAGE_NAME corvane)
  set(CPACK_DEBIAN_GUI_FILE_NAME DEB-DEFAULT)
  _corvane_wrap("${_paragraph1}" 79 "" "" _d1)
  _corvane_wrap("${_paragraph2}" 79 "" "" _d2)
  set(CPACK_DEBIAN_GUI_DESCRIPTION
      "writes lists of file names into plain text files\n${_d1}\n${_d2}")
  set(CPACK_DEBIAN_CLI_PACKAGE_NAME corvane-cli)
  set(CPACK_DEBIAN_CLI_FILE_NAME DEB-DEFAULT)
  _corvane_wrap("${_paragraph1}" 79 "" "" _c1)
  _corvane_wrap("This package holds the command line alone (corvane-cli list), for servers \
and scripts on systems without a display: it needs no graphical libraries. The package \
corvane holds the windows, with the same command line." 79 "" "" _c2)
  set(CPACK_DEBIAN_CLI_DESCRIPTION
      "writes lists of file names into plain text files (command line)\n${_c1}\n${_c2}")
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
