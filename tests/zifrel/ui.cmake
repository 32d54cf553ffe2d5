project_add_test(NAME zifrel_ui_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ui/formrech_test.cpp
  LIBS zifrel_ui)
# The line of the pending formula at 200 % scaling.
add_test(NAME zifrel_ui_tests_200 COMMAND zifrel_ui_tests formulaLineIsReadable)
set_tests_properties(zifrel_ui_tests_200 PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2;LANG=de_DE.UTF-8;LC_ALL=C.UTF-8"
  TIMEOUT 300)
project_add_test(NAME zifrel_history_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ui/history_test.cpp
  LIBS zifrel_ui)
