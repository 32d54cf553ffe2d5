# Main window of the cost calculator: the calculation and settings as pure
# code, and the window driven as a user would.
project_add_test(NAME tarvo_main_core_tests GTEST CORE
  SOURCES main/calculation_test.cpp main/settings_test.cpp main/degreedays_test.cpp
    main/panelfields_test.cpp
  LIBS tarvo_core)

project_add_test(NAME tarvo_main_window_tests
  SOURCES main/tformkiru_test.cpp
  LIBS tarvo_ui)
