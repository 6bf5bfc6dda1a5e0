# zuv_add_test(NAME SOURCES src... [LIBS lib...] [GUI] [BROWSER] [DATA])
# A GoogleTest executable registered with CTest. Every test finds the staged libraries through
# the system loader and knows the stage folder through ZUV_STAGE. GUI tests carry the label
# "gui" (they need a display), GUI tests that drive a web browser (slow) the label "browser",
# tests of the staged sample data set the label "data"; all three are left out of the sanitizer
# run, which runs the label "unit".
find_package(GTest REQUIRED)
include(GoogleTest)

function(zuv_add_test name)
  cmake_parse_arguments(T "GUI;BROWSER;DATA" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main zuvtestsupport ${T_LIBS})
  set(env "ZUV_STAGE=${ZUV_STAGE_DIR}" "LD_LIBRARY_PATH=${ZUV_STAGE_DIR}"
          "ZUV_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp" "ZUV_ARTEFACTS=${CMAKE_BINARY_DIR}/artefacts")
  if(T_BROWSER)
    set(labels browser)
  elseif(T_GUI)
    set(labels gui)
  elseif(T_DATA)
    set(labels data)
  else()
    set(labels unit)
  endif()
  # The environment is a list, and gtest_discover_tests expands its properties three times on the
  # way to set_tests_properties: without this escape only the first variable and no label survive.
  string(REPLACE ";" "\\\\\\\\\\\\\\\\;" env "${env}")
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "${env}" LABELS "${labels}"
    DISCOVERY_TIMEOUT 60)
endfunction()
