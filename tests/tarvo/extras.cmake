# Start screen, help and about windows, update check, cost distribution.
project_add_test(NAME tarvo_extras_tests GTEST
  SOURCES
    extras/updatecheck_test.cpp
    extras/distribution_test.cpp
    extras/infowindows_test.cpp
    extras/wiring_test.cpp
    extras/modules_test.cpp
  LIBS tarvo_ui Qt6::Charts)
