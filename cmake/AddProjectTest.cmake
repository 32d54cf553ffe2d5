# Registers one test program: headless Qt, German locale pinned, so the results
# hold on any machine.
#   project_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [GTEST] [CORE])
# CORE: the program tests a core library and links the core test support
# only (no Widgets, Gui or Network); tests/link_check.sh holds it to that.
function(project_add_test)
  cmake_parse_arguments(T "GTEST;CORE" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_CORE)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} test_support_core Qt6::Test)
    set_property(GLOBAL APPEND PROPERTY PROJECT_CORE_TESTS ${T_NAME})
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} test_support Qt6::Test)
  endif()
  if(T_GTEST)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest)
  endif()
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=de_DE.UTF-8;LC_ALL=C.UTF-8;TARVO_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data"
    TIMEOUT 300)
endfunction()
