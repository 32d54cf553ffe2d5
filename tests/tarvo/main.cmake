# Main window of the cost calculator: the calculation and settings as pure
# code, and the window driven as a user would.
project_add_test(NAME tarvo_main_core_tests GTEST CORE
  SOURCES main/calculation_test.cpp main/settings_test.cpp main/degreedays_test.cpp
    main/readinglog_test.cpp main/readingcsv_test.cpp main/panelfields_test.cpp
    main/chartaxis_test.cpp
  LIBS tarvo_core module_interfaces)

project_add_test(NAME tarvo_main_window_tests
  SOURCES main/tformkiru_test.cpp
  LIBS tarvo_ui)

project_add_test(NAME tarvo_reading_log_window_tests GTEST
  SOURCES main/ablesung_test.cpp
  LIBS tarvo_ui Qt6::Charts)

# The bill check: worked examples, validation, files and the command line.
project_add_test(NAME tarvo_billcheck_core_tests GTEST CORE
  SOURCES billcheck/examples_test.cpp billcheck/validation_test.cpp billcheck/file_test.cpp
  LIBS tarvo_core)
project_add_test(NAME tarvo_check_cli_tests GTEST CORE
  SOURCES billcheck/cli_test.cpp
  LIBS tarvo_core)
target_compile_definitions(tarvo_check_cli_tests PRIVATE TARVO_CHECK_PROGRAM="$<TARGET_FILE:tarvo-check>")
add_dependencies(tarvo_check_cli_tests tarvo-check)
project_add_test(NAME tarvo_billcheck_window_tests GTEST
  SOURCES billcheck/pruefung_test.cpp
  LIBS tarvo_ui)
# Printing is loaded when first used: Qt Print Support stays out of tarvo's start.
add_test(NAME tarvo_links_no_print_support
  COMMAND bash -c "libs=$(ldd \"$1\") && ! grep -q libQt6PrintSupport <<<\"$libs\"" _ $<TARGET_FILE:tarvo>)
