# SPDX-License-Identifier: MIT
# Optimised builds (Release, RelWithDebInfo, MinSizeRel) get the hardening that Debian
# builds its own packages with: checked string and memory functions, stack canaries,
# a read-only relocation table bound at start, and a position-independent executable.
# Debug builds (the sanitizer preset among them) stay as they are: _FORTIFY_SOURCE needs
# optimisation. The fuzz build runs under AddressSanitizer, whose own checks the
# fortified functions would step around, so it is left unhardened too. The flags are
# ELF ones; a mingw-w64 build keeps its linker's defaults (ASLR, high-entropy addresses
# and DEP are already on in its executables).
option(CORVANE_HARDEN "Build optimised configurations with the distributions' hardening" ON)

if(CORVANE_HARDEN AND NOT CORVANE_BUILD_FUZZ AND CMAKE_SYSTEM_NAME STREQUAL "Linux"
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  set(_optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  # -U first: a compiler that defines its own level would warn of a redefinition.
  add_compile_options("$<${_optimised}:-U_FORTIFY_SOURCE>" "$<${_optimised}:-D_FORTIFY_SOURCE=2>"
                      "$<${_optimised}:-fstack-protector-strong>")
  add_link_options("$<${_optimised}:-Wl,-z,relro,-z,now>")
endif()
