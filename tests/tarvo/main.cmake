# Main window of the cost calculator: the calculation and settings as pure
# code, and the window driven as a user would.
project_add_test(NAME tarvo_main_core_tests GTEST CORE
  SOURCES main/calculation_test.cpp main/settings_test.cpp main/degreedays_test.cpp
    main/readinglog_test.cpp main/readinglogsync_test.cpp main/readingcsv_test.cpp
    main/panelfields_test.cpp
    main/chartaxis_test.cpp
  LIBS tarvo_core module_interfaces)

project_add_test(NAME tarvo_main_window_tests
  SOURCES main/tformkiru_test.cpp
  LIBS tarvo_ui)

project_add_test(NAME tarvo_reading_log_window_tests GTEST
  SOURCES main/ablesung_test.cpp
  LIBS tarvo_ui Qt6::Charts)

# The windows the main window opens, each against a stand-in for it.
project_add_test(NAME tarvo_hosted_windows_tests GTEST
  SOURCES main/hosted_windows_test.cpp
  LIBS tarvo_ui)

# The bill check: worked examples, validation, files and the command line.
project_add_test(NAME tarvo_billcheck_core_tests GTEST CORE
  SOURCES billcheck/examples_test.cpp billcheck/validation_test.cpp billcheck/file_test.cpp
    billcheck/figuretext_test.cpp
    billcheck/plausibility_test.cpp
  LIBS tarvo_core)
project_add_test(NAME tarvo_check_cli_tests GTEST CORE
  SOURCES billcheck/cli_test.cpp
  LIBS tarvo_core)
target_compile_definitions(tarvo_check_cli_tests PRIVATE TARVO_CHECK_PROGRAM="$<TARGET_FILE:tarvo-check>")
add_dependencies(tarvo_check_cli_tests tarvo-check)
project_add_test(NAME tarvo_billcheck_window_tests GTEST
  SOURCES billcheck/pruefung_test.cpp billcheck/typed_bill_test.cpp billcheck/look_test.cpp
    billcheck/files_test.cpp
  LIBS tarvo_ui)
target_compile_definitions(tarvo_billcheck_window_tests PRIVATE TARVO_CHECK_PROGRAM="$<TARGET_FILE:tarvo-check>")
add_dependencies(tarvo_billcheck_window_tests tarvo-check)
# Printing is loaded when first used: Qt Print Support stays out of tarvo's start.
add_test(NAME tarvo_links_no_print_support
  COMMAND bash -c "libs=$(ldd \"$1\") && ! grep -q libQt6PrintSupport <<<\"$libs\"" _ $<TARGET_FILE:tarvo>)

# The bill check and the reading log on a small screen at 100 % and on a
# larger one at 200 %: the platform takes its screen at start, so the program
# runs once per screen.
project_add_test(NAME tarvo_screen_fit_tests GTEST
  SOURCES main/screenfit_test.cpp
  LIBS tarvo_ui)
project_test_environment(tarvo_screen_fit_tests
  "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/tests/data/screens/small.json"
  "TARVO_SCREEN=1280x800")
add_test(NAME tarvo_screen_fit_tests_200 COMMAND tarvo_screen_fit_tests)
project_test_environment(tarvo_screen_fit_tests_200
  "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/tests/data/screens/large.json"
  "QT_SCALE_FACTOR=2" "TARVO_SCREEN=800x600")
