project_add_test(NAME zifrel_engine_tests GTEST
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/engine/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine/powerexpression_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine/formulalanguage_test.cpp
  LIBS zifrel_engine)
