# Tools of the cost calculator: calculation files, net prices, companion,
# instalments, estimate, interim sums, meter numbers.
project_add_test(NAME tarvo_tools_core_tests GTEST
  SOURCES tools/core_main.cpp tools/calcfile_test.cpp tools/numbers_tools_test.cpp
          tools/meternumbers_test.cpp
  LIBS tarvo_core)
