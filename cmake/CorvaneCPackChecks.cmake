# SPDX-License-Identifier: MIT
# Read by cpack for each generator. A Debian package names its maintainer, the
# packager: the build leaves that to them (-DCORVANE_MAINTAINER="Name <address>").
if(CPACK_GENERATOR STREQUAL "DEB"
   AND NOT CPACK_DEBIAN_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<> ]+@[^<> ]+>$")
  message(FATAL_ERROR "A Debian package needs its maintainer: configure with "
                      "-DCORVANE_MAINTAINER=\"Name <address>\" (now "
                      "'${CPACK_DEBIAN_PACKAGE_MAINTAINER}').")
endif()
