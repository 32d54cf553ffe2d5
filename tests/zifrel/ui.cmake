project_add_test(NAME zifrel_ui_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ui/formrech_test.cpp
  LIBS zifrel_ui)
# The line of the pending formula at 200 % scaling.
add_test(NAME zifrel_ui_tests_200 COMMAND zifrel_ui_tests formulaLineIsReadable)
project_test_environment(zifrel_ui_tests_200 QT_SCALE_FACTOR=2)
project_add_test(NAME zifrel_history_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ui/history_test.cpp
  LIBS zifrel_ui)
