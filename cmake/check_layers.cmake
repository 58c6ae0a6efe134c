# SPDX-License-Identifier: MIT
# Fails on an #include that goes against the layers (CONTRIBUTING.md, "Layers"):
# - the logic folders form a DAG, in the levels below, lowest first: a file includes
#   its own folder, the folders of lower levels and the standard library, nothing
#   else (no Qt, no platform, no toolkit); folders of one level include none of each
#   other;
# - the toolkit-free folders include no toolkit: no Qt, nothing of qt/ or win32ui/;
# - neither toolkit includes the other's headers.
# ROOT is the source folder (src/). A folder that does not exist is skipped.
cmake_minimum_required(VERSION 3.25)

# The logic folders' order: the one place that states it.
set(logic_levels "controls" "shared" "ui browse chosen output" "app")
set(toolkit_free platform cli views)

set(bad "")
set(qt_header "^(Q[A-Za-z]|qt)")  # <QWidget>, <QtCore/QString>, <qtconfigmacros.h>

function(includes_of file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(names "")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]*[>\"]).*" "\\1" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

function(sources_of dir out)
  file(GLOB_RECURSE files "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# The logic.
set(below "")
foreach(level ${logic_levels})
  string(REPLACE " " ";" level "${level}")
  foreach(dir ${level})
    set(allowed ${below} ${dir})
    sources_of(${dir} files)
    foreach(f ${files})
      includes_of("${f}" names)
      foreach(name ${names})
        string(SUBSTRING "${name}" 1 -1 path)
        string(REGEX REPLACE "[>\"]$" "" path "${path}")
        if(name MATCHES "^<")
          # The standard library's headers are lower case without a folder or a dot.
          if(NOT path MATCHES "^[a-z_]+$")
            list(APPEND bad "${f}: #include ${name}: the logic includes only the standard library")
          endif()
        else()
          string(REGEX MATCH "^[^/]+/" folder "${path}")
          string(REGEX REPLACE "/$" "" folder "${folder}")
          if(NOT folder OR NOT folder IN_LIST allowed)
            string(REPLACE ";" " " allowed_text "${allowed}")
            list(APPEND bad "${f}: #include ${name}: ${dir}/ includes only ${allowed_text}")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
  list(APPEND below ${level})
endforeach()

# No toolkit where there is none, and no toolkit reaching into the other.
function(forbid dir what)
  string(REPLACE ";" " or " what_text "${what}")
  sources_of(${dir} files)
  foreach(f ${files})
    includes_of("${f}" names)
    foreach(name ${names})
      string(SUBSTRING "${name}" 1 -1 path)
      if(("qt" IN_LIST what AND name MATCHES "^<" AND path MATCHES "${qt_header}") OR
         ("qt" IN_LIST what AND name MATCHES "^\"qt/") OR
         ("win32ui" IN_LIST what AND name MATCHES "^\"win32ui/"))
        list(APPEND bad "${f}: #include ${name}: ${dir}/ includes no ${what_text}")
      endif()
    endforeach()
  endforeach()
  set(bad "${bad}" PARENT_SCOPE)
endfunction()

foreach(dir ${toolkit_free})
  forbid(${dir} "qt;win32ui")
endforeach()
forbid(qt "win32ui")
forbid(win32ui "qt")

if(bad)
  string(REPLACE ";" "\n" bad "${bad}")
  message(FATAL_ERROR "Includes against the layers:\n${bad}")
endif()
string(REPLACE ";" " < " order "${logic_levels}")
string(REPLACE ";" ", " free "${toolkit_free}")
message(STATUS "the logic folders form a DAG (${order}); ${free} include no toolkit;"
               " qt and win32ui include none of each other")
