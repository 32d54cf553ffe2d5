project_add_test(NAME zifrel_ui_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ui/formrech_test.cpp
  LIBS zifrel_ui)
