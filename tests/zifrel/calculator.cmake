project_add_test(NAME zifrel_calculator_tests GTEST CORE
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/calculator/keys_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/calculator/conversions_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/calculator/locales_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/calculator/history_test.cpp
  LIBS zifrel_calculator)
