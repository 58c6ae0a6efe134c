# SPDX-License-Identifier: MIT
# The release's facts, all derived from project(VERSION) and CHANGELOG.md so that the
# version is typed in one place only. Included from the top-level CMakeLists.txt; sets
#   CORVANE_RELEASE_DATE       the release's date from the changelog, YYYY-MM-DD
#   CORVANE_RELEASE_YEAR       its year, for the copyright lines
#   CORVANE_RELEASE_MONTH      "December 2026", for the manual page's header
#   CORVANE_RELEASES_XML       the AppStream <release> elements, newest first
#   CORVANE_DEBIAN_CHANGELOG   the changelog in Debian's format (its trailer names
#                              CORVANE_MAINTAINER)
# and generates corvane_version.h (the target corvane_version) from
# cmake/corvane_version.h.in.

set(_changelog ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_changelog})

# Seconds since 1970 at midnight UTC of a date (the civil-from-days inverse).
function(_corvane_epoch year month day out)
  math(EXPR y "${year}")
  math(EXPR m "${month}")
  math(EXPR d "${day}")
  if(m LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
    math(EXPR mp "${m} + 9")
  else()
    math(EXPR mp "${m} - 3")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  math(EXPR doy "(153 * ${mp} + 2) / 5 + ${d} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR days "${era} * 146097 + ${doe} - 719468")
  math(EXPR seconds "${days} * 86400")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

# A date formatted with string(TIMESTAMP), which reads the time from SOURCE_DATE_EPOCH.
function(_corvane_format_date date format out)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${date}")
  _corvane_epoch(${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} epoch)
  set(saved "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  string(TIMESTAMP text "${format}" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${saved}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Words of TEXT wrapped to lines of at most WIDTH characters, the first starting with
# FIRST, the others with REST.
function(_corvane_wrap text width first rest out)
  string(REGEX REPLACE "[ \t\n]+" " " text "${text}")
  string(STRIP "${text}" text)
  string(REPLACE " " ";" words "${text}")
  set(result "")
  set(line "${first}")
  set(empty TRUE)
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(empty)
      string(APPEND line "${word}")
      set(empty FALSE)
    elseif(length GREATER width)
      string(APPEND result "${line}\n")
      set(line "${rest}${word}")
    else()
      string(APPEND line " ${word}")
    endif()
  endforeach()
  set(${out} "${result}${line}\n" PARENT_SCOPE)
endfunction()

function(_corvane_xml_escape text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# --- reading the changelog: "## [VERSION] - YYYY-MM-DD", "### Kind", "- item" -------
# Semicolons and square brackets would change how CMake splits lists: they travel as
# private characters and come back in the items.
string(ASCII 26 _semi)
string(ASCII 28 _open)
string(ASCII 29 _close)
file(READ ${_changelog} _text)
string(REPLACE ";" "${_semi}" _text "${_text}")
string(REPLACE "[" "${_open}" _text "${_text}")
string(REPLACE "]" "${_close}" _text "${_text}")
string(REPLACE "\n" ";" _lines "${_text}")
function(_corvane_restore text out)
  string(REPLACE "${_open}" "[" text "${text}")
  string(REPLACE "${_close}" "]" text "${text}")
  string(REPLACE "${_semi}" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
set(_versions "")
set(_version "")
set(_item "")
macro(_corvane_end_item)
  if(_version AND NOT _item STREQUAL "")
    string(REPLACE "`" "" _item "${_item}")
    list(APPEND _items_${_version} "${_item}")
  endif()
  set(_item "")
endmacro()
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^## ")
    _corvane_end_item()
    set(_version "")
    if(_line MATCHES "^## ${_open}([0-9][0-9.]*)${_close} - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
      set(_version ${CMAKE_MATCH_1})
      if(_version IN_LIST _versions)
        message(FATAL_ERROR "CHANGELOG.md: ${_version} has two sections")
      endif()
      set(_date_${_version} ${CMAKE_MATCH_2})
      set(_items_${_version} "")
      list(APPEND _versions ${_version})
    elseif(NOT _line MATCHES "^## ${_open}Unreleased${_close}$")
      _corvane_restore("${_line}" _shown)
      message(FATAL_ERROR "CHANGELOG.md: a release heading reads '## [VERSION] - YYYY-MM-DD', "
                          "not '${_shown}'")
    endif()
  elseif(_line MATCHES "^- (.*)$")
    _corvane_end_item()
    set(_item "${CMAKE_MATCH_1}")
  elseif(_line MATCHES "^  +(.*)$" AND NOT _item STREQUAL "")
    string(APPEND _item " ${CMAKE_MATCH_1}")
  else()
    _corvane_end_item()
  endif()
endforeach()
_corvane_end_item()

list(GET _versions 0 _newest)
if(NOT _newest STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md: the newest release is ${_newest}, but project(VERSION) "
                      "is ${PROJECT_VERSION}. Add its section to the changelog.")
endif()

set(CORVANE_RELEASE_DATE ${_date_${PROJECT_VERSION}})
string(SUBSTRING ${CORVANE_RELEASE_DATE} 0 4 CORVANE_RELEASE_YEAR)
_corvane_format_date(${CORVANE_RELEASE_DATE} "%B %Y" CORVANE_RELEASE_MONTH)

# --- what is made from it ----------------------------------------------------------
set(CORVANE_MAINTAINER "" CACHE STRING
    "The Debian package's Maintainer, as \"Name <address>\": the packager's own")

set(CORVANE_RELEASES_XML "")
set(CORVANE_DEBIAN_CHANGELOG "")
if(CORVANE_MAINTAINER)
  set(_signer "${CORVANE_MAINTAINER}")
else()
  set(_signer "The Corvane developers")
endif()
foreach(_v IN LISTS _versions)
  set(_date ${_date_${_v}})
  if(NOT _items_${_v})
    message(FATAL_ERROR "CHANGELOG.md: the release ${_v} lists no change (\"- ...\" lines)")
  endif()
  string(APPEND CORVANE_RELEASES_XML "    <release version=\"${_v}\" date=\"${_date}\">\n"
                                     "      <description>\n        <ul>\n")
  string(APPEND CORVANE_DEBIAN_CHANGELOG "corvane (${_v}) unstable; urgency=medium\n\n")
  foreach(_i IN LISTS _items_${_v})
    _corvane_xml_escape("${_i}" _escaped)
    _corvane_restore("${_escaped}" _escaped)
    string(APPEND CORVANE_RELEASES_XML "          <li>${_escaped}</li>\n")
    _corvane_wrap("${_i}" 78 "  * " "    " _wrapped)
    _corvane_restore("${_wrapped}" _wrapped)
    string(APPEND CORVANE_DEBIAN_CHANGELOG "${_wrapped}")
  endforeach()
  string(APPEND CORVANE_RELEASES_XML "        </ul>\n      </description>\n    </release>\n")
  _corvane_format_date(${_date} "%a, %d %b %Y %H:%M:%S +0000" _stamp)
  string(APPEND CORVANE_DEBIAN_CHANGELOG "\n -- ${_signer}  ${_stamp}\n\n")
endforeach()
string(STRIP "${CORVANE_RELEASES_XML}" CORVANE_RELEASES_XML)
string(REGEX REPLACE "\n+$" "\n" CORVANE_DEBIAN_CHANGELOG "${CORVANE_DEBIAN_CHANGELOG}")

# The version header, for C++ and for the Windows resource compiler.
math(EXPR CORVANE_VERSION_MAJOR "${PROJECT_VERSION_MAJOR}")
math(EXPR CORVANE_VERSION_MINOR "${PROJECT_VERSION_MINOR}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/corvane_version.h.in
               ${PROJECT_BINARY_DIR}/generated/corvane_version.h @ONLY)
add_library(corvane_version INTERFACE)
target_include_directories(corvane_version INTERFACE ${PROJECT_BINARY_DIR}/generated)

# Scripts compare the program's answer with this, never with a typed version.
file(WRITE ${PROJECT_BINARY_DIR}/corvane-version.txt "${PROJECT_VERSION}\n")
