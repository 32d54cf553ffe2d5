# Tools of the cost calculator: calculation files, net prices, companion,
# instalments, estimate, interim sums, meter numbers.
project_add_test(NAME tarvo_tools_core_tests GTEST CORE
  SOURCES tools/calcfile_test.cpp tools/numbers_tools_test.cpp
          tools/meternumbers_test.cpp
  LIBS tarvo_core)

# The companion against the real platform: starts and ends real processes.
project_add_test(NAME tarvo_tools_platform_tests GTEST
  SOURCES tools/companion_test.cpp
  LIBS tarvo_core common)

project_add_test(NAME tarvo_tools_ui_tests
  SOURCES tools/windows_test.cpp tools/kiru_tools_test.cpp
  LIBS tarvo_ui)

# A program that runs without arguments and waits: stands in for the calculator.
add_executable(tarvo_tools_idle tools/idle_main.cpp)
set_target_properties(tarvo_tools_idle PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
foreach(t tarvo_tools_core_tests tarvo_tools_platform_tests tarvo_tools_ui_tests)
  add_dependencies(${t} tarvo_tools_idle)
  target_compile_definitions(${t} PRIVATE TOOLS_IDLE_PROGRAM="$<TARGET_FILE:tarvo_tools_idle>")
endforeach()
