# SPDX-License-Identifier: MIT
# Run by cpack once the packages are made: writes SHA256SUMS beside them, in the form
# `sha256sum -c SHA256SUMS` checks.
set(_sums "")
foreach(_file IN LISTS CPACK_PACKAGE_FILES)
  file(SHA256 "${_file}" _hash)
  get_filename_component(_name "${_file}" NAME)
  string(APPEND _sums "${_hash}  ${_name}\n")
endforeach()
file(WRITE "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS" "${_sums}")
