project_add_test(NAME zifrel_engine_tests GTEST CORE
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/engine/powerexpression_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine/formulalanguage_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine/evaluation_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine/decimaltext_test.cpp
  LIBS zifrel_calculator)
# The command-line evaluator is run as a program by the tests.
add_dependencies(zifrel_engine_tests zifrel-eval)
target_compile_definitions(zifrel_engine_tests PRIVATE ZIFREL_EVAL_PATH="$<TARGET_FILE:zifrel-eval>")
