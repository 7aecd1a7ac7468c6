# qv_add_test(<name> LABEL unit|gl|e2e SOURCES ... LIBS ...)
# One GoogleTest binary per module, labelled, so `ctest -L unit` runs the tests
# that need neither a window nor a sound device. A unit or gl binary is one CTest
# test that runs all its cases in one process: started once per case, the loading
# of the game's libraries (and the sanitizers' start and leak scan) cost more than
# the cases themselves. The e2e cases (whole runs of the game binary, the longest
# by far) are CTest tests of their own, and start first, so that none of them is
# left to run on its own at the end of a parallel run; CTest keeps this order
# until it has measured times of its own.
include(GoogleTest)

function(qv_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # SDL's flags define _REENTRANT for some programmes: every test defines it, so
  # that all of them can reuse the one precompiled header.
  target_compile_definitions(${name} PRIVATE _REENTRANT)
  target_precompile_headers(${name} REUSE_FROM qv_test_pch)
  if(T_LABEL STREQUAL "e2e")
    # Parameter values stay out of the test names: they can hold addresses.
    gtest_discover_tests(${name}
      NO_PRETTY_VALUES
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      PROPERTIES LABELS ${T_LABEL} COST 100
      DISCOVERY_TIMEOUT 60)
  else()
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES LABELS ${T_LABEL})
  endif()
endfunction()

# qv_add_fuzz(<name> SOURCES ... LIBS ... [INCLUDES ...])
# In a fuzz build (QV_FUZZ) a libFuzzer binary made of robustness-suite sources: the
# kind tables they register become its targets (tests/robustness/FuzzMain.cpp).
# `cmake --build <dir> --target qv_fuzz` builds them all; elsewhere this does nothing.
function(qv_add_fuzz name)
  if(NOT QV_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
  if(NOT TARGET qv_fuzz)
    add_custom_target(qv_fuzz)
  endif()
  add_executable(${name} ${F_SOURCES} ${CMAKE_SOURCE_DIR}/tests/robustness/FuzzMain.cpp)
  target_link_libraries(${name} PRIVATE ${F_LIBS} GTest::gtest Threads::Threads)
  target_include_directories(${name} PRIVATE ${F_INCLUDES})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz EXCLUDE_FROM_ALL ON)
  add_dependencies(qv_fuzz ${name})
endfunction()
