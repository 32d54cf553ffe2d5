# Registers one test program: headless Qt, German locale pinned, so the results
# hold on any machine.
#   project_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [GTEST] [CORE])
# Every program gets the shared main of tests/support: GTEST runs the
# program's GoogleTest cases, otherwise it defines runQtTests(). CORE: the
# program tests a core library and links the core test support only (no
# Widgets, Gui or Network); core_tests_link_core_only holds it to that.
function(project_add_test)
  cmake_parse_arguments(T "GTEST;CORE" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_CORE)
    if(NOT T_GTEST)
      message(FATAL_ERROR "${T_NAME}: core test programs use GoogleTest")
    endif()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} test_main_core)
    set_property(GLOBAL APPEND PROPERTY PROJECT_CORE_TESTS ${T_NAME})
  elseif(T_GTEST)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} test_main_gtest)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} test_main_qt)
  endif()
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  project_test_environment(${T_NAME})
endfunction()

# The German locale is pinned by the shared main, not by LANG; LC_ALL keeps
# the C library's number format and the encoding of the test run fixed.
function(project_test_environment test)
  set_tests_properties(${test} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TARVO_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;${ARGN}"
    TIMEOUT 300)
endfunction()
