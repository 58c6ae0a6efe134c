# SPDX-License-Identifier: MIT
# The logic tests and the in-memory models they run on, for the build machine and
# for the Windows cross build alike. The logic and its models hold no system code, so
# the same sources serve both.

# The controls' contract: rows written once, without a toolkit, that the models run
# in the logic tests and each toolkit's widget tests run against its own controls.
function(corvane_add_contract)
  if(TARGET corvane_contract)
    return()
  endif()
  # The Check and the verdict, and one file of rows a control kind.
  file(GLOB contract_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/contract/check.cpp
       ${PROJECT_SOURCE_DIR}/tests/contract/*_rows.cpp)
  add_library(corvane_contract STATIC ${contract_sources})
  target_include_directories(corvane_contract PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(corvane_contract PUBLIC corvane_controls corvane_paths
                        PRIVATE corvane_warnings)
endfunction()

function(corvane_add_logic_tests)
  set(tests_dir ${PROJECT_SOURCE_DIR}/tests)
  corvane_add_contract()
  file(GLOB model_sources CONFIGURE_DEPENDS ${tests_dir}/model/*.cpp)
  add_library(corvane_test_models STATIC ${model_sources})
  target_include_directories(corvane_test_models PUBLIC ${tests_dir})
  target_link_libraries(corvane_test_models PUBLIC corvane_logic corvane_platform corvane_views
                        PRIVATE corvane_warnings)

  file(GLOB logic_tests CONFIGURE_DEPENDS ${tests_dir}/logic/*.cpp ${tests_dir}/contract/test_*.cpp)
  add_executable(corvane_logic_tests ${logic_tests})
  target_link_libraries(corvane_logic_tests PRIVATE corvane_test_models corvane_contract
                        GTest::gtest_main GTest::gmock corvane_warnings)
  target_compile_definitions(corvane_logic_tests PRIVATE
                             CORVANE_RESOURCES="${PROJECT_SOURCE_DIR}/resources")
  if(CMAKE_CROSSCOMPILING)
    # Listing the tests would run the program on the build machine.
    add_test(NAME corvane_logic_tests COMMAND corvane_logic_tests)
  else()
    include(GoogleTest)
    gtest_discover_tests(corvane_logic_tests DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
