# SPDX-License-Identifier: MIT
# The Win32 front-end (src/win32ui) and the one corvane.exe built on it: windows and
# command line in one statically linked program carrying its icon, version, manifest
# and art. Included from src/CMakeLists.txt for Windows builds without Qt.

file(GLOB CORVANE_WIN32UI_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/win32ui/*.cpp)
list(FILTER CORVANE_WIN32UI_SOURCES EXCLUDE REGEX "/(console_)?main\\.cpp$")

add_library(corvane_win32ui STATIC ${CORVANE_WIN32UI_SOURCES})
target_include_directories(corvane_win32ui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(corvane_win32ui PUBLIC corvane_logic corvane_platform corvane_views
                      PRIVATE corvane_warnings)
target_compile_definitions(corvane_win32ui PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                           _WIN32_WINNT=0x0A00 WINVER=0x0A00)
if(MSVC)
  target_link_libraries(corvane_win32ui PUBLIC comctl32 gdi32 ole32 oleacc
                        windowscodecs uuid shell32)
else()
  target_link_libraries(corvane_win32ui PUBLIC -lcomctl32 -lgdi32 -lole32 -loleacc
                        -lwindowscodecs -luuid -lshell32)
endif()

# The resources go into every program that shows the windows: the art is read from
# the executable's own resources.
set(CORVANE_WIN32_RC ${PROJECT_SOURCE_DIR}/resources/corvane-win32.rc CACHE INTERNAL "")
set_property(SOURCE ${CORVANE_WIN32_RC} APPEND PROPERTY OBJECT_DEPENDS
             ${PROJECT_SOURCE_DIR}/resources/corvane.rc
             ${PROJECT_BINARY_DIR}/generated/corvane_version.h
             ${PROJECT_SOURCE_DIR}/resources/corvane.manifest
             ${PROJECT_SOURCE_DIR}/resources/corvane.ico
             ${PROJECT_SOURCE_DIR}/resources/splash.bmp
             ${PROJECT_SOURCE_DIR}/resources/background.bmp
             ${PROJECT_SOURCE_DIR}/resources/splash-150.png
             ${PROJECT_SOURCE_DIR}/resources/splash-200.png
             ${PROJECT_SOURCE_DIR}/resources/background-150.png
             ${PROJECT_SOURCE_DIR}/resources/background-200.png
             ${PROJECT_SOURCE_DIR}/resources/help.txt)
if(NOT MSVC)
  set(_rc_includes "-I${PROJECT_SOURCE_DIR}/resources -I${PROJECT_BINARY_DIR}/generated")
  set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} ${_rc_includes}" PARENT_SCOPE)
  set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} ${_rc_includes}")
endif()

add_executable(corvane WIN32 ${CMAKE_CURRENT_SOURCE_DIR}/win32ui/main.cpp ${CORVANE_WIN32_RC})
target_link_libraries(corvane PRIVATE corvane_win32ui corvane_cli corvane_warnings)
if(MSVC)
  # The manifest comes from the resource script.
  target_link_options(corvane PRIVATE /MANIFEST:NO)
  set_property(TARGET corvane PROPERTY MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
else()
  target_link_options(corvane PRIVATE -municode -static -s)
endif()
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/corvane-executable.txt CONTENT "$<TARGET_FILE:corvane>\n")
# At the top of the prefix, as the zip holds it (cmake/CorvanePackaging.cmake).
install(TARGETS corvane RUNTIME DESTINATION .)

# corvane.com, the console twin: the same command line in a console-subsystem program,
# which a command prompt waits for; cmd.exe and PowerShell take it before corvane.exe
# when the user types "corvane". Without arguments it starts corvane.exe.
set_property(SOURCE ${PROJECT_SOURCE_DIR}/resources/corvane-console.rc APPEND PROPERTY
             OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/resources/corvane.rc
             ${PROJECT_BINARY_DIR}/generated/corvane_version.h
             ${PROJECT_SOURCE_DIR}/resources/corvane.manifest
             ${PROJECT_SOURCE_DIR}/resources/corvane.ico)
add_executable(corvane_console ${CMAKE_CURRENT_SOURCE_DIR}/win32ui/console_main.cpp
               ${PROJECT_SOURCE_DIR}/resources/corvane-console.rc)
set_target_properties(corvane_console PROPERTIES OUTPUT_NAME corvane SUFFIX .com)
target_link_libraries(corvane_console PRIVATE corvane_win32ui corvane_cli corvane_warnings)
if(MSVC)
  target_link_options(corvane_console PRIVATE /MANIFEST:NO)
  set_property(TARGET corvane_console PROPERTY
               MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
else()
  target_link_options(corvane_console PRIVATE -municode -static -s)
endif()
add_dependencies(corvane corvane_console)
install(TARGETS corvane_console RUNTIME DESTINATION .)

# The front-end's benchmarks under Wine (bench/win32/run.sh).
option(CORVANE_BUILD_WIN32_BENCH "Build the Win32 front-end's benchmarks" OFF)
if(CORVANE_BUILD_WIN32_BENCH)
  add_subdirectory(${PROJECT_SOURCE_DIR}/bench/win32 ${PROJECT_BINARY_DIR}/bench/win32)
endif()
