# SPDX-License-Identifier: MIT
# Fails when a source file does not name its licence near its top: C++ sources and
# headers, CMake files and scripts under src/ tests/ bench/ fuzz/ scripts/ cmake/ and the
# top folder's CMakeLists.txt. Data (fixtures, fuzz corpora) is left alone.
# scripts/add-spdx adds the line where it is missing.
set(files "${ROOT}/CMakeLists.txt")
foreach(dir src tests bench fuzz cmake)
  file(GLOB_RECURSE found "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp" "${ROOT}/${dir}/*.cmake"
       "${ROOT}/${dir}/CMakeLists.txt" "${ROOT}/${dir}/*.sh" "${ROOT}/${dir}/*.py")
  list(APPEND files ${found})
endforeach()
file(GLOB scripts "${ROOT}/scripts/*")
list(APPEND files ${scripts})
set(bad "")
foreach(f IN LISTS files)
  file(STRINGS "${f}" head LIMIT_COUNT 3)
  if(NOT head MATCHES "SPDX-License-Identifier: MIT")
    file(RELATIVE_PATH name "${ROOT}" "${f}")
    list(APPEND bad "${name}")
  endif()
endforeach()
list(LENGTH files count)
if(bad)
  string(REPLACE ";" "\n  " bad "${bad}")
  message(FATAL_ERROR "These files lack 'SPDX-License-Identifier: MIT' in their first three "
                      "lines (scripts/add-spdx adds it):\n  ${bad}")
endif()
message(STATUS "${count} source files carry their licence line")
