# SPDX-License-Identifier: MIT
# The same sources give the same bytes, whoever builds them, wherever and whenever:
# the Linux executable, corvane.exe, the .deb and the zip. scripts/check-reproducible
# builds twice and compares. Included from the top-level CMakeLists.txt after
# CorvaneRelease.cmake and before the targets and the packaging.
#
# - Time: nothing takes the clock. Where an artefact needs a time (the members of the
#   .deb and of the zip) it is SOURCE_DATE_EPOCH; when that is not set, cpack takes
#   the time of the last commit (git log -1 --format=%ct), and outside a git checkout
#   the release's date from CHANGELOG.md. The manual page's date, the AppStream
#   release dates and the Debian changelog's trailers are the changelog's own dates
#   (CorvaneRelease.cmake), not the build's.
# - Paths: the source and build folders are mapped to fixed names in everything the
#   compiler writes (__FILE__, debug information).
# - Archives: members sorted, owned by root, modes fixed (the two CPack scripts below,
#   and cmake/corvane_archive.py).

# --- the default SOURCE_DATE_EPOCH --------------------------------------------------
# The release date is the fall-back for a source tree without git (an unpacked tarball).
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${CORVANE_RELEASE_DATE}")
_corvane_epoch(${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} CORVANE_RELEASE_EPOCH)
# Read by the CPack scripts below, at packaging time: the last commit may have moved
# since the configuration.
set(CPACK_CORVANE_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_CORVANE_RELEASE_EPOCH "${CORVANE_RELEASE_EPOCH}")

# --- no build paths in the binaries -------------------------------------------------
# -ffile-prefix-map covers __FILE__ (-fmacro-prefix-map) and the debug information
# (-fdebug-prefix-map, the compilation folder included). The build folder is named
# last so that it wins where it lies inside the source folder.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
                      "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
endif()

# --- no time in the binaries ----------------------------------------------------------
# A PE file's header carries the link's time unless told not to; GNU ld then writes 0.
# The GNU build ID of the Linux executable is a hash of its contents: it follows.
if(MINGW)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
# Qt's resource compiler stores each file's modification time (the checkout's time
# here) from its format 2 on; format 1 stores none, and nothing reads it.
set(CMAKE_AUTORCC_OPTIONS --format-version 1)

# --- the packages -------------------------------------------------------------------
# Directories that the install creates get 0755 whatever the builder's umask; files
# get install()'s own fixed modes.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Before the packages are made: SOURCE_DATE_EPOCH (which CPack's DEB generator reads
# for every time in the .deb) and the staged files' times and modes.
list(APPEND CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/CorvaneReproducibleStage.cmake)
# After: the .deb's ar headers and the whole zip, which CPack makes from the builder's
# disk and user (before SHA256SUMS).
list(APPEND CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/CorvaneReproduciblePackages.cmake)
