# SPDX-License-Identifier: MIT
# Runs COMMAND (a list) and passes only when it fails and its output matches each
# regular expression of EXPECT (a list): a check shown to catch what it is for.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${out}")
if(result EQUAL 0)
  message(FATAL_ERROR "passed where it must fail:\n${out}")
endif()
foreach(expected ${EXPECT})
  if(NOT flat MATCHES "${expected}")
    message(FATAL_ERROR "failed, but without \"${expected}\":\n${out}")
  endif()
endforeach()
message(STATUS "failed as it must: ${EXPECT}")
