# SPDX-License-Identifier: MIT
# Fails when the version (VERSION, from project()) is typed in a source or resource
# text: the header, the .rc's version block, the manual page and the packages are all
# made from project(VERSION), and a typed copy would fall behind at the next release.
string(REPLACE "." "\\." pattern "${VERSION}")
file(GLOB_RECURSE files "${ROOT}/src/*" "${ROOT}/resources/*")
set(bad "")
foreach(f IN LISTS files)
  if(f MATCHES "\\.(png|bmp|ico|svg)$")
    continue()  # art: its numbers are coordinates and pixels
  endif()
  file(STRINGS "${f}" lines REGEX "(^|[^0-9.])${pattern}([^0-9]|$)")
  if(lines)
    file(RELATIVE_PATH name "${ROOT}" "${f}")
    list(APPEND bad "${name}: ${lines}")
  endif()
endforeach()
if(bad)
  string(REPLACE ";" "\n  " bad "${bad}")
  message(FATAL_ERROR "The version ${VERSION} is typed here; use corvane_version.h or "
                      "@PROJECT_VERSION@ instead:\n  ${bad}")
endif()
message(STATUS "${VERSION} is typed nowhere in src/ and resources/")
