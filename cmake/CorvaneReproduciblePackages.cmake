# SPDX-License-Identifier: MIT
# Run by cpack after the packages are made (CPACK_POST_BUILD_SCRIPTS, before
# SHA256SUMS): cmake/corvane_archive.py fixes what CPack takes from the builder's disk
# and user. The .deb's ar headers carry the modes of its parts as the umask left them;
# CPack's zip holds each member's access and change times and the builder's user and
# group, which no two builds share, so it is written again.
foreach(_file IN LISTS CPACK_PACKAGE_FILES)
  if(_file MATCHES "\\.(zip|deb)$")
    find_program(_corvane_python NAMES python3 REQUIRED)
    execute_process(COMMAND "${_corvane_python}" "${CMAKE_CURRENT_LIST_DIR}/corvane_archive.py"
                            "${_file}" "$ENV{SOURCE_DATE_EPOCH}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
