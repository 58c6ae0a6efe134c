# SPDX-License-Identifier: MIT
# Run by cpack once the files are staged, before any package is made from them
# (CPACK_PRE_BUILD_SCRIPTS, set in CorvaneReproducible.cmake).
# - SOURCE_DATE_EPOCH, when the builder gave none: the last commit's time, else the
#   release's date. CPack's DEB generator reads it for every member's time and the
#   zip script after it for the zip's.
# - The staged files' modes, whatever the builder's umask: 0755 for folders and
#   programs, 0644 for the rest; their times: SOURCE_DATE_EPOCH.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} OR "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(_epoch "")
  find_program(_corvane_git git)
  if(_corvane_git)
    execute_process(COMMAND "${_corvane_git}" -C "${CPACK_CORVANE_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE _epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE _failed ERROR_QUIET)
    if(_failed OR NOT _epoch MATCHES "^[0-9]+$")
      set(_epoch "")
    endif()
  endif()
  if(_epoch STREQUAL "")
    set(_epoch "${CPACK_CORVANE_RELEASE_EPOCH}")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${_epoch}")
endif()
if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is '$ENV{SOURCE_DATE_EPOCH}', not seconds since 1970")
endif()
message(STATUS "Package times: SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}")

# Modes and the tools below are those of a Unix build host.
if(NOT CMAKE_HOST_UNIX)
  return()
endif()
find_program(_corvane_touch touch)
file(GLOB_RECURSE _staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(_path IN LISTS _staged)
  if(IS_SYMLINK "${_path}")
    continue()
  elseif(IS_DIRECTORY "${_path}")
    set(_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
              WORLD_EXECUTE)
  else()
    execute_process(COMMAND test -x "${_path}" RESULT_VARIABLE _not_executable)
    if(_not_executable)
      set(_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    else()
      set(_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                WORLD_EXECUTE)
    endif()
  endif()
  file(CHMOD "${_path}" PERMISSIONS ${_mode})
  if(_corvane_touch)
    execute_process(COMMAND "${_corvane_touch}" -h -d "@$ENV{SOURCE_DATE_EPOCH}" "${_path}")
  endif()
endforeach()
